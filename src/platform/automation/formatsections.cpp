/*
 * Parses a format string in stages. tokenize splits it at ';' and reads every placeholder of any
 * kind with recognize. firstKind picks one kind for the whole format, and settleKind turns the
 * placeholders of the other kinds in each section back into literal text. settleMinutes and
 * exponentWellFormed then adjust date sections and check number sections. sectionFor and
 * nullSection choose the section that writes a value, and fillPlaceholders lays text over a run of
 * digit or string placeholders.
 */
#include "formatsections.h"

#include <algorithm>

namespace {

using Type = FormatToken::Type;

// Four sections at most: tokenize fails on the ';' that would open a fifth, and nullSection looks
// for the fourth only when all four exist.
constexpr std::size_t kMaxSections = 4;
constexpr std::size_t kMaxStringSections = 2;

char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c; }

// The longest run of one letter that a placeholder reads (dddddd).
constexpr std::size_t kLongestRun = 6;

// How often the letter at i repeats, in any letter case, counted up to the
// longest placeholder only: a longer run is read a placeholder at a time, so
// counting it whole at every position would make long runs quadratic.
std::size_t runLength(std::u16string_view s, std::size_t i)
{
    // The run is capped at six: for "dddddddd" at 0 the run is 6 and LongDate is read, then the
    // two d left give a run of 2 at 6 and read Day2.
    const std::size_t end = std::min(s.size(), i + kLongestRun);
    std::size_t n = 1;
    while (i + n < end && lower(s[i + n]) == lower(s[i])) ++n;
    return n;
}

bool startsWithNoCase(std::u16string_view s, std::size_t i, std::u16string_view word)
{
    // The only caller passes i below s.size(), so the subtraction cannot wrap; a word running past
    // the end fails here.
    if (s.size() - i < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
        if (lower(s[i + k]) != word[k]) return false;
    }
    return true;
}

struct Recognized {
    Type type;
    std::size_t length;
};

// The placeholder that starts at s[i]; a literal character if none does.
Recognized recognize(std::u16string_view s, std::size_t i)
{
    const std::size_t run = runLength(s, i);
    switch (lower(s[i])) {
    case u'/': return {Type::DateSeparator, 1};
    case u':': return {Type::TimeSeparator, 1};
    case u'c': return {Type::DateTime, 1};
    case u'd': {
        static constexpr Type kByRun[] = {Type::Day,     Type::Day2,      Type::DayAbbrev,
                                          Type::DayName, Type::ShortDate, Type::LongDate};
        static_assert(std::size(kByRun) <= kLongestRun);
        // run is at least 1, so n - 1 always indexes the table; "ddd" gives n = 3 and DayAbbrev,
        // three characters long.
        const std::size_t n = std::min<std::size_t>(run, std::size(kByRun));
        return {kByRun[n - 1], n};
    }
    case u'w': return run >= 2 ? Recognized{Type::Week, 2} : Recognized{Type::Weekday, 1};
    case u'm': {
        static constexpr Type kByRun[] = {Type::Month, Type::Month2, Type::MonthAbbrev, Type::MonthName};
        // A run longer than four reads mmmm first: "mmmmm" gives MonthName and then a lone Month.
        const std::size_t n = std::min<std::size_t>(run, std::size(kByRun));
        return {kByRun[n - 1], n};
    }
    case u'q': return {Type::Quarter, 1};
    case u'y':
        if (run >= 4) return {Type::Year4, 4};
        if (run >= 2) return {Type::Year2, 2};
        return {Type::DayOfYear, 1};
    case u'h': return run >= 2 ? Recognized{Type::Hour2, 2} : Recognized{Type::Hour, 1};
    case u'n': return run >= 2 ? Recognized{Type::Minute2, 2} : Recognized{Type::Minute, 1};
    case u's': return run >= 2 ? Recognized{Type::Second2, 2} : Recognized{Type::Second, 1};
    case u't':
        if (run >= 5) return {Type::Time, 5};
        break;
    case u'a':
        // Compared case-folded against lower-case words, so "AM/PM" and "Am/Pm" match too; an a
        // that starts none of them is a literal.
        if (startsWithNoCase(s, i, u"am/pm")) return {Type::AmPm, 5};
        if (startsWithNoCase(s, i, u"ampm")) return {Type::AmPmLocale, 4};
        if (startsWithNoCase(s, i, u"a/p")) return {Type::AP, 3};
        break;
    case u'0': return {Type::Zero, 1};
    case u'#': return {Type::Hash, 1};
    case u'.': return {Type::DecimalPoint, 1};
    case u',': return {Type::Thousands, 1};
    case u'%': return {Type::Percent, 1};
    case u'e':
        if (i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-')) return {Type::Exponent, 2};
        break;
    case u'@': return {Type::CharOrSpace, 1};
    case u'&': return {Type::CharOrNothing, 1};
    case u'<': return {Type::Lower, 1};
    case u'>': return {Type::Upper, 1};
    case u'!': return {Type::LeftToRight, 1};
    default: break;
    }
    return {Type::Literal, 1};
}

// The kind a placeholder makes its section; separators and literals make none.
FormatKind kindOf(Type type)
{
    // Relies on the order of FormatToken::Type, so each range must stay contiguous; DateSeparator
    // and TimeSeparator lie before Day and so report Literal.
    if (type >= Type::Day && type <= Type::AmPmLocale) return FormatKind::Date;
    if (type >= Type::Zero && type <= Type::Exponent) return FormatKind::Number;
    if (type >= Type::CharOrSpace) return FormatKind::String;
    return FormatKind::Literal;
}

void appendLiteral(FormatSection& section, std::u16string_view text)
{
    // Neighbouring literal text collects in one token rather than one token per character.
    if (!section.tokens.empty() && section.tokens.back().type == Type::Literal) {
        section.tokens.back().text += text;
    } else {
        section.tokens.push_back({Type::Literal, std::u16string(text)});
    }
}

// Splits the format into sections of raw tokens: every placeholder of every kind.
HRESULT tokenize(std::u16string_view format, std::vector<FormatSection>* sections)
{
    // Every format, even an empty one, starts with one section, so sections[0] exists after every
    // successful parse.
    sections->emplace_back();
    for (std::size_t i = 0; i < format.size();) {
        FormatSection& section = sections->back();
        const char16_t c = format[i];
        if (c == u'"') {
            const std::size_t close = format.find(u'"', i + 1);
            if (close == std::u16string_view::npos) return E_INVALIDARG;
            appendLiteral(section, format.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (c == u'\\') {
            if (i + 1 >= format.size()) return E_INVALIDARG;
            appendLiteral(section, format.substr(i + 1, 1));
            i += 2;
        } else if (c == u';') {
            // Checked before adding: "a;b;c;d" gives four sections, and one more ';' fails.
            if (sections->size() == kMaxSections) return E_INVALIDARG;
            sections->emplace_back();
            ++i;
        } else {
            const Recognized r = recognize(format, i);
            if (r.type == Type::Literal) {
                appendLiteral(section, format.substr(i, 1));
            } else {
                section.tokens.push_back({r.type, std::u16string(format.substr(i, r.length))});
            }
            i += r.length;
        }
    }
    return S_OK;
}

// The kind of the format's first placeholder; separators decide nothing.
FormatKind firstKind(const std::vector<FormatSection>& sections)
{
    // Sections are scanned in order, so a first section of only literals leaves the choice to a
    // later one: "-;0" is a number format.
    for (const auto& section : sections) {
        for (const auto& t : section.tokens) {
            if (kindOf(t.type) != FormatKind::Literal) return kindOf(t.type);
        }
    }
    return FormatKind::Literal;
}

// Keeps the placeholders of the format's kind (separators only in dates) and
// turns every other one into a literal, in place.
void settleKind(FormatSection& section, FormatKind kind)
{
    const bool date = kind == FormatKind::Date;
    auto& tokens = section.tokens;
    // kept is the write position: tokens are compacted in place, and a demoted token that follows
    // a literal is appended to it rather than kept. "0.0 mbar" tokenizes to Zero, DecimalPoint,
    // Zero, " ", Month "m", "bar"; as a number, the m and "bar" join " " into " mbar".
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        FormatToken& t = tokens[i];
        const bool separator = t.type == Type::DateSeparator || t.type == Type::TimeSeparator;
        if (t.type == Type::Literal || (separator && !date) || (!separator && kindOf(t.type) != kind)) {
            if (kept > 0 && tokens[kept - 1].type == Type::Literal) {
                tokens[kept - 1].text += t.text;
                continue;
            }
            t.type = Type::Literal;
        } else {
            // A section whose tokens are all literals keeps kind Literal.
            section.kind = kind;
        }
        if (kept != i) tokens[kept] = std::move(t);
        ++kept;
    }
    tokens.resize(kept);
}

// m and mm right after an hour (literals and separators between them aside) are minutes.
void settleMinutes(FormatSection& section)
{
    // Only placeholders become previous, so literals and separators may stand between: "hh:mm"
    // reads minutes, "mm/dd" a month, and mmm or mmmm are never minutes.
    Type previous = Type::Literal;
    for (auto& t : section.tokens) {
        if (t.type == Type::Literal || t.type == Type::DateSeparator || t.type == Type::TimeSeparator) continue;
        const bool afterHour = previous == Type::Hour || previous == Type::Hour2;
        if (afterHour && t.type == Type::Month) t.type = Type::Minute;
        if (afterHour && t.type == Type::Month2) t.type = Type::Minute2;
        previous = t.type;
    }
}

// One exponent at most, with at least one digit placeholder after it.
bool exponentWellFormed(const FormatSection& section)
{
    const auto isExponent = [](const FormatToken& t) { return t.type == Type::Exponent; };
    const auto exponent = std::find_if(section.tokens.begin(), section.tokens.end(), isExponent);
    // A section without an exponent passes; "0.00E+00" passes, while "0E+" and "0E+0E-0" fail.
    if (exponent == section.tokens.end()) return true;
    if (std::any_of(exponent + 1, section.tokens.end(), isExponent)) return false;
    return std::any_of(exponent + 1, section.tokens.end(),
                       [](const FormatToken& t) { return t.type == Type::Zero || t.type == Type::Hash; });
}

}  // namespace

HRESULT parseFormat(std::u16string_view format, ParsedFormat* parsed)
{
    ParsedFormat result;
    // result is local and moved out only at the end, so on any failure *parsed keeps its former
    // contents.
    if (const HRESULT h = tokenize(format, &result.sections); FAILED(h)) return h;
    result.kind = firstKind(result.sections);
    for (auto& section : result.sections) {
        settleKind(section, result.kind);
        if (section.kind == FormatKind::Date) settleMinutes(section);
        // Checked only where a number placeholder was kept; an all-literal section of a number
        // format has kind Literal and is skipped.
        if (section.kind == FormatKind::Number && !exponentWellFormed(section)) return E_INVALIDARG;
    }
    if (result.kind == FormatKind::String && result.sections.size() > kMaxStringSections) return E_INVALIDARG;
    *parsed = std::move(result);
    return S_OK;
}

const FormatSection* sectionFor(const ParsedFormat& format, double value)
{
    const auto& s = format.sections;
    // A section that is absent or has no tokens falls back to the first: for "0;;zero", -3 takes
    // the first section and 0 the third.
    const auto given = [&](std::size_t i) { return i < s.size() && !s[i].tokens.empty(); };
    // -0.0 also compares equal to zero below, and a NaN fails both tests and takes the first
    // section.
    if (value < 0 && given(1)) return &s[1];
    if (value == 0 && given(2)) return &s[2];
    return &s[0];
}

const FormatSection* nullSection(const ParsedFormat& format)
{
    // Only a format of exactly four sections has a null section; it is returned even when it has
    // no tokens.
    return format.sections.size() == kMaxSections ? &format.sections[3] : nullptr;
}

std::vector<std::u16string> fillPlaceholders(const std::vector<bool>& mandatory, std::u16string_view text, char16_t pad,
                                             bool fromLeft)
{
    const std::size_t n = mandatory.size();
    std::vector<std::u16string> out(n);
    // Without placeholders the text shows nowhere; returning here also keeps out[n - 1] and out[0]
    // below in range.
    if (n == 0) return out;
    const std::size_t length = text.size();
    // With mandatory {true, true, false}, text "abcd" and fromLeft false, placeholders 2, 1, 0
    // take d, c and b, and the surplus "a" goes before b: "ab", "c", "d". Text "x" with pad ' '
    // gives " ", " ", "x".
    for (std::size_t k = 0; k < n; ++k) {
        // k counts placeholders from the side the text is aligned to.
        const std::size_t placeholder = fromLeft ? k : n - 1 - k;
        if (k < length) {
            out[placeholder] = text[fromLeft ? k : length - 1 - k];
        } else if (mandatory[placeholder]) {
            out[placeholder] = pad;
        }
    }
    if (length > n) {
        if (fromLeft) {
            out[n - 1] += text.substr(n);
        } else {
            out[0].insert(0, text.substr(0, length - n));
        }
    }
    return out;
}
