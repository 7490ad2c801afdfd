// The held event list: identifier order, duplicates, pruning and the
// newest state per datapoint.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "alarmlist/eventlist.h"

namespace {

// Builds a test event: a missing identifier leaves the id null, and the time is always marked
// valid, so only the test at the end makes one invalid.
AlarmListEvent event(std::optional<std::u16string> id, std::int32_t datapoint = 1, std::uint16_t state = u'N',
                     DATE time = 100.0)
{
    AlarmListEvent e;
    if (id) e.id = SharedText(*id);
    e.datapointId = datapoint;
    e.alarmState = state;
    e.time = {time, true};
    return e;
}

// Lists the identifiers in the list's own order, writing a null one as "<null>" so whole lists
// compare against plain strings.
std::vector<std::u16string> ids(const CEventList& list)
{
    std::vector<std::u16string> out;
    for (const auto& e : list) out.emplace_back(e.id.isNull() ? u"<null>" : e.id.view());
    return out;
}

}  // namespace

TEST(SharedText, NullIsDistinctFromEmptyAndCopiesShareTheText)
{
    const SharedText null, empty(u"");
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isNullOrEmpty());
    EXPECT_LT(null, empty) << "null orders before every other text, the empty one included";
    EXPECT_EQ(null, SharedText());
    const SharedText a(u"abc");
    const SharedText copy = a;
    // Two holders of one text, and the same buffer address, show that the copy shares the text
    // rather than duplicating it.
    EXPECT_EQ(a.useCount(), 2);
    EXPECT_EQ(copy.view().data(), a.view().data());
}

TEST(SharedText, IdentifierOrderIsByUtf16CodeUnits)
{
    struct Case {
        std::u16string smaller, greater;
    };
    const Case cases[] = {
        {u"000000000009", u"000000000010"},
        {u"ab", u"abc"},                  // a prefix first
        {u"B", u"a"},                     // letter case counts: 'B' is 0x42
        {u"\U00010000", u"\uFFFF"},       // a surrogate pair (0xD800 ...) before 0xFFFF: code units, not code points
        {u"", u"0"},
    };
    // Each pair is checked with both operators, so less and greater must agree.
    for (const Case& c : cases) {
        EXPECT_LT(SharedText(c.smaller), SharedText(c.greater));
        EXPECT_GT(SharedText(c.greater), SharedText(c.smaller));
    }
}

TEST(EventList, KeepsIdentifierOrderAndIgnoresDuplicates)
{
    CEventList list;
    std::vector<std::u16string> expected;
    // Every arrival order (newest first as a reload, oldest first as timer reads, and mixed) gives one order.
    std::vector<int> numbers(60);
    std::iota(numbers.begin(), numbers.end(), 0);
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(7));
    for (int n : numbers) {
        // The identifiers "idA" upwards use one distinct code unit each, so sorting the strings
        // gives the expected identifier order.
        const std::u16string id = u"id" + std::u16string(1, static_cast<char16_t>(u'A' + n));
        ASSERT_TRUE(list.insert(event(id)));
        expected.push_back(id);
    }
    // The null identifier arrives last but must come first, as null orders before every text.
    ASSERT_TRUE(list.insert(event(std::nullopt)));
    std::sort(expected.begin(), expected.end());
    expected.insert(expected.begin(), u"<null>");
    EXPECT_EQ(ids(list), expected);

    // Only the identifier decides equality: a different datapoint (5) does not make it a new
    // event.
    EXPECT_FALSE(list.insert(event(u"idC", 5))) << "an equal identifier is not added again";
    EXPECT_FALSE(list.insert(event(std::nullopt))) << "two null identifiers are equal";
    EXPECT_EQ(list.size(), 61u);
    // With a prefix ordering first, "idC0" lands directly after "idC"; insert returns its
    // position.
    const auto at = list.insert(event(u"idC0"));
    ASSERT_TRUE(at);
    EXPECT_EQ(list[*at].id.view(), u"idC0");
    EXPECT_EQ(list[*at - 1].id.view(), u"idC");
}

TEST(EventList, PendingFollowsTheNewestEventOfEachDatapoint)
{
    CEventList list;
    EXPECT_FALSE(list.anyAlarmPending());
    // The identifier decides which event is newest: "06" is newer than "05" whatever the insertion
    // order.
    list.insert(event(u"05", 1, u'A'));
    EXPECT_TRUE(list.anyAlarmPending());
    list.insert(event(u"06", 1, u'N'));
    EXPECT_FALSE(list.anyAlarmPending()) << "an older 'A' of a datapoint does not count";
    list.insert(event(u"01", 2, u'A'));
    EXPECT_TRUE(list.anyAlarmPending());
    list.insert(event(u"02", 2, u'Q'));
    EXPECT_FALSE(list.anyAlarmPending());
    list.insert(event(u"00", 2, u'A'));
    EXPECT_FALSE(list.anyAlarmPending()) << "an older event inserted later changes nothing";
    EXPECT_EQ(list.newestStateOf(1), u'N');
    EXPECT_EQ(list.newestStateOf(2), u'Q');
    // A datapoint with no held event reports 0.
    EXPECT_EQ(list.newestStateOf(3), 0);
    list.clear();
    EXPECT_FALSE(list.anyAlarmPending());
    EXPECT_EQ(list.newestStateOf(1), 0);
}

TEST(EventList, RemovesFromTheOldestEndWhileOlderThanTheCutoff)
{
    CEventList list;
    list.insert(event(u"1", 1, u'A', 9.5));
    list.insert(event(u"2", 2, u'A', 10.0));  // exactly at the cutoff: stays
    list.insert(event(u"3", 1, u'N', 9.0));   // older by time but newer by identifier: stays behind "2"
    AlarmListEvent invalid = event(u"0", 3, u'A', 50.0);
    invalid.time.valid = false;
    list.insert(invalid);
    EXPECT_TRUE(list.anyAlarmPending());
    // In identifier order the list is "0" (invalid time), "1" (9.5), "2" (10.0), "3" (9.0); the
    // invalid time counts as older, so "0" and "1" go and the walk stops at "2", leaving "3"
    // despite its 9.0.
    EXPECT_EQ(list.removeOlderThan(10.0), 2u);
    EXPECT_EQ(ids(list), (std::vector<std::u16string>{u"2", u"3"}));
    EXPECT_EQ(list.newestStateOf(3), 0) << "the datapoint's only event went";
    EXPECT_EQ(list.newestStateOf(1), u'N');
    EXPECT_TRUE(list.anyAlarmPending()) << "datapoint 2 is still active";
    // The oldest event is now exactly at the cutoff, so nothing more is removed.
    EXPECT_EQ(list.removeOlderThan(10.0), 0u);
}
