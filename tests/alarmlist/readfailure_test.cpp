// A database that cannot be read, or stops answering, is shown above the list
// and reported to a host's Refresh, never taken for a database without alarms.

#include "alarmlistwindowtest.h"

#include "procdb/faults.h"
#include "support/bothlanguages.h"
#include "support/damagedpage.h"

namespace {

class AlarmListReadFailure : public AlarmListWindowTest {
protected:
    // Faults are armed on a process-wide singleton, so they are cleared when each test ends.
    // Otherwise an unused one would reach the next test.
    ~AlarmListReadFailure() override { procdb::Faults::instance().clear(); }

    // The plant file again, with the alarm event table's root page overwritten.
    void damageEventTable()
    {
        const std::string path = dir.filePath("plant.db").toStdString();
        // The open database object is released before the file is overwritten, then a new one is
        // opened on the damaged file.
        database = nullptr;
        damageRootPage(path, "AlarmEvent");
        database = procdb::Database::open(path);
    }
    std::string statusShown() const
    {
        QLabel* line = ctrl->statusLine();
        // isVisibleTo judges visibility relative to the control's window, so the line counts as
        // shown even if that window is not on screen. A hidden line reads as "(none)".
        return line && line->isVisibleTo(ctrl->window()) ? line->text().toStdString() : std::string("(none)");
    }
};

}  // namespace

TEST_F(AlarmListReadFailure, ADamagedEventTableIsShownAndRefreshRaisesTheDatabasesMessage)
{
    for (int minutes : {30, 20, 10}) addEvent(minutes, 1, 1, u'A');
    damageEventTable();
    create();
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(statusShown(), "Die Alarmereignisse konnten nicht gelesen werden: database disk image is malformed");
    const QRect line = ctrl->statusLine()->geometry();
    // While the status line is shown, the list is laid out directly below it.
    EXPECT_EQ(list().geometry().top(), line.bottom() + 1) << "the list starts below the status line";
    EXPECT_GT(line.height(), 0);

    // StatusText gives the same message from the English satellite.
    inEnglish(ENGLISH_SATELLITE, [&] {
        EXPECT_EQ(ctrl->StatusText(), "The alarm events could not be read: database disk image is malformed");
    });

    try {
        // Refresh through automation must raise an AutomationException carrying the database's own
        // message. Reaching the next line means the call returned success.
        driver.invokeMethod(driver.idOfName(u"Refresh"));
        ADD_FAILURE() << "Refresh reported success";
    } catch (const AutomationException& e) {
        EXPECT_EQ(e.description(), "database disk image is malformed");
    }
    // A failed Refresh leaves the message in place.
    EXPECT_EQ(statusShown(), "Die Alarmereignisse konnten nicht gelesen werden: database disk image is malformed");
}

TEST_F(AlarmListReadFailure, ADatabaseThatStopsAnsweringIsShownUntilItAnswersAgain)
{
    addEvent(10, 1, 1, u'A');
    create();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(statusShown(), "(none)");
    EXPECT_NO_THROW(driver.invokeMethod(driver.idOfName(u"Refresh")));

    // DATE counts in days, so 25.0 / 86400 adds 25 seconds.
    clock += 25.0 / 86400;  // 10:30:25
    procdb::Faults::instance().arm("Database.AlarmEvents", 1, E_FAIL);
    ctrl->onTimer(CTaroxAlarmListCtrl::TIMER_READ);
    EXPECT_EQ(statusShown(), "Die Datenbank antwortet seit 10:30:00 nicht: Injected fault in Database.AlarmEvents.")
        << "since the last read that worked";
    EXPECT_EQ(shown().size(), 1u) << "the list keeps what it had";

    // A second failure ten seconds later keeps the time of the last read that worked, not the time
    // of the first failure.
    clock += 10.0 / 86400;
    procdb::Faults::instance().arm("Database.AlarmEvents", 1, E_FAIL);
    ctrl->onTimer(CTaroxAlarmListCtrl::TIMER_READ);
    EXPECT_EQ(statusShown(), "Die Datenbank antwortet seit 10:30:00 nicht: Injected fault in Database.AlarmEvents.");

    addEvent(0, 2, 1, u'A');
    ctrl->onTimer(CTaroxAlarmListCtrl::TIMER_READ);
    EXPECT_EQ(statusShown(), "(none)") << "the next read that works ends the message";
    EXPECT_EQ(shown().size(), 2u);
    // Once the status line is gone, the list moves back up to sit directly below the toolbar.
    EXPECT_EQ(list().geometry().top(), ctrl->toolBar()->geometry().bottom() + 1);
}

