#include "varianttext.h"

#include <cstdio>

#include "locale.h"
#include "oledate.h"

namespace {

QString qstr(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

struct BoolNames {
    std::uint16_t language;
    const char16_t* trueText;
    const char16_t* falseText;
};

constexpr BoolNames kBoolNames[] = {
    {LANG_GERMAN, u"Wahr", u"Falsch"}, {0x0C, u"Vrai", u"Faux"},     {0x10, u"Vero", u"Falso"},
    {0x0A, u"Verdadero", u"Falso"},    {0x13, u"Waar", u"Onwaar"},   {LANG_ENGLISH, u"True", u"False"},
};

const BoolNames& boolNamesOf(LCID lcid)
{
    const auto language = PRIMARYLANGID(resolveLcid(lcid));
    for (const auto& n : kBoolNames) {
        if (n.language == language) return n;
    }
    return kBoolNames[std::size(kBoolNames) - 1];
}

}  // namespace

std::u16string formatNumberText(double value, int digits, LCID lcid)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*G", digits, value);
    QString text = QString::fromLatin1(buf);
    text.replace(QLatin1Char('.'), qlocaleFromLcid(lcid).decimalPoint());
    return text.toStdU16String();
}

std::optional<double> parseNumberText(std::u16string_view input, LCID lcid)
{
    const QLocale locale = qlocaleFromLcid(lcid);
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    const QString text = qstr(input).trimmed();
    QString plain;  // C form for strtod
    qsizetype i = 0;
    auto digitsAt = [&](bool allowGroups) {
        const qsizetype start = plain.size();
        while (i < text.size()) {
            if (text[i].isDigit()) {
                plain += QChar(u'0' + text[i].digitValue());
                ++i;
            } else if (allowGroups && plain.size() > start && text.mid(i, group.size()) == group &&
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
    if (text.mid(i, decimal.size()) == decimal) {
        i += decimal.size();
        plain += u'.';
        mantissa += digitsAt(false);
    }
    if (mantissa == 0) return std::nullopt;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        plain += u'E';
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) plain += text[i++];
        if (digitsAt(false) == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok) return std::nullopt;
    return value;
}

QString localeDateFormat(LCID lcid)
{
    QString format = qlocaleFromLcid(lcid).dateFormat(QLocale::ShortFormat);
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

std::u16string formatDateText(DATE d, LCID lcid)
{
    const QDateTime dt = dateToQDateTime(d);
    const QLocale locale = qlocaleFromLcid(lcid);
    const bool hasTime = dt.time() != QTime(0, 0);
    const bool hasDate = dt.date() != QDate(1899, 12, 30);
    QString text;
    if (hasDate || !hasTime) text = locale.toString(dt.date(), localeDateFormat(lcid));
    if (hasTime) {
        if (!text.isEmpty()) text += QLatin1Char(' ');
        text += locale.toString(dt.time(), localeTimeFormat(lcid));
    }
    return text.toStdU16String();
}

std::optional<DATE> parseDateText(std::u16string_view input, LCID lcid)
{
    const QLocale locale = qlocaleFromLcid(lcid);
    const QString text = qstr(input).simplified();
    const QString dateFormat = localeDateFormat(lcid);
    const QString shortYear = QString(dateFormat).replace(QLatin1String("yyyy"), QLatin1String("yy"));
    const QStringList dateFormats{dateFormat, shortYear, QStringLiteral("yyyy-MM-dd")};
    const QStringList timeFormats{localeTimeFormat(lcid), QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")};

    const qsizetype space = text.indexOf(QLatin1Char(' '));
    const QString datePart = space < 0 ? text : text.left(space);
    const QString timePart = space < 0 ? QString() : text.mid(space + 1);

    QDate date;
    for (const auto& f : dateFormats) {
        date = locale.toDate(datePart, f);
        if (!date.isValid()) date = QDate::fromString(datePart, f);
        if (date.isValid()) break;
    }
    QTime time(0, 0);
    const QString clock = date.isValid() ? timePart : text;
    if (!clock.isEmpty()) {
        time = QTime();
        for (const auto& f : timeFormats) {
            time = locale.toTime(clock, f);
            if (!time.isValid()) time = QTime::fromString(clock, f);
            if (time.isValid()) break;
        }
        if (!time.isValid()) return std::nullopt;
    }
    if (!date.isValid()) {
        if (clock.isEmpty() || !timePart.isEmpty()) return std::nullopt;
        date = QDate(1899, 12, 30);
    }
    return qDateTimeToDate(QDateTime(date, time));
}

std::u16string localBoolText(bool value, LCID lcid)
{
    const auto& names = boolNamesOf(lcid);
    return value ? names.trueText : names.falseText;
}

std::optional<bool> parseBoolText(std::u16string_view input, LCID lcid)
{
    const QString text = qstr(input).trimmed();
    const auto& names = boolNamesOf(lcid);
    for (const auto* n : {&names, &kBoolNames[std::size(kBoolNames) - 1]}) {
        if (text.compare(QString::fromUtf16(n->trueText), Qt::CaseInsensitive) == 0) return true;
        if (text.compare(QString::fromUtf16(n->falseText), Qt::CaseInsensitive) == 0) return false;
    }
    return std::nullopt;
}
