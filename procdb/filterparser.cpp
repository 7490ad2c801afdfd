#include "procdb/filterparser.h"

#include <QString>

#include "platform/automation/automationexception.h"
#include "platform/automation/bstr.h"
#include "platform/automation/variantchange.h"
#include "platform/automation/instant.h"

namespace procdb {

namespace {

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
        if (after < text_.size() && isNameChar(text_[after])) return false;
        pos_ = after;
        return true;
    }

    const ColumnDef& column()
    {
        skipBlanks();
        std::u16string name;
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

    std::string comparison()
    {
        skipBlanks();
        static constexpr std::pair<std::u16string_view, const char*> operators[] = {
            {u"<>", "<>"}, {u"!=", "<>"}, {u"<=", "<="}, {u">=", ">="}, {u"=", "="}, {u"<", "<"}, {u">", ">"}};
        for (const auto& [text, sql] : operators) {
            if (text_.substr(pos_, text.size()) == text) {
                pos_ += text.size();
                return sql;
            }
        }
        fail("a comparison operator is expected");
    }

    Variant literal()
    {
        skipBlanks();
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
        if (!digits || (pos_ < text_.size() && isNameChar(text_[pos_]))) fail("a number or a quoted text is expected");
        const auto number = text_.substr(start, pos_ - start);
        const QString q = QString::fromUtf16(number.data(), static_cast<qsizetype>(number.size()));
        bool ok = false;
        if (!point) {
            const qlonglong v = q.toLongLong(&ok);
            if (ok && v >= INT32_MIN && v <= INT32_MAX) return Variant(static_cast<std::int32_t>(v));
        }
        const double d = q.toDouble(&ok);
        if (!ok) fail("the number " + toAnsi(number) + " cannot be read");
        return Variant(d);
    }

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
void appendTimeCondition(SqlCondition& out, const ColumnDef& column, const std::string& comparison, DATE local)
{
    const Variant earlier(static_cast<double>(instantOf(local, Fold::Earlier)));
    const Variant later(static_cast<double>(instantOf(local, Fold::Later)));
    const std::string name = quoted(column.name);
    if (comparison == "=" || comparison == "<>") {
        out.sql += name + (comparison == "=" ? " IN (?, ?)" : " NOT IN (?, ?)");
        out.parameters.push_back(earlier);
        out.parameters.push_back(later);
        return;
    }
    const bool usesLater = comparison == ">" || comparison == "<=";
    out.sql += name + " " + comparison + " ?";
    out.parameters.push_back(usesLater ? later : earlier);
}

}  // namespace

SqlCondition parseFilter(const TableDef& table, std::u16string_view filter)
{
    Scanner s(table, filter);
    SqlCondition out;
    if (s.atEnd()) return out;
    do {
        if (!out.sql.empty()) out.sql += " AND ";
        const ColumnDef& column = s.column();
        if (s.acceptWord(u"IS")) {
            const bool negated = s.acceptWord(u"NOT");
            if (!s.acceptWord(u"NULL")) s.fail("NULL is expected after IS");
            out.sql += quoted(column.name) + (negated ? " IS NOT NULL" : " IS NULL");
            continue;
        }
        const std::string comparison = s.comparison();
        Variant literal = s.literal();
        if (column.type == VT_DATE) {
            appendTimeCondition(out, column, comparison, timeOf(s, literal));
            continue;
        }
        out.sql += quoted(column.name) + " " + comparison + " ?";
        out.parameters.push_back(std::move(literal));
    } while (s.acceptWord(u"AND"));
    if (!s.atEnd()) s.fail("unexpected text after a condition");
    return out;
}

std::string parseSort(const TableDef& table, std::u16string_view sort)
{
    Scanner s(table, sort);
    std::string out;
    if (s.atEnd()) return out;
    do {
        if (!out.empty()) out += ", ";
        out += quoted(s.column().name);
        if (s.acceptWord(u"DESC")) {
            out += " DESC";
        } else {
            s.acceptWord(u"ASC");
            out += " ASC";
        }
    } while (s.accept(u','));
    if (!s.atEnd()) s.fail("unexpected text after a column");
    return out;
}

}  // namespace procdb
