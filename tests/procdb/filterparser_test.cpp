#include <gtest/gtest.h>

#include "platform/automation/automationexception.h"
#include "procdb/filterparser.h"

using procdb::findTable;
using procdb::parseFilter;
using procdb::parseSort;

TEST(procdbFilterParser, TurnsFiltersIntoParameterisedSql)
{
    const auto& history = *findTable(u"HistoryDatapointProp");
    struct Case {
        std::u16string filter;
        std::string sql;
        std::vector<Variant> parameters;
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
        EXPECT_EQ(parsed.sql, c.sql);
        EXPECT_EQ(parsed.parameters, c.parameters);
    }
    EXPECT_EQ(parseSort(history, u"[DatapointID], [PropID]"), "\"DatapointID\" ASC, \"PropID\" ASC");
    EXPECT_EQ(parseSort(history, u"propid DESC,[ObjectID] asc"), "\"PropID\" DESC, \"ObjectID\" ASC");
    EXPECT_EQ(parseSort(history, u" "), "");
}

TEST(procdbFilterParser, RefusesEverythingElseWithInvalidArg)
{
    const auto& table = *findTable(u"Datapoint");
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
            ADD_FAILURE() << "accepted " << std::string(f.begin(), f.end());
        } catch (const AutomationException& e) {
            EXPECT_EQ(e.code(), E_INVALIDARG);
            EXPECT_NE(e.description().find("Invalid filter"), std::string::npos);
        }
    }
    const std::u16string hostileSorts[] = {u"[Name]; DELETE FROM Datapoint", u"Name, (SELECT 1)", u"[Name] DESC DESC",
                                           u"random()", u"[Name],"};
    for (const auto& s : hostileSorts) {
        EXPECT_THROW(parseSort(table, s), AutomationException) << std::string(s.begin(), s.end());
    }
}
