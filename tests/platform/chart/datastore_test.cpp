// The chart's data store: groups made on first use.

#include <gtest/gtest.h>

#include "platform/chart/datagroup.h"

TEST(ChartDataStore, AGroupStaysInPlaceWhileLaterGroupsAreMade)
{
    // A series holds its time group while its value group is made.
    ChartDataStore store;
    ChartDataGroup& times = store.group(0);
    store.group(1);
    store.group(50);
    times.append(1.0, false);
    EXPECT_EQ(&store.group(0), &times);
    EXPECT_EQ(store.group(0).size(), 1u);
    EXPECT_EQ(store.groupCount(), 51u);
}
