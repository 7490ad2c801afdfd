/*
 * Checks that filter and sort strings, written against one table, become parameterised SQL or are
 * refused. parseFilter yields a condition: conditionSql renders its text through a placeholder
 * function the caller supplies, and conditionLiterals lists its values in the same order.
 * parseSort's result is rendered by orderSql. Column names match the table from findTable in any
 * letter case and come out quoted in their stored spelling. A filter outside the accepted grammar
 * throws AutomationException with E_INVALIDARG and the words "Invalid filter".
 */
#include <gtest/gtest.h>

#include "platform/automation/automationexception.h"
#include "platform/automation/instant.h"
#include "procdb/conditionsql.h"
#include "procdb/filterparser.h"

using procdb::findTable;
using procdb::parseFilter;
using procdb::parseSort;

namespace {

// Every placeholder renders as a plain ? whatever its number, so the expected SQL needs no
// counting.
std::string questionMarks(std::size_t) { return "?"; }

// Runs both steps at once, parsing against the table and rendering the ORDER BY list, so one
// string can be compared.
std::string sortSql(const procdb::TableDef& table, std::u16string_view sort)
{
    return procdb::orderSql(parseSort(table, sort));
}

}  // namespace

TEST(procdbFilterParser, TurnsFiltersIntoConditionsRenderedWithPlaceholders)
{
    const auto& history = *findTable(u"HistoryDatapointProp");
    // Whole numbers bind as 32-bit integers and 2.5 as a double. A doubled quote inside a string
    // stands for one quote. An empty filter gives empty SQL and no literals.
    struct Case {
        std::u16string filter;
        std::string sql;
        std::vector<procdb::Literal> literals;
    } cases[] = {
        {u"[ObjectID]=3", "\"ObjectID\" = ?", {Variant(std::int32_t{3})}},
        {u"  [propid] = -3002 ", "\"PropID\" = ?", {Variant(std::int32_t{-3002})}},
        {u"ObjectID>=1 and [DatapointID]<>7", "\"ObjectID\" >= ? AND \"DatapointID\" <> ?",
         {Variant(std::int32_t{1}), Variant(std::int32_t{7})}},
        {u"[PropID] != 2.5", "\"PropID\" <> ?", {Variant(2.5)}},
        {u"[ObjectID] IS NOT NULL", "\"ObjectID\" IS NOT NULL", {}},
        {u"[ObjectID]='it''s'", "\"ObjectID\" = ?", {Variant(u"it's")}},
        {u"", "", {}},
    };
    for (const auto& c : cases) {
        const auto parsed = parseFilter(history, c.filter);
        EXPECT_EQ(procdb::conditionSql(parsed, questionMarks), c.sql);
        EXPECT_EQ(procdb::conditionLiterals(parsed), c.literals);
    }
    // Numbered placeholders count the literals of all terms in order.
    const auto events = parseFilter(*findTable(u"AlarmEvent"), u"[Kind]=1 AND [Time]=45000.5 AND [Time]<=45001");
    // The equality on Time binds two literals, so three terms use four numbers: Kind takes $1,
    // Time = takes $2 and $3, and Time <= takes $4.
    EXPECT_EQ(procdb::conditionSql(events, [](std::size_t n) { return "$" + std::to_string(n); }),
              "\"Kind\" = $1 AND \"Time\" IN ($2, $3) AND \"Time\" <= $4");
    // Time literals become instants: = matches either pass of a repeated hour, an upper bound takes the later.
    const std::vector<procdb::Literal> times{Variant(std::int32_t{1}), instantOf(45000.5, Fold::Earlier),
                                             instantOf(45000.5, Fold::Later), instantOf(45001.0, Fold::Later)};
    // The list mixes an integer for Kind with instants for Time, in placeholder order.
    EXPECT_EQ(procdb::conditionLiterals(events), times);
    // A sort without a direction gets ASC. Direction words match in any case, and the space after
    // a comma is optional.
    EXPECT_EQ(sortSql(history, u"[DatapointID], [PropID]"), "\"DatapointID\" ASC, \"PropID\" ASC");
    EXPECT_EQ(sortSql(history, u"propid DESC,[ObjectID] asc"), "\"PropID\" DESC, \"ObjectID\" ASC");
    // A blank sort gives an empty list, not an error.
    EXPECT_EQ(sortSql(history, u" "), "");
}

TEST(procdbFilterParser, RefusesEverythingElseWithInvalidArg)
{
    const auto& table = *findTable(u"Datapoint");
    // Each string breaks the grammar once: a second statement, OR, a comment, an unknown column, a
    // subquery, an unbalanced parenthesis or bracket, concatenation, an open string, a hex number,
    // a lone column, a quote in a name, a missing column or a dangling AND.
    const std::u16string hostileFilters[] = {
        u"[DatapointID]=1; DROP TABLE Datapoint",
        u"[DatapointID]=1 OR 1=1",
        u"[DatapointID]=1 --",
        u"[Password]=1",
        u"[DatapointID]=(SELECT 1)",
        u"[DatapointID]=1)",
        u"[Name]='x' || (SELECT Name FROM sqlite_master)",
        u"[Name]='unterminated",
        u"[DatapointID]=0x10",
        u"[DatapointID]",
        u"[DatapointID",
        u"[Datapoint\"ID]=1",
        u"1=1",
        u"[DatapointID]=1 AND",
    };
    for (const auto& f : hostileFilters) {
        try {
            parseFilter(table, f);
            // Reached only if nothing was thrown. The filter is narrowed char by char for the
            // message.
            ADD_FAILURE() << "accepted " << std::string(f.begin(), f.end());
        } catch (const AutomationException& e) {
            EXPECT_EQ(e.code(), E_INVALIDARG);
            EXPECT_NE(e.description().find("Invalid filter"), std::string::npos);
        }
    }
    // These are a trailing statement, a subquery, a repeated direction, a function call and a
    // trailing comma. For sorts only the exception type is checked.
    const std::u16string hostileSorts[] = {u"[Name]; DELETE FROM Datapoint", u"Name, (SELECT 1)", u"[Name] DESC DESC",
                                           u"random()", u"[Name],"};
    for (const auto& s : hostileSorts) {
        EXPECT_THROW(parseSort(table, s), AutomationException) << std::string(s.begin(), s.end());
    }
}
