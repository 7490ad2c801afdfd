#include "varianttext.h"

#include <QStringList>

#include <cstdio>

#include "locale.h"
#include "oledate.h"

namespace {

// Passes the length explicitly, so the view need not be null-terminated.
QString qstr(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

struct BoolNames {
    std::uint16_t language;
    const char16_t* words[3][2];  // true and false for each of BoolWords
};

constexpr BoolNames kBoolNames[] = {
    {LANG_GERMAN, {{u"Wahr", u"Falsch"}, {u"Ja", u"Nein"}, {u"Ein", u"Aus"}}},
    {0x0C, {{u"Vrai", u"Faux"}, {u"Oui", u"Non"}, {u"Actif", u"Inactif"}}},
    {0x10, {{u"Vero", u"Falso"}, {u"S\u00ec", u"No"}, {u"Attivato", u"Disattivato"}}},
    {0x0A, {{u"Verdadero", u"Falso"}, {u"S\u00ed", u"No"}, {u"Activado", u"Desactivado"}}},
    {0x13, {{u"Waar", u"Onwaar"}, {u"Ja", u"Nee"}, {u"Aan", u"Uit"}}},
    {LANG_ENGLISH, {{u"True", u"False"}, {u"Yes", u"No"}, {u"On", u"Off"}}},
};

// Matches on the primary language of the resolved locale; a language absent from kBoolNames falls
// back to the last row, so the English row must stay last, and parseBoolText relies on that too.
const BoolNames& boolNamesOf(LCID lcid)
{
    const auto language = PRIMARYLANGID(resolveLcid(lcid));
    for (const auto& n : kBoolNames) {
        if (n.language == language) return n;
    }
    return kBoolNames[std::size(kBoolNames) - 1];
}

// The first character of a locale pattern that is no pattern letter.
QString separatorOf(const QString& pattern)
{
    // Quote marks are skipped because they delimit literal text in a pattern; "dd.MM.yyyy" gives
    // ".", and a pattern of letters only gives an empty string.
    for (const QChar c : pattern) {
        if (!c.isLetter() && c != QLatin1Char('\'')) return QString(c);
    }
    return {};
}

}  // namespace

std::u16string formatNumberText(double value, int digits, LCID lcid)
{
    char buf[64];
    // "%G" drops trailing zeros, switches to an exponent form for very large or small magnitudes
    // and never writes group separators.
    std::snprintf(buf, sizeof buf, "%.*G", digits, value);
    QString text = QString::fromLatin1(buf);
    // Only the C decimal point is swapped, so 1234.5 becomes "1234,5" in a locale whose decimal
    // point is a comma.
    text.replace(QLatin1Char('.'), qlocaleFromLcid(lcid).decimalPoint());
    return text.toStdU16String();
}

namespace {

// Optional sign, digits (with group separators between them when group is
// not empty), one of the decimal separators, optional exponent; surrounding
// blanks allowed.
std::optional<double> parseNumber(std::u16string_view input, const QStringList& decimals, const QString& group)
{
    const QString text = qstr(input).trimmed();
    QString plain;  // C form for strtod
    qsizetype i = 0;
    // Copies a run of digits into plain as ASCII, since digitValue maps any Unicode digit, and
    // returns how many it copied. A group separator is skipped only after a digit of this run and
    // only when a digit follows it, so with group "." the text "1.234" gives "1234" while "1."
    // stops at the point.
    auto digitsAt = [&](bool allowGroups) {
        const qsizetype start = plain.size();
        while (i < text.size()) {
            if (text[i].isDigit()) {
                plain += QChar(u'0' + text[i].digitValue());
                ++i;
            } else if (allowGroups && !group.isEmpty() && plain.size() > start && text.mid(i, group.size()) == group &&
                       i + group.size() < text.size() && text[i + group.size()].isDigit()) {
                i += group.size();
            } else {
                break;
            }
        }
        return plain.size() - start;
    };
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) plain += text[i++];
    qsizetype mantissa = digitsAt(true);
    // The first separator in the list that matches wins. Its digits count toward the mantissa, so
    // ".5" is accepted while "." or "-" alone is rejected below.
    for (const QString& decimal : decimals) {
        if (text.mid(i, decimal.size()) != decimal) continue;
        i += decimal.size();
        plain += u'.';
        mantissa += digitsAt(false);
        break;
    }
    if (mantissa == 0) return std::nullopt;
    // "d" and "D" also mark an exponent, which needs at least one digit after its optional sign.
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        plain += u'E';
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) plain += text[i++];
        if (digitsAt(false) == 0) return std::nullopt;
    }
    // Any leftover character, such as a unit or a second separator, makes the whole text fail.
    if (i != text.size()) return std::nullopt;
    bool ok = false;
    // plain holds only ASCII digits, a sign, '.' and 'E', which the C-locale conversion reads;
    // German "-1.234,5e2" becomes "-1234.5E2".
    const double value = plain.toDouble(&ok);
    if (!ok) return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> parseNumberText(std::u16string_view text, LCID lcid)
{
    const QLocale locale = qlocaleFromLcid(lcid);
    return parseNumber(text, {locale.decimalPoint()}, locale.groupSeparator());
}

std::optional<double> parseDecimalText(std::u16string_view text, LCID lcid)
{
    // An empty group separator disables grouping, and listing the locale's point before "." lets
    // either one start the fraction.
    return parseNumber(text, {qlocaleFromLcid(lcid).decimalPoint(), QStringLiteral(".")}, QString());
}

QString localeDateFormat(LCID lcid)
{
    QString format = qlocaleFromLcid(lcid).dateFormat(QLocale::ShortFormat);
    // A format that already has "yyyy" is kept; otherwise "dd.MM.yy" becomes "dd.MM.yyyy".
    if (!format.contains(QLatin1String("yyyy"))) format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QString localeTimeFormat(LCID lcid)
{
    QString format = qlocaleFromLcid(lcid).timeFormat(QLocale::LongFormat);
    // The long format names the time zone; automation times carry none.
    format.remove(QLatin1Char('t'));
    return format.trimmed();
}

QString localeDateSeparator(LCID lcid) { return separatorOf(localeDateFormat(lcid)); }

QString localeTimeSeparator(LCID lcid) { return separatorOf(localeTimeFormat(lcid)); }

QString generalDateText(QDate date, QTime time, LCID lcid)
{
    const QLocale locale = qlocaleFromLcid(lcid);
    // When the date is 30 December 1899 and the time is midnight, both flags are false and the
    // date is still written, so the text is never empty.
    const bool hasTime = time != QTime(0, 0);
    const bool hasDate = date != QDate(1899, 12, 30);
    QString text;
    if (hasDate || !hasTime) text = locale.toString(date, localeDateFormat(lcid));
    if (hasTime) {
        if (!text.isEmpty()) text += QLatin1Char(' ');
        text += locale.toString(time, localeTimeFormat(lcid));
    }
    return text;
}

std::u16string formatDateText(DATE d, LCID lcid)
{
    const DateParts parts = splitDate(d);
    return generalDateText(parts.date, parts.time, lcid).toStdU16String();
}

std::optional<DATE> parseDateText(std::u16string_view input, LCID lcid)
{
    const QLocale locale = qlocaleFromLcid(lcid);
    // simplified collapses whitespace runs to one space, so the first space separates the date
    // part from the time part.
    const QString text = qstr(input).simplified();
    const QString dateFormat = localeDateFormat(lcid);
    const QString shortYear = QString(dateFormat).replace(QLatin1String("yyyy"), QLatin1String("yy"));
    const QStringList dateFormats{dateFormat, shortYear, QStringLiteral("yyyy-MM-dd")};
    const QStringList timeFormats{localeTimeFormat(lcid), QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")};

    const qsizetype space = text.indexOf(QLatin1Char(' '));
    const QString datePart = space < 0 ? text : text.left(space);
    const QString timePart = space < 0 ? QString() : text.mid(space + 1);

    QDate date;
    // Each format is tried with the locale's parser first and then with QDate::fromString, which
    // does not use the locale's names.
    for (const auto& f : dateFormats) {
        date = locale.toDate(datePart, f);
        if (!date.isValid()) date = QDate::fromString(datePart, f);
        if (date.isValid()) break;
    }
    QTime time(0, 0);
    // When no date parsed, the whole text is tried as a time, so "14:30" alone is accepted; after
    // a date, any text following the space must be a time.
    const QString clock = date.isValid() ? timePart : text;
    if (!clock.isEmpty()) {
        // Reset to invalid so that a failure of every time format is caught below.
        time = QTime();
        for (const auto& f : timeFormats) {
            time = locale.toTime(clock, f);
            if (!time.isValid()) time = QTime::fromString(clock, f);
            if (time.isValid()) break;
        }
        if (!time.isValid()) return std::nullopt;
    }
    // Empty text, or text with a space whose first part is not a date, is rejected; a lone time
    // gets the date 30 December 1899.
    if (!date.isValid()) {
        if (clock.isEmpty() || !timePart.isEmpty()) return std::nullopt;
        date = QDate(1899, 12, 30);
    }
    return qDateTimeToDate(QDateTime(date, time));
}

std::u16string localBoolText(bool value, LCID lcid, BoolWords words)
{
    // A BoolWords value indexes one of the row's three word pairs; the first word of a pair means
    // true.
    const auto& pair = boolNamesOf(lcid).words[static_cast<int>(words)];
    return value ? pair[0] : pair[1];
}

std::optional<bool> parseBoolText(std::u16string_view input, LCID lcid)
{
    const QString text = qstr(input).trimmed();
    const auto& names = boolNamesOf(lcid);
    // The locale's row is tried before the English row, and only the True/False words are
    // accepted, not Yes/No or On/Off; an English locale checks the same row twice.
    for (const auto* n : {&names, &kBoolNames[std::size(kBoolNames) - 1]}) {
        const auto& pair = n->words[static_cast<int>(BoolWords::TrueFalse)];
        if (text.compare(QString::fromUtf16(pair[0]), Qt::CaseInsensitive) == 0) return true;
        if (text.compare(QString::fromUtf16(pair[1]), Qt::CaseInsensitive) == 0) return false;
    }
    return std::nullopt;
}
