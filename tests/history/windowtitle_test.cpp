/*
 * Checks that the historic window title takes its dates from the user locale, and its times and
 * words from whichever resource module is installed as the handle. Each case loads one module and
 * installs it with setResourceHandle. It then switches the user locale and compares the title
 * built from a start and an end DATE.
 */
#include "history/windowtitle.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/automation/oledate.h"
#include "platform/resources/resourcedata.h"
#include "platform/resources/resourcehandle.h"
#include "platform/resources/resourcemodule.h"
#include "support/scopeduserlocale.h"

namespace {

using tarox::ResourceModule;

enum class Set { German, English, Marked };

// German comes from the resource data built into the program; the other two sets are satellite
// files loaded from disk. A failed load reports its error and still returns the null module, which
// the caller's ASSERT_TRUE then stops on.
std::unique_ptr<ResourceModule> load(Set set)
{
    if (set == Set::German) {
        std::size_t size = 0;
        return ResourceModule::fromData(TaroxResourceData(&size), "de");
    }
    std::string error;
    auto module = ResourceModule::loadSatellite(set == Set::English ? ENGLISH_SATELLITE : TITLE_SATELLITE, &error);
    EXPECT_TRUE(module) << error;
    return module;
}

// Restores the resource handle after each test.
class HistoricWindowTitle : public ::testing::Test {
protected:
    // The module each case installs is owned by a unique_ptr that dies with its loop iteration, so
    // the handle is cleared rather than left pointing at it.
    void TearDown() override { tarox::setResourceHandle(nullptr); }
};

TEST_F(HistoricWindowTitle, DatesInTheUserLocaleTimesAndWordsFromTheResources)
{
    // The marked start has 59 seconds yet shows 07:05, so seconds are dropped rather than rounded.
    // Its resources also put the end before the start and use a 12-hour time, while the dates
    // still follow de_DE.
    const struct {
        Set set;
        const char* locale;
        DATE start;
        DATE end;
        const char* title;
    } cases[] = {
        {Set::German, "de_DE.UTF-8", makeDate(2026, 12, 13, 8, 0), makeDate(2026, 12, 13, 9, 0),
         "13.12.2026 08:00 bis 13.12.2026 09:00"},
        {Set::English, "en_US.UTF-8", makeDate(2026, 2, 3, 7, 5), makeDate(2026, 2, 4, 19, 30),
         "2/3/2026 07:05 to 2/4/2026 19:30"},
        {Set::German, "en_GB.UTF-8", makeDate(2026, 2, 3, 7, 5), makeDate(2026, 2, 4, 19, 30),
         "03/02/2026 07:05 bis 04/02/2026 19:30"},
        {Set::Marked, "de_DE.UTF-8", makeDate(2026, 2, 3, 7, 5, 59), makeDate(2026, 2, 4, 19, 30),
         "[04.02.2026 07:30 PM] von [03.02.2026 07:05 AM]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const auto resources = load(c.set);
        ASSERT_TRUE(resources);
        // The handle is set before the title is built, and resources lives until the end of the
        // iteration, so the module outlives the call.
        tarox::setResourceHandle(resources.get());
        const ScopedUserLocale locale(c.locale);
        EXPECT_EQ(historicWindowTitle(c.start, c.end), c.title);
    }
}

}  // namespace
