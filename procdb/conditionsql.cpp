/*
 * Builds SQL text from parsed filters and sort keys. `quoted` escapes identifiers. `conditionSql`
 * joins the terms with AND and numbers placeholders across all terms. `conditionLiterals` lists
 * the literals in that same order, so a storage binds the n-th literal to the n-th placeholder.
 */
#include "procdb/conditionsql.h"

namespace procdb {

std::string quoted(std::string_view identifier)
{
    std::string out = "\"";
    for (char c : identifier) {
        // Doubling an embedded quote keeps it inside the identifier: a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

namespace {

const char* operatorSql(Comparison comparison)
{
    switch (comparison) {
    case Comparison::Equal: return " = ";
    case Comparison::NotEqual: return " <> ";
    case Comparison::Less: return " < ";
    case Comparison::LessOrEqual: return " <= ";
    case Comparison::Greater: return " > ";
    case Comparison::GreaterOrEqual: return " >= ";
    case Comparison::OneOf: return " IN ";
    case Comparison::NoneOf: return " NOT IN ";
    case Comparison::IsNull: return " IS NULL";
    case Comparison::IsNotNull: return " IS NOT NULL";
    }
    // Reached only with a value outside the listed enumerators.
    return "";
}

}  // namespace

std::string conditionSql(const Condition& condition, const Placeholder& placeholder, const TermColumn& column)
{
    std::string sql;
    // n counts across all terms, not per term: terms with 1 and then 2 literals get placeholders
    // 1, then 2 and 3.
    std::size_t n = 0;
    for (const Term& term : condition.terms) {
        if (!sql.empty()) sql += " AND ";
        sql += (column ? column(term) : quoted(term.column->name)) + operatorSql(term.comparison);
        const bool list = term.comparison == Comparison::OneOf || term.comparison == Comparison::NoneOf;
        if (list) sql += "(";
        // IS NULL and IS NOT NULL terms carry no literals and add nothing here; a list term with
        // three literals gives (p1, p2, p3).
        for (std::size_t i = 0; i < term.literals.size(); ++i) sql += (i ? ", " : "") + placeholder(++n);
        if (list) sql += ")";
    }
    return sql;
}

std::vector<Literal> conditionLiterals(const Condition& condition)
{
    std::vector<Literal> literals;
    for (const Term& term : condition.terms)
        literals.insert(literals.end(), term.literals.begin(), term.literals.end());
    return literals;
}

std::string orderSql(const std::vector<SortKey>& sort, const SortStyle& style)
{
    std::string sql;
    for (const SortKey& key : sort) {
        const auto keys =
            style.keys ? style.keys(*key.column) : std::vector<std::string>{quoted(key.column->name)};
        for (const std::string& expression : keys)
            sql += (sql.empty() ? "" : ", ") + expression +
                   std::string(key.descending ? style.descending : style.ascending);
    }
    return sql;
}

}  // namespace procdb
