/*
 * Turns a variant into text for a format string. VarFormat checks its arguments and settles the
 * week rules, and formatValue chooses between the empty format, a named format and a parsed
 * pattern. formatted then converts the value to the date, number or text the parsed sections write
 * and hands it to the matching formatter. Conversion and range failures are thrown from the
 * helpers rather than returned.
 */
#include "varformat.h"

#include <cmath>

#include <QLocale>
#include <QString>

#include "automationexception.h"
#include "formatdate.h"
#include "formatnumber.h"
#include "formatsections.h"
#include "formatstring.h"
#include "locale.h"
#include "oledate.h"
#include "variant.h"
#include "variantchange.h"
#include "varianttext.h"

namespace {

enum class Named { Pattern, GeneralNumber, Currency, YesNo, TrueFalse, OnOff };

struct NamedFormat {
    std::u16string_view name;
    Named how;
    std::u16string_view pattern;  // for Named::Pattern
};

// Named::Pattern entries are formatted exactly as if their pattern had been given, so "Fixed"
// behaves like "0.00".
constexpr NamedFormat kNamedFormats[] = {
    {u"General Date", Named::Pattern, u"c"},
    {u"Long Date", Named::Pattern, u"dddddd"},
    {u"Medium Date", Named::Pattern, u"dd-mmm-yy"},
    {u"Short Date", Named::Pattern, u"ddddd"},
    {u"Long Time", Named::Pattern, u"ttttt"},
    {u"Medium Time", Named::Pattern, u"hh:nn AMPM"},
    {u"Short Time", Named::Pattern, u"hh:nn"},
    {u"General Number", Named::GeneralNumber, {}},
    {u"Currency", Named::Currency, {}},
    {u"Fixed", Named::Pattern, u"0.00"},
    {u"Standard", Named::Pattern, u"#,##0.00"},
    {u"Percent", Named::Pattern, u"0.00%"},
    {u"Scientific", Named::Pattern, u"0.00E+00"},
    {u"Yes/No", Named::YesNo, {}},
    {u"True/False", Named::TrueFalse, {}},
    {u"On/Off", Named::OnOff, {}},
};

QString qstr(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

// A linear, case-insensitive match over the whole name: "short date" finds Short Date, but "Short"
// finds nothing and is then parsed as a pattern.
const NamedFormat* namedFormat(std::u16string_view format)
{
    for (const auto& n : kNamedFormats) {
        if (qstr(format).compare(qstr(n.name), Qt::CaseInsensitive) == 0) return &n;
    }
    return nullptr;
}

// Converts the value for a format; a value that does not convert raises the conversion's error.
Variant converted(const Variant& value, VARTYPE to, LCID lcid)
{
    Variant out;
    throwIfFailed(VariantChangeTypeEx(&out, value, lcid, VARIANT_LOCALBOOL, to));
    return out;
}

double numberOf(const Variant& value, LCID lcid)
{
    const double number = converted(value, VT_R8, lcid).dblVal();
    // Infinity and NaN have no decimal form, so they are refused here rather than passed to the
    // formatters.
    if (!std::isfinite(number)) throw AutomationException(DISP_E_OVERFLOW);
    return number;
}

DATE dateOf(const Variant& value, LCID lcid)
{
    const DATE date = converted(value, VT_DATE, lcid).date();
    if (!isValidDate(date)) throw AutomationException(DISP_E_OVERFLOW);
    return date;
}

std::u16string formatted(const Variant& value, const ParsedFormat& format, const WeekRules& rules, LCID lcid)
{
    // Empty is treated like Null throughout, so both take the null section or give an empty
    // result.
    const bool null = value.isNull() || value.isEmpty();
    if (format.kind == FormatKind::String) {
        if (null) return formatString(format, nullptr);
        const std::u16string text = converted(value, VT_BSTR, lcid).bstrVal();
        return formatString(format, &text);
    }
    // The null section is only the fallback; a non-null value replaces it with the section
    // sectionFor picks for it.
    const FormatSection* section = nullSection(format);
    double number = 0;
    if (!null) {
        number = format.kind == FormatKind::Date ? dateOf(value, lcid) : numberOf(value, lcid);
        section = sectionFor(format, number);
    } else if (!section) {
        return {};
    }
    if (format.kind == FormatKind::Date) return formatDate(*section, number, rules, lcid);
    // Only a negative value that stayed in the first section asks for a '-'. With "0;(0)" and -5
    // the second section is chosen, so minus is false and the section's own text marks the sign.
    const bool minus = number < 0 && section == &format.sections[0];
    std::u16string out;
    throwIfFailed(formatNumber(*section, number, minus, lcid, &out));
    return out;
}

std::u16string patternFormatted(const Variant& value, std::u16string_view pattern, const WeekRules& rules, LCID lcid)
{
    ParsedFormat format;
    throwIfFailed(parseFormat(pattern, &format));
    return formatted(value, format, rules, lcid);
}

std::u16string namedFormatted(const Variant& value, const NamedFormat& named, const WeekRules& rules, LCID lcid)
{
    if (named.how == Named::Pattern) return patternFormatted(value, named.pattern, rules, lcid);
    // The remaining named formats have no null section, so Null and Empty always give "".
    if (value.isNull() || value.isEmpty()) return {};
    switch (named.how) {
    case Named::GeneralNumber: return formatNumberText(numberOf(value, lcid), 15, lcid);
    case Named::Currency: {
        const QLocale locale = qlocaleFromLcid(lcid);
        // The value is rounded to two decimals before Qt's currency formatting, which is also
        // asked for two decimals.
        return locale.toCurrencyString(roundDecimal(numberOf(value, lcid), 2), locale.currencySymbol(), 2)
            .toStdU16String();
    }
    case Named::YesNo: return localBoolText(converted(value, VT_BOOL, lcid).boolVal(), lcid, BoolWords::YesNo);
    case Named::OnOff: return localBoolText(converted(value, VT_BOOL, lcid).boolVal(), lcid, BoolWords::OnOff);
    // Only TrueFalse reaches here, since Pattern returned above and every other kind has its own
    // case.
    default: return localBoolText(converted(value, VT_BOOL, lcid).boolVal(), lcid, BoolWords::TrueFalse);
    }
}

std::u16string formatValue(const Variant& value, std::u16string_view format, const WeekRules& rules, LCID lcid)
{
    if (format.empty()) {
        // A date with no format is written as General Date (pattern c); other values use the plain
        // text conversion, where Empty gives "".
        if (value.vt() == VT_DATE) return patternFormatted(value, u"c", rules, lcid);
        if (value.isNull()) return {};
        return converted(value, VT_BSTR, lcid).bstrVal();
    }
    if (const NamedFormat* named = namedFormat(format)) return namedFormatted(value, *named, rules, lcid);
    return patternFormatted(value, format, rules, lcid);
}

}  // namespace

HRESULT VarFormat(const Variant& in, std::u16string_view format, int firstDay, int firstWeek, std::uint32_t flags,
                  std::u16string* out) noexcept
{
    // Arguments are checked before any work is done. *out is assigned only after formatting
    // completes, so any error leaves it as it was.
    if (!out || firstDay < 0 || firstDay > 7 || firstWeek < 0 || firstWeek > 3 || flags != 0) return E_INVALIDARG;
    return hresultOfCall([&] {
        const LCID lcid = userDefaultLCID();
        WeekRules rules = localeWeekRules(lcid);
        // Zero keeps the locale's own rule; any other value overrides just that field.
        if (firstDay != 0) rules.firstDay = firstDay;
        if (firstWeek != 0) rules.firstWeek = firstWeek;
        *out = formatValue(in.deref(), format, rules, lcid);
    });
}
