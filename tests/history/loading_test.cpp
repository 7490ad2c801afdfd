// Both ways of giving the control its datapoints, and the table of its values, against a real process database.

#include "hisctrltest.h"

#include <QAbstractItemModel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

#include "database/databasecalls.h"
#include "history/output/tableview.h"
#include "procdb/database.h"
#include "procdb/history.h"
#include "procdb/plant.h"
#include "procdb/simulator.h"
#include "platform/widgets/gridwindow.h"
#include "support/damagedpage.h"

namespace {

// Each test gets a fresh demo plant whose simulator has back-filled the two hours up to now. The
// clock is set to the current local time, so the control's window covers the written samples.
class ProcdbLoadingTest : public HisCtrlTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        database = procdb::Database::create(dir.filePath("plant.db").toStdString());
        procdb::installPlant(*database, procdb::demoPlant());
        procdb::Simulator simulator(database, procdb::demoPlant());
        // The simulator starts two hours back and writes up to this second without waiting.
        const std::int64_t end = procdb::currentSecond();
        simulator.setLastSecond(end - 2 * 3600);
        simulator.advanceTo(end, false);
        clock = qDateTimeToDate(QDateTime::currentDateTime());
    }

    // The datapoint names the database lists for history 1, in its order.
    std::vector<std::string> namesOfHistory()
    {
        std::vector<std::string> names;
        // Datapoint indices start at 1. The count is read again on each pass through the loop.
        for (std::int16_t i = 1; i <= get(u"DatapointCount").lVal(); ++i)
            names.push_back(get(u"DatapointName", {Variant(i)}).toAnsiString());
        return names;
    }

    QTemporaryDir dir;
    ComPtr<procdb::Database> database;
};

}  // namespace

TEST_F(ProcdbLoadingTest, HistoryObjectGivesDatapointsAndValues)
{
    const ComPtr<IDispatch> history = database->history(Variant(std::int32_t{1}));
    put(u"History", Variant(history));
    const auto names = namesOfHistory();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(ctrl->m_displayedCount, static_cast<std::int32_t>(names.size()));
    EXPECT_GT(ctrl->m_sampleInterval, 0);
    for (int s = 0; s < ctrl->m_displayedCount; ++s) {
        // The times of series s are taken from data group 2 × s.
        const ChartDataGroup& times = ctrl->m_chart->data().group(2 * s);
        EXPECT_GT(times.size(), 100u) << "an hour of samples for series " << s;
        EXPECT_FALSE(times.isNull(times.size() - 1));
    }
    // The label is the datapoint's own text, or its name when that text is empty.
    EXPECT_EQ(get(u"DatapointLabel", {Variant(std::int16_t{1})}).toAnsiString(),
              ctrl->m_valueInfos[0]->text.empty() ? names[0] : ctrl->m_valueInfos[0]->text);
}

// A host sets colours before it activates the control, as a form's load
// does: the rebuild that follows reads the window again, so the control shows
// its values as soon as it is activated, not at its first update.
TEST_F(ProcdbLoadingTest, ARebuildBeforeTheWindowExistsReadsTheValuesAgain)
{
    put(u"History", Variant(database->history(Variant(std::int32_t{1}))));
    // Setting a colour before any window exists rebuilds the chart. The loop checks that the
    // rebuild read the samples again.
    put(u"DatapointColor", Variant(std::int32_t{0x0000FF}), {Variant(std::int16_t{1})});
    ASSERT_FALSE(ctrl->hasWindow());
    for (int s = 0; s < ctrl->m_displayedCount; ++s)
        EXPECT_GT(ctrl->m_chart->data().group(2 * s).size(), 100u) << "an hour of samples for series " << s;
}

TEST_F(ProcdbLoadingTest, DatabaseRecordGivesTheSameDatapointsColouredButNoValues)
{
    put(u"History", Variant(database->history(Variant(std::int32_t{1}))));
    const auto fromHistory = namesOfHistory();

    TableCursor record(*database, u"History");
    record.setFilter(u"[ObjectID]=1");
    record.open();
    ASSERT_FALSE(record.atEnd());
    // The record comes from the History table, filtered to object 1. It supplies the same
    // datapoint names and the stored colours, but no history object to read values from.
    put(u"History", Variant(record.table()));
    EXPECT_EQ(namesOfHistory(), fromHistory);
    EXPECT_EQ(get(u"History").pdispVal(), nullptr) << "a record gives no history object";
    EXPECT_EQ(get(u"DatapointColor", {Variant(std::int16_t{1})}), Variant(std::int32_t{0x000000FF}));
    EXPECT_EQ(get(u"DatapointColor", {Variant(std::int16_t{2})}), Variant(std::int32_t{0x00008000}));
    const ChartDataGroup& times = ctrl->m_chart->data().group(0);
    // Group 0 holds a single null time, so the chart has a series but no samples.
    ASSERT_EQ(times.size(), 1u);
    EXPECT_TRUE(times.isNull(0)) << "only the placeholder";
}

TEST_F(ProcdbLoadingTest, TableShowsAnalogAndDigitalValuesByTheirValueTypes)
{
    // "Utilities": five pumps and valves and the ambient temperature.
    put(u"History", Variant(database->history(Variant(u"Utilities"))));
    std::map<std::string, std::int32_t> types;
    for (const auto& info : ctrl->m_valueInfos) types[info->name] = info->valueType;
    EXPECT_EQ(types["TI701"], DPVT_REAL);
    EXPECT_EQ(types["P501"], DPVT_BOOL);

    QWidget host;
    host.resize(900, 500);
    ctrl->createWindow(&host, QRect(0, 0, 900, 450));
    put(u"DisplayAsTable", Variant(true));
    ASSERT_TRUE(ctrl->m_tableView && ctrl->m_tableView->window());
    // The reference form of dynamic_cast throws if the table window is not a GridWindow.
    const QAbstractItemModel& cells = *dynamic_cast<GridWindow&>(*ctrl->m_tableView->window()).model();
    ASSERT_EQ(cells.columnCount(), 6);
    ASSERT_GT(cells.rowCount(), 10) << "a sample a minute in the window";
    // Analog cells need a decimal point with digits after it, while digital cells must be exactly
    // "0" or "1".
    const QRegularExpression number("^-?[0-9]+\\.[0-9]+$");
    for (int c = 0; c < cells.columnCount(); ++c) {
        const bool digital = ctrl->ValueInfoOfSeries(c)->valueType == DPVT_BOOL;
        for (int r = 0; r < cells.rowCount(); ++r) {
            const QString text = cells.index(r, c).data().toString();
            if (digital) EXPECT_TRUE(text == "0" || text == "1") << c << ", " << r << ": " << text.toStdString();
            else EXPECT_TRUE(number.match(text).hasMatch()) << c << ", " << r << ": " << text.toStdString();
        }
    }
    // The window is destroyed while its host widget still exists.
    ctrl->destroyWindow();
}

TEST_F(ProcdbLoadingTest, ADamagedPageOfTheHistoryIsShownInThePlotAndRenderFailsWithTheDatabasesMessage)
{
    const std::string path = dir.filePath("plant.db").toStdString();
    // The database is released first so that the file is closed before its HistoryValue root page
    // is damaged.
    database = nullptr;
    damageRootPage(path, "HistoryValue");
    database = procdb::Database::open(path);
    put(u"History", Variant(database->history(Variant(std::int32_t{1}))));
    // The datapoints are read from a table other than the damaged one, so loading succeeds.
    ASSERT_GT(ctrl->m_displayedCount, 0) << "the datapoints are read as before";
    try {
        renderImage(800, 450);
        ADD_FAILURE() << "Render reported success";
    } catch (const AutomationException& e) {
        EXPECT_EQ(e.description(), "database disk image is malformed");
    }
    // The plot shows the database's message behind a German prefix, the same message that Render
    // raised.
    EXPECT_EQ(ctrl->m_plotMessage->text(), "Das Zeitfenster konnte nicht gelesen werden: database disk image is malformed");
}
