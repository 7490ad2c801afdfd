/*
 * Parses filter and sort text against one table with a scanner that moves a position through the
 * text and skips blanks before each token. parseFilter reads a column, then either IS [NOT] NULL
 * or an operator and a literal, and repeats on AND. parseSort reads columns, each with an optional
 * direction, separated by commas. Every error goes through the scanner's fail as E_INVALIDARG.
 */
#include "procdb/filterparser.h"

#include <QString>

#include "platform/automation/automationexception.h"
#include "platform/automation/bstr.h"
#include "platform/automation/variantchange.h"
#include "platform/automation/instant.h"

namespace procdb {

namespace {

// Holds a view of the caller's text, which must outlive the scanner, and a position that is never
// moved past the end.
class Scanner {
public:
    Scanner(const TableDef& table, std::u16string_view text) : table_(table), text_(text) {}

    void skipBlanks()
    {
        while (pos_ < text_.size() && (text_[pos_] == u' ' || text_[pos_] == u'\t')) ++pos_;
    }

    bool atEnd()
    {
        skipBlanks();
        return pos_ >= text_.size();
    }

    bool accept(char16_t c)
    {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // A keyword in any letter case, as a whole word.
    bool acceptWord(std::u16string_view word)
    {
        skipBlanks();
        if (text_.size() - pos_ < word.size()) return false;
        const auto candidate = text_.substr(pos_, word.size());
        if (QString::fromUtf16(candidate.data(), static_cast<qsizetype>(candidate.size()))
                .compare(QString::fromUtf16(word.data(), static_cast<qsizetype>(word.size())), Qt::CaseInsensitive))
            return false;
        const std::size_t after = pos_ + word.size();
        // The whole-word rule refuses a keyword that runs on into a name character, so "ISNULL" is
        // not read as IS followed by NULL.
        if (after < text_.size() && isNameChar(text_[after])) return false;
        pos_ = after;
        return true;
    }

    const ColumnDef& column()
    {
        skipBlanks();
        std::u16string name;
        // A bracketed name is taken as written up to the first ']', so it may hold blanks. A bare
        // name is ASCII letters, digits and underscores only.
        if (accept(u'[')) {
            const std::size_t close = text_.find(u']', pos_);
            if (close == std::u16string_view::npos) fail("a column name is not closed with ']'");
            name = text_.substr(pos_, close - pos_);
            pos_ = close + 1;
        } else {
            while (pos_ < text_.size() && isNameChar(text_[pos_])) name += text_[pos_++];
            if (name.empty()) fail("a column name is expected");
        }
        const ColumnDef* c = table_.column(name);
        if (!c) fail("the table " + std::string(table_.name) + " has no column '" + toAnsi(name) + "'");
        return *c;
    }

    Comparison comparison()
    {
        skipBlanks();
        // The two-character operators come first; otherwise "<=" would match '<' and leave '=' to
        // be read as the literal.
        static constexpr std::pair<std::u16string_view, Comparison> operators[] = {
            {u"<>", Comparison::NotEqual},     {u"!=", Comparison::NotEqual}, {u"<=", Comparison::LessOrEqual},
            {u">=", Comparison::GreaterOrEqual}, {u"=", Comparison::Equal},   {u"<", Comparison::Less},
            {u">", Comparison::Greater}};
        for (const auto& [text, comparison] : operators) {
            if (text_.substr(pos_, text.size()) == text) {
                pos_ += text.size();
                return comparison;
            }
        }
        fail("a comparison operator is expected");
    }

    Variant literal()
    {
        skipBlanks();
        // Inside quotes a doubled quote stands for one, so 'it''s' gives it's. A quote followed by
        // anything else ends the text.
        if (accept(u'\'')) {
            std::u16string value;
            for (;;) {
                if (pos_ >= text_.size()) fail("a text literal is not closed with a quote");
                const char16_t c = text_[pos_++];
                if (c != u'\'') {
                    value += c;
                } else if (pos_ < text_.size() && text_[pos_] == u'\'') {
                    value += c;
                    ++pos_;
                } else {
                    return Variant(std::move(value));
                }
            }
        }
        const std::size_t start = pos_;
        // A sign is allowed only directly before the number. A lone '-' or '.' has no digit and
        // fails below.
        if (pos_ < text_.size() && (text_[pos_] == u'-' || text_[pos_] == u'+')) ++pos_;
        bool digits = false;
        bool point = false;
        while (pos_ < text_.size()) {
            const char16_t c = text_[pos_];
            if (c >= u'0' && c <= u'9') {
                digits = true;
            } else if (c == u'.' && !point) {
                point = true;
            } else {
                break;
            }
            ++pos_;
        }
        // A number that runs into a name character, as in 12ab, is refused rather than split.
        if (!digits || (pos_ < text_.size() && isNameChar(text_[pos_]))) fail("a number or a quoted text is expected");
        const auto number = text_.substr(start, pos_ - start);
        const QString q = QString::fromUtf16(number.data(), static_cast<qsizetype>(number.size()));
        bool ok = false;
        // Without a point, a value in the 32-bit range becomes an integer. 3000000000 is out of
        // that range and falls through to a double, as does any number with a point.
        if (!point) {
            const qlonglong v = q.toLongLong(&ok);
            if (ok && v >= INT32_MIN && v <= INT32_MAX) return Variant(static_cast<std::int32_t>(v));
        }
        const double d = q.toDouble(&ok);
        if (!ok) fail("the number " + toAnsi(number) + " cannot be read");
        return Variant(d);
    }

    // Marked noreturn so that callers can use it where a value is due, as at the end of
    // comparison().
    [[noreturn]] void fail(const std::string& what) const
    {
        throw AutomationException(E_INVALIDARG, "Invalid filter or sort \"" + toAnsi(text_) + "\": " + what + ".",
                                  "procdb");
    }

private:
    static bool isNameChar(char16_t c)
    {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    }

    const TableDef& table_;
    std::u16string_view text_;
    std::size_t pos_ = 0;
};

DATE timeOf(const Scanner& s, const Variant& literal)
{
    Variant date;
    if (FAILED(VariantChangeType(&date, literal, 0, VT_DATE))) s.fail("a time is expected");
    return date.date();
}

// Times are stored as instants: a local time compares by the instants it
// names, the first one for a lower bound and the last for an upper bound, so
// both passes of the repeated autumn hour count.
Term timeTerm(const ColumnDef& column, Comparison comparison, DATE local)
{
    const Instant earlier = instantOf(local, Fold::Earlier);
    const Instant later = instantOf(local, Fold::Later);
    switch (comparison) {
    // Equal matches either pass of a repeated hour and NotEqual neither. Outside a clock change
    // both instants are the same.
    case Comparison::Equal: return {&column, Comparison::OneOf, {earlier, later}};
    case Comparison::NotEqual: return {&column, Comparison::NoneOf, {earlier, later}};
    // "> x" means after the last instant x names, and "<= x" up to and including it. Less and
    // GreaterOrEqual take the first instant.
    case Comparison::Greater:
    case Comparison::LessOrEqual: return {&column, comparison, {later}};
    default: return {&column, comparison, {earlier}};
    }
}

}  // namespace

Condition parseFilter(const TableDef& table, std::u16string_view filter)
{
    Scanner s(table, filter);
    Condition out;
    // Blank or empty text gives no terms, that is every row; parseSort likewise gives no keys.
    if (s.atEnd()) return out;
    do {
        const ColumnDef& column = s.column();
        if (s.acceptWord(u"IS")) {
            const bool negated = s.acceptWord(u"NOT");
            if (!s.acceptWord(u"NULL")) s.fail("NULL is expected after IS");
            out.terms.push_back({&column, negated ? Comparison::IsNotNull : Comparison::IsNull, {}});
            // In this do-while, continue jumps to the AND test, so an IS NULL term can be followed
            // by more conditions.
            continue;
        }
        const Comparison comparison = s.comparison();
        Variant literal = s.literal();
        // For a time column the literal becomes instants. For other columns it is kept as read
        // (integer, double or text), with no conversion to the column's type.
        if (column.type == VT_DATE) {
            out.terms.push_back(timeTerm(column, comparison, timeOf(s, literal)));
            continue;
        }
        out.terms.push_back({&column, comparison, {std::move(literal)}});
    } while (s.acceptWord(u"AND"));
    // Text the grammar does not cover, such as OR or a parenthesis, ends the loop and is refused
    // here.
    if (!s.atEnd()) s.fail("unexpected text after a condition");
    return out;
}

std::vector<SortKey> parseSort(const TableDef& table, std::u16string_view sort)
{
    Scanner s(table, sort);
    std::vector<SortKey> out;
    if (s.atEnd()) return out;
    do {
        const ColumnDef& column = s.column();
        // DESC is tried first. ASC is optional and only consumed, since ascending is the default.
        const bool descending = s.acceptWord(u"DESC");
        if (!descending) s.acceptWord(u"ASC");
        out.push_back({&column, descending});
    } while (s.accept(u','));
    if (!s.atEnd()) s.fail("unexpected text after a column");
    return out;
}

}  // namespace procdb
