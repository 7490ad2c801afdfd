/*
 * Writes a number through the tokens of one numeric format section. layoutOf first sorts every
 * token into the integer, fraction or exponent part. It also finds grouping, scaling commas,
 * percent signs and scientific notation. formatNumber then scales the value and converts it to 15
 * significant decimal digits. It rounds those digits to the fraction placeholders and spreads them
 * over the placeholders, then writes every token in one pass. roundDecimal uses the same digit
 * rounding to round a double to a given number of decimals.
 */
#include "formatnumber.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <QLocale>
#include <QString>

#include "clocale.h"
#include "locale.h"

namespace {

using Type = FormatToken::Type;

// A non-negative decimal number: 0.digits x 10^point, so `point` digits stand
// before the decimal separator (none when point <= 0).
struct Decimal {
    // Leading digits first. The string may be shorter than point, with the missing digits read as
    // zeros, or empty once rounding has removed every digit.
    std::string digits;
    // For example, 123.45 is digits 12345 with point 3, and 0.0012 is digits 12 with point -2.
    int point = 0;
};

// Every number is shown with this precision, so 0.1 + 0.2 comes out as 0.3.
constexpr int kSignificantDigits = 15;

// The 15 significant digits of |value| (finite).
Decimal decimalOf(double value)
{
    char buffer[40];
    {
        // The C locale keeps the printed decimal point a period, which the fixed offsets below
        // depend on.
        const CLocaleScope cLocale;
        // With precision 14 this prints one digit, a point, 14 digits and the exponent, e.g.
        // 1.23450000000000e+02 for 123.45.
        std::snprintf(buffer, sizeof buffer, "%.*e", kSignificantDigits - 1, std::fabs(value));
    }
    // d.ddddddddddddddde[+-]x
    Decimal d;
    d.digits.push_back(buffer[0]);
    // Skips the point at index 1 and takes the 14 digits after it.
    d.digits.append(buffer + 2, kSignificantDigits - 1);
    // atoi reads the signed exponent starting at index 17. The point of 0.ddd form lies one place
    // to the right of d.ddd form, so an exponent of +02 gives point 3.
    d.point = std::atoi(buffer + kSignificantDigits + 2) + 1;
    return d;
}

// Keeps `places` decimals, rounding half away from zero.
Decimal roundTo(Decimal d, int places)
{
    // The number of digits kept: those before the point plus the places decimals.
    const int keep = d.point + places;
    // The value is below a tenth of the last kept place, so it rounds to zero. For example, 0.0004
    // has point -3, which with 2 places gives keep -1.
    if (keep < 0) return {std::string(), d.point};
    if (keep < static_cast<int>(d.digits.size())) {
        // Only the first dropped digit decides the rounding. With keep 0 this still works: 0.006
        // at 2 places drops every digit and then carries to 0.01.
        const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
        d.digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
            if (i >= 0) {
                ++d.digits[static_cast<std::size_t>(i)];
            } else {
                // When every digit was 9, a new leading 1 adds a digit before the point. For
                // example, 9.96 at one place becomes digits 100 with point 2, which is 10.0.
                d.digits.insert(d.digits.begin(), '1');
                ++d.point;
            }
        }
    }
    return d;
}

// The integer digits without leading zeros (empty for zero).
std::u16string integerDigits(const Decimal& d)
{
    std::u16string out;
    // Positions past the stored digits are zeros, so digits 12 with point 4 give 1200.
    for (int i = 0; i < d.point; ++i) {
        const char c = i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
        // Zero arrives as digits 000… with point 1, which this turns into an empty string.
        if (out.empty() && c == '0') continue;
        out.push_back(static_cast<char16_t>(c));
    }
    return out;
}

// The first `places` decimals.
std::u16string fractionDigits(const Decimal& d, int places)
{
    std::u16string out;
    for (int j = 0; j < places; ++j) {
        // Negative positions lie between the point and the first digit, so they read as zeros.
        const int i = d.point + j;
        out.push_back(i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : u'0');
    }
    return out;
}

enum class Part { Integer, Fraction, Exponent };

// What each token of a section does, found once before writing.
struct Layout {
    std::vector<Part> partOf;              // per token
    std::vector<bool> integerMandatory;    // 0 or # of the integer placeholders
    std::vector<bool> fractionMandatory;
    std::vector<bool> exponentMandatory;
    std::size_t decimalPoint = std::string::npos;  // index of the decimal separator's token
    // Set when a comma stands between two integer placeholders.
    bool grouping = false;
    // The commas after the last integer placeholder; each one divides the value by 1000.
    int thousandsScale = 0;
    // Each percent sign multiplies the value by 100 and writes the locale's percent sign.
    int percents = 0;
    // Set by any exponent token; every token after it belongs to the exponent part.
    bool scientific = false;
};

bool isDigit(Type t) { return t == Type::Zero || t == Type::Hash; }

Layout layoutOf(const std::vector<FormatToken>& tokens)
{
    Layout layout;
    Part part = Part::Integer;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Type t = tokens[i].type;
        // Only the first decimal separator in the integer part opens the fraction. Later
        // separators stay in their part and are written as literal periods.
        if (t == Type::DecimalPoint && part == Part::Integer) {
            part = Part::Fraction;
            layout.decimalPoint = i;
        } else if (t == Type::Exponent) {
            part = Part::Exponent;
            layout.scientific = true;
        } else if (t == Type::Percent) {
            ++layout.percents;
        }
        // The token itself belongs to the part it opens.
        layout.partOf.push_back(part);
        if (!isDigit(t)) continue;
        auto& mandatory = part == Part::Integer    ? layout.integerMandatory
                          : part == Part::Fraction ? layout.fractionMandatory
                                                   : layout.exponentMandatory;
        mandatory.push_back(t == Type::Zero);
    }
    // Commas of the integer part: between digit placeholders they group, after the last one they scale.
    bool digitBefore = false;
    int pendingCommas = 0;
    // Stops at the first token that lies past the integer part.
    for (std::size_t i = 0; i < tokens.size() && layout.partOf[i] == Part::Integer; ++i) {
        if (isDigit(tokens[i].type)) {
            if (pendingCommas > 0) layout.grouping = true;
            pendingCommas = 0;
            digitBefore = true;
        } else if (tokens[i].type == Type::Thousands && digitBefore) {
            ++pendingCommas;
        }
    }
    // For example, #,##0,, turns grouping on and leaves two trailing commas, which divide the
    // value by a million.
    layout.thousandsScale = pendingCommas;
    return layout;
}

// Writes the integer digits, with group separators counted from the right.
class IntegerWriter {
public:
    // total is the number of digits that will be written, so the positions of the separators are
    // known before the first digit.
    IntegerWriter(std::size_t total, bool grouping, QString separator)
        : remaining_(total), grouping_(grouping), separator_(std::move(separator))
    {
    }
    void write(std::u16string_view digits, QString& out)
    {
        for (const char16_t c : digits) {
            out += QChar(c);
            --remaining_;
            // A separator follows a digit whenever the digits still to come are a nonzero multiple
            // of three, so 1234567 becomes 1,234,567.
            if (grouping_ && remaining_ > 0 && remaining_ % 3 == 0) out += separator_;
        }
    }

private:
    std::size_t remaining_;
    bool grouping_;
    QString separator_;
};

std::size_t totalLength(const std::vector<std::u16string>& parts)
{
    std::size_t n = 0;
    for (const auto& p : parts) n += p.size();
    return n;
}

bool allZero(std::u16string_view digits)
{
    return std::all_of(digits.begin(), digits.end(), [](char16_t c) { return c == u'0'; });
}

}  // namespace

double roundDecimal(double value, int places)
{
    // NaN and infinities come back unchanged.
    if (!std::isfinite(value)) return value;
    const Decimal d = roundTo(decimalOf(value), places);
    // The rounded digits are rebuilt as text and parsed, so the result is the double nearest to
    // the rounded decimal.
    const QString text = QString::fromStdU16String(integerDigits(d)) + QLatin1Char('.') +
                         QString::fromStdU16String(fractionDigits(d, places));
    // A 0 is put in front because integerDigits leaves the integer part empty for values below 1.
    const double magnitude = QString(QLatin1Char('0') + text).toDouble();
    return value < 0 ? -magnitude : magnitude;
}

HRESULT formatNumber(const FormatSection& section, double value, bool minus, LCID lcid, std::u16string* out)
{
    const auto& tokens = section.tokens;
    const Layout layout = layoutOf(tokens);
    // For example, 0.25 under 0% becomes 25, and 1234567 under #,, becomes 1.234567.
    double magnitude = std::fabs(value) * std::pow(100.0, layout.percents) / std::pow(1000.0, layout.thousandsScale);
    // Enough percent signs can overflow the double; this is the only failing result.
    if (!std::isfinite(magnitude)) return DISP_E_OVERFLOW;

    // The number of decimals kept equals the number of fraction placeholders, counting both # and
    // 0.
    const int places = static_cast<int>(layout.fractionMandatory.size());
    Decimal number = decimalOf(magnitude);
    int exponent = 0;
    // Zero takes the plain path and keeps exponent 0.
    if (layout.scientific && magnitude != 0) {
        // Scale to as many integer digits as there are integer placeholders.
        const int integers = static_cast<int>(layout.integerMandatory.size());
        // Moving the point to the integer count shifts the value by a power of ten. For example,
        // 12345 (point 5) with one integer placeholder gives 1.2345 with exponent 4.
        exponent = number.point - integers;
        number.point = integers;
        number = roundTo(number, places);
        // For example, 9.99 under 0.0E+0 rounds to digits 100 with point 2. Moving the point back
        // to 1 and raising the exponent gives 1.0E+1.
        if (number.point > integers) {  // rounding carried into a further digit
            --number.point;
            ++exponent;
        }
    } else {
        number = roundTo(number, places);
    }
    const std::u16string integer = integerDigits(number);
    const std::u16string fraction = fractionDigits(number, places);
    const bool negativeExponent = exponent < 0;
    // Like the integer part, an exponent of zero has no digits of its own.
    const std::u16string exponentText = exponent == 0 ? u"" : QString::number(std::abs(exponent)).toStdU16String();

    // Indexed once per integer placeholder as the tokens are written below.
    const auto integerParts = fillPlaceholders(layout.integerMandatory, integer, u'0');
    const auto exponentParts = fillPlaceholders(layout.exponentMandatory, exponentText, u'0');
    // Trailing # decimals show nothing for zeros.
    std::size_t shownDecimals = fraction.size();
    // For example, 1.5 under 0.0## shows 1.5, while under 0.00 it shows 1.50.
    while (shownDecimals > 0 && !layout.fractionMandatory[shownDecimals - 1] && fraction[shownDecimals - 1] == u'0')
        --shownDecimals;

    const QLocale locale = qlocaleFromLcid(lcid);
    // Without integer placeholders the integer digits stand before the decimal separator.
    const bool integerAtPoint = layout.integerMandatory.empty();
    // Grouping is counted over the texts that will actually be written, including any zero padding
    // from the placeholders.
    IntegerWriter integerWriter(integerAtPoint ? integer.size() : totalLength(integerParts), layout.grouping,
                                locale.groupSeparator());
    QString text;
    std::size_t integerIndex = 0, fractionIndex = 0, exponentIndex = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const FormatToken& t = tokens[i];
        switch (t.type) {
        case Type::Zero:
        case Type::Hash:
            if (layout.partOf[i] == Part::Integer) {
                integerWriter.write(integerParts[integerIndex++], text);
            } else if (layout.partOf[i] == Part::Fraction) {
                // Trailing # decimals that are hidden still advance the index.
                if (fractionIndex < shownDecimals) text += QChar(fraction[fractionIndex]);
                ++fractionIndex;
            } else {
                text += QString::fromStdU16String(exponentParts[exponentIndex++]);
            }
            break;
        case Type::DecimalPoint:
            // Only the separator found by layoutOf writes the locale's decimal point; any other
            // one is a literal period.
            if (i == layout.decimalPoint) {
                if (integerAtPoint) integerWriter.write(integer, text);
                text += locale.decimalPoint();
            } else {
                text += QLatin1Char('.');
            }
            break;
        // Commas write nothing, because their grouping and scaling are already applied.
        case Type::Thousands: break;
        case Type::Percent: text += locale.percent(); break;
        case Type::Exponent:
            // The E or e exactly as written in the format.
            text += QChar(t.text[0]);
            if (negativeExponent) {
                text += QLatin1Char('-');
            } else if (t.text[1] == u'+') {
                text += QLatin1Char('+');
            }
            break;
        // Literals and any other tokens are copied as written.
        default: text += QString::fromStdU16String(t.text); break;
        }
    }
    // No minus is written when every shown digit is zero, so -0.001 under 0.00 gives 0.00. The
    // sign comes from the minus argument, not from value.
    if (minus && !(allZero(integer) && allZero(fraction))) text.prepend(QLatin1Char('-'));
    *out = text.toStdU16String();
    return S_OK;
}
