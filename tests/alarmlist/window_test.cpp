// The alarm list's window: its child windows, column widths, symbols,
// clicks, command states and the date picker, against a real process database.

#include "alarmlistwindowtest.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <functional>
#include <optional>

#include "alarmlist/alarmdetaildlg.h"
#include "alarmlist/alarmlistids.h"
#include "alarmlist/columnwidths.h"
#include "platform/automation/bstr.h"
#include "platform/framework/dialogids.h"
#include "platform/framework/dialogtemplate.h"
#include "platform/framework/messagebox.h"
#include "platform/resources/resourcehandle.h"
#include "platform/widgets/imagelist.h"
#include "procdb/plant.h"
#include "procdb/simulator.h"
#include "procdb/sqlitestorage.h"
#include "platform/automation/callbacksink.h"
#include "support/modaldialog.h"
#include "support/scopeduserlocale.h"

namespace {

// Sends a left-button event of the given type to the middle of a row of the list.
void mouseOnRow(CFilterListCtrl& list, int row, QEvent::Type type)
{
    const QPoint point = list.visualRect(list.model()->index(row, 1)).center();
    QMouseEvent event(type, point, list.viewport()->mapToGlobal(point), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &event);
}

}  // namespace

TEST_F(AlarmListWindowTest, TheWindowHoldsTheListTheToolbarAndTheDatePicker)
{
    create();
    EXPECT_EQ(model().columnCount(), 3);
    EXPECT_EQ(model().headerData(0, Qt::Horizontal).toString(), "Zeit");
    EXPECT_EQ(model().headerData(1, Qt::Horizontal).toString(), "Zustand");
    EXPECT_EQ(model().headerData(2, Qt::Horizontal).toString(), "Text");

    ToolBar* toolBar = ctrl->toolBar();
    ASSERT_TRUE(toolBar);
    EXPECT_EQ(toolBar->commands(), (std::vector<unsigned>{38210, 38211, 38212, 38213, 38214, 38216, 38217, 38215}));
    EXPECT_EQ(toolBar->action(38216)->text().toStdString(), "Zeigt Details zum markierten Alarm an; Quittiert den Alarm");
    EXPECT_EQ(toolBar->geometry(), QRect(0, 0, 600, 28));
    EXPECT_EQ(list().geometry(), QRect(0, 28, 600, 272));
    QDateEdit* picker = ctrl->datePicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->geometry().right(), 600 - 2 - 1) << "at the toolbar's right end";
    EXPECT_EQ(picker->geometry().top(), 2);
    EXPECT_EQ(picker->date(), QDate(2026, 12, 12)) << "now less MaximumAge, rounded down to the day";

    put(u"ToolBarVisible", Variant(false));
    EXPECT_FALSE(ctrl->toolBar());
    EXPECT_EQ(list().geometry(), QRect(0, 0, 600, 300)) << "the list takes the whole control";
    put(u"ToolBarVisible", Variant(true));
    ASSERT_TRUE(ctrl->toolBar());
    EXPECT_FALSE(ctrl->toolBar()->action(38213)->isEnabled()) << "disabled until the next update";
    ctrl->Refresh();
    EXPECT_TRUE(ctrl->toolBar()->action(38213)->isEnabled());
}

TEST(AlarmListColumnWidths, StartFromTheProfileAndFitTheWidth)
{
    struct Start {
        const char* stored;
        ColumnWidths expected;
    };
    const int w = 100;
    const Start starts[] = {
        {"", {w, w, 3 * w}},
        {"250", {w, w, 3 * w}},  // one number: the missing ones are 0
        {"250,120,40", {w, 120, 3 * w}},
        {"0,99,100", {w, w, 100}},
        {"x,150,-3", {w, 150, 3 * w}},
    };
    for (const Start& s : starts) EXPECT_EQ(InitialColumnWidths(s.stored, w), s.expected) << s.stored;

    struct Fit {
        ColumnWidths widths;
        int avail;
        std::optional<ColumnWidths> expected;
    };
    const Fit fits[] = {
        {{100, 100, 300}, 200, std::nullopt},  // not wider than 2 w: the widths stay
        {{50, 100, 300}, 600, ColumnWidths{50, 137, 412}},  // the rest shared, rounded down
        {{150, 100, 200}, 601, ColumnWidths{150, 150, 300}},
        {{49, 100, 300}, 500, ColumnWidths{100, 100, 300}},  // below w / 2: w
        {{151, 30, 60}, 500, ColumnWidths{100, 100, 300}},   // columns 1 and 2 narrower than w together
    };
    for (const Fit& f : fits) EXPECT_EQ(FitColumnWidths(f.widths, f.avail, w), f.expected) << f.avail;
}

TEST_F(AlarmListWindowTest, ColumnWidthsComeFromTheProfileAndAreSavedWithTheWindow)
{
    // A narrow window leaves the widths as the profile gives them.
    app.profile().writeString("AlarmList", "ColumnWidths", "300,90");
    create(120, 200);
    const int w = list().cellWidth(0, "13.12.2026 10:30:00");  // a time in the time format, its digits all as wide
    EXPECT_EQ(list().columnWidth(0), w);
    EXPECT_EQ(list().columnWidth(1), std::max(90, w));
    EXPECT_EQ(list().columnWidth(2), 3 * w);
    list().setColumnWidth(2, 333);
    ctrl->destroyWindow();
    EXPECT_EQ(app.profile().getString("AlarmList", "ColumnWidths", ""),
              std::to_string(w) + "," + std::to_string(std::max(90, w)) + ",333");
}

TEST_F(AlarmListWindowTest, TheTimeColumnFitsTheWidestTimeWithItsSymbol)
{
    // At 9:05 the present time has a one-digit hour; yesterday's 12:42:30 has two.
    clock = makeDate(2026, 12, 13, 9, 5, 0);
    addEvent(1222.5, 1, 1, u'A');  // 12.12.2026 12:42:30
    addEvent(3, 2, -1, u'A');
    for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8"}) {
        for (const bool symbols : {false, true}) {
            const ScopedUserLocale user(locale);
            makeControl();
            ctrl->SetTimeFormat("");  // the locale's date and time
            if (symbols) ctrl->SetSymbol(2, 3);
            ctrl->createWindow(nullptr, QRect(0, 0, 600, 300));
            put(u"Database", Variant(database.as<IDispatch>()));
            ASSERT_EQ(model().rowCount(), 2);
            const QAbstractItemView& view = list();
            EXPECT_LE(view.sizeHintForColumn(0), list().columnWidth(0))
                << locale << (symbols ? " with" : " without") << " symbols: " << cell(1, 0);
            EXPECT_NEAR(list().columnWidth(0) + list().columnWidth(1) + list().columnWidth(2),
                        600 - QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent), 1)
                << "the other columns share the rest";
            ctrl->destroyWindow();
        }
    }
}

TEST_F(AlarmListWindowTest, SymbolsAppearOnceATypeHasOne)
{
    addEvent(30, 1, 1, u'A');   // type 2, upper alarm
    addEvent(20, 2, -1, u'A');  // type 3
    create();
    EXPECT_FALSE(list().hasSmallImages());
    EXPECT_FALSE(model().index(0, 0).data(Qt::DecorationRole).isValid()) << "no image list, no image";

    put(u"Symbol", Variant(std::int16_t{3}), {Variant(std::int16_t{2})});
    ASSERT_TRUE(list().hasSmallImages());
    const ImageList symbols(tarox::loadBitmap(6607), 16);
    ASSERT_EQ(symbols.count(), 8);
    const QImage upper = model().index(1, 0).data(Qt::DecorationRole).value<QPixmap>().toImage();
    const QImage lower = model().index(0, 0).data(Qt::DecorationRole).value<QPixmap>().toImage();
    EXPECT_EQ(upper, symbols.image(3).toImage()) << "the red upward triangle";
    EXPECT_EQ(lower, symbols.image(0).toImage()) << "the blank image";
    EXPECT_EQ(QColor(upper.pixel(8, 12)).red(), 0xE0);
    EXPECT_EQ(qAlpha(upper.pixel(0, 0)), 0) << "magenta is transparent";
    EXPECT_EQ(qAlpha(lower.pixel(8, 8)), 0);
}

TEST_F(AlarmListWindowTest, ItemsAreDrawnInTheirTypesColourAndTimeFormat)
{
    addEvent(30, 1, 1, u'A');
    addEvent(20, 1, 0, u'N');
    create();
    put(u"AlarmStateFilter", Variant(std::int16_t{0}));
    EXPECT_EQ(cell(0, 0), "13.12.2026 10:10:00");
    EXPECT_EQ(cell(0, 1), "Gegangen");
    EXPECT_EQ(cell(0, 2), "Kessel ERR");
    EXPECT_EQ(model().index(0, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0x7F, 0));
    EXPECT_EQ(model().index(1, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(0x7F, 0, 0));
    put(u"TextColor", Variant(std::int32_t{0xFF0000}), {Variant(std::int16_t{1})});
    EXPECT_EQ(model().index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0xFF));
}

// A new time format or text colour shows on the screen at once, without
// another action: the list draws its items again (it asks for their texts
// and colours only when it draws), and the time column takes the width the
// new format's widest time needs.
TEST_F(AlarmListWindowTest, ANewTimeFormatOrTextColourIsDrawnAtOnce)
{
    addEvent(30, 1, 1, u'A');
    create();
    QWidget& window = *ctrl->window();
    window.show();
    // The window as the screen shows it once the events waiting now are handled.
    const auto onScreen = [&] {
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        return window.screen()->grabWindow(window.winId()).toImage();
    };
    const auto row = [&](const QImage& shot) {
        const QRect cells = list().visualRect(model().index(0, 0)).united(list().visualRect(model().index(0, 2)));
        return shot.copy(cells.translated(list().viewport()->mapTo(&window, QPoint())));
    };
    const QImage before = row(onScreen());

    put(u"TimeFormat", Variant(u"yyyy-mm-dd hh:nn:ss"));
    ASSERT_EQ(cell(0, 0), "2026-12-13 10:00:00");
    const QImage newFormat = row(onScreen());
    EXPECT_NE(newFormat, before) << "the time is drawn in the new format";
    const QAbstractItemView& view = list();
    EXPECT_LE(view.sizeHintForColumn(0), list().columnWidth(0)) << "the new format's time fits";

    put(u"TextColor", Variant(std::int32_t{0xFF0000}), {Variant(std::int16_t{2})});
    const QImage blue = row(onScreen());
    int bluePixels = 0;  // where blue stands out, as in the smoothed edges of a blue text
    for (int y = 0; y < blue.height(); ++y) {
        for (int x = 0; x < blue.width(); ++x) {
            const QColor c(blue.pixel(x, y));
            bluePixels += c.blue() - std::max(c.red(), c.green()) > 100;
        }
    }
    EXPECT_GT(bluePixels, 20) << "the row is drawn in the type's new colour";
}

TEST_F(AlarmListWindowTest, ClicksFireEventsAndADoubleClickOpensTheDetailsUnlessTheHostSaysNo)
{
    addEvent(20, 3, 1, u'A');
    create();
    std::vector<DISPID> fired;
    bool doDefault = true;
    auto sink = makeComObject<CallbackSink>(alarmlistids::DIID_DTaroxAlarmListEvents, [&](DISPID id, DISPPARAMS& p) {
        fired.push_back(id);
        if (id == -601) *p.rgvarg[0].pvarVal() = Variant(doDefault);
    });
    ComPtr<IConnectionPoint> point;
    ctrl->FindConnectionPoint(alarmlistids::DIID_DTaroxAlarmListEvents, point.put());
    std::uint32_t cookie = 0;
    point->Advise(sink.get(), &cookie);
    // The datapoint name the details dialog shows when action opens it; empty when none opens.
    const auto detailsOpenedBy = [](const std::function<void()>& action) {
        std::string name;
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                name = qobject_cast<QLabel*>(dialogItem(*dialog, CAlarmDetailDlg::IDC_NAME))->text().toStdString();
                dialog->reject();
            }
        });
        action();
        QCoreApplication::processEvents();
        return name;
    };

    EXPECT_FALSE(ctrl->toolBar()->action(38216)->isEnabled()) << "no selection";
    mouseOnRow(list(), 0, QEvent::MouseButtonPress);
    mouseOnRow(list(), 0, QEvent::MouseButtonRelease);
    EXPECT_EQ(fired, std::vector<DISPID>{-600});
    EXPECT_EQ(get(u"SelectedAlarmEventID").bstrVal().empty(), false);
    EXPECT_TRUE(ctrl->toolBar()->action(38216)->isEnabled()) << "a selection enables the details";

    fired.clear();
    doDefault = false;
    const auto doubleClick = [&] { mouseOnRow(list(), 0, QEvent::MouseButtonDblClick); };
    EXPECT_EQ(detailsOpenedBy(doubleClick), "") << "DoDefault FALSE: no dialog";
    EXPECT_EQ(fired, std::vector<DISPID>{-601});
    doDefault = true;
    EXPECT_EQ(detailsOpenedBy(doubleClick), "DP3");

    list().clearSelection();
    EXPECT_EQ(detailsOpenedBy([&] { ctrl->OnCommand(CTaroxAlarmListCtrl::ID_DETAILS); }), "")
        << "nothing without a selection";
    point->Unadvise(cookie);
}

TEST_F(AlarmListWindowTest, PickingADaySetsMaximumAgeAndReloadsFromItsMidnight)
{
    const auto yesterday = addEvent(12 * 60, 1, 1, u'A');  // 12 December, 22:30
    const auto today = addEvent(60, 2, 1, u'A');           // 13 December, 09:30
    create();
    EXPECT_EQ(shown(), (std::vector<std::u16string>{today, yesterday}));
    ctrl->setModifiedFlag(false);
    ctrl->datePicker()->setDate(QDate(2026, 12, 13));
    EXPECT_EQ(get(u"MaximumAge"), Variant::fromDate(0.0));
    EXPECT_FALSE(ctrl->isModified()) << "set directly";
    QApplication::processEvents();  // the posted refresh
    EXPECT_EQ(shown(), std::vector<std::u16string>{today});

    ctrl->datePicker()->setDate(QDate(2026, 12, 10));
    EXPECT_EQ(get(u"MaximumAge"), Variant::fromDate(3.0));
    QApplication::processEvents();
    EXPECT_EQ(shown().size(), 2u);
}

// The control on the demo plant's database with its last six hours simulated, on the real clock.
class AlarmListOnDemoPlant : public AlarmListWindowTest {
protected:
    AlarmListOnDemoPlant()
    {
        create(600, 300, false);
        ctrl->setClock(nullptr);
        procdb::installPlant(*demo, procdb::demoPlant());
        simulator.emplace(demo, procdb::demoPlant());
        const std::int64_t end = procdb::currentSecond();
        simulator->setLastSecond(end - 6 * 3600);
        simulator->advanceTo(end, false);
    }

    ComPtr<procdb::Database> demo = procdb::Database::create(dir.filePath("demo.db").toStdString());
    std::optional<procdb::Simulator> simulator;
};

TEST_F(AlarmListOnDemoPlant, TheDemoPlantsAlarmsAreListed)
{
    put(u"AlarmStateFilter", Variant(std::int16_t{0}));
    put(u"Database", Variant(demo.as<IDispatch>()));
    ASSERT_GT(model().rowCount(), 0);
    EXPECT_EQ(static_cast<std::size_t>(model().rowCount()), ctrl->m_events.size());
    for (int row = 0; row < std::min(model().rowCount(), 20); ++row) {
        EXPECT_FALSE(cell(row, 0).empty());
        EXPECT_FALSE(cell(row, 1).empty());
        EXPECT_FALSE(cell(row, 2).empty());
    }
}

// An operator on the live demo plant, with the list on the database object
// the simulator writes to (as taroxhost run has it): a double click on an
// unacknowledged alarm opens the details, the alarm is acknowledged there
// with a comment, and the acknowledgement appears in the list by itself.
TEST_F(AlarmListOnDemoPlant, AnAlarmAcknowledgedInTheDetailsOnTheLiveDemoPlantArrivesInTheList)
{
    // An alarm that came just now and nobody acknowledged yet (the six simulated hours may leave none).
    const std::int32_t raised = procdb::demoPlant().points.front().definition.id;
    procdb::sqliteOf(demo->storage()).with([&](procdb::Connection& c) {
        procdb::insertAlarmEvent(c, {EVENT_AlarmValueChange, currentInstant(), raised, 1,
                                     u'A', "", ""});
        procdb::setAlarm(c, raised, 1, u'A');
    });
    simulator->start([](const std::string&) {});
    put(u"Database", Variant(demo.as<IDispatch>()));
    std::vector<std::string> messages;  // errors the dialog reports
    const MessageBoxHandler previous = setMessageBoxHandler([&](const std::string& text, unsigned) {
        messages.push_back(text);
        return IDOK;
    });

    const auto& items = ctrl->listItems()->items();
    const auto unacknowledged = std::find_if(items.begin(), items.end(), [&](const AlarmListEvent& e) {
        return ctrl->m_events.newestStateOf(e.datapointId) == kStateActive;
    });
    ASSERT_NE(unacknowledged, items.end()) << "the alarm raised above";
    const std::int32_t datapoint = unacknowledged->datapointId;
    const int row = static_cast<int>(unacknowledged - items.begin());
    list().selectRow(row);

    runModal(
        [&] {
            mouseOnRow(list(), row, QEvent::MouseButtonDblClick);
            return 0;
        },
        [&](QDialog& dialog) {
            auto* comment = qobject_cast<QPlainTextEdit*>(dialogItem(dialog, CAlarmDetailDlg::IDC_COMMENT));
            ASSERT_TRUE(comment && comment->isEnabled());
            comment->setFocus();
            comment->insertPlainText("Ventil geprüft");
            qobject_cast<QPushButton*>(dialogItem(dialog, CAlarmDetailDlg::IDC_ACKNOWLEDGE))->click();
            EXPECT_FALSE(comment->isEnabled()) << "acknowledged";
            dialog.reject();
        });
    setMessageBoxHandler(previous);
    ASSERT_EQ(messages, std::vector<std::string>{}) << "the acknowledgement failed";

    // The database announces the new state; the list reads the acknowledgement shortly after.
    const auto acknowledgement = [&]() -> const AlarmListEvent* {
        for (const AlarmListEvent& e : ctrl->listItems()->items())
            if (e.datapointId == datapoint && e.kind == EVENT_Acknowledgement) return &e;
        return nullptr;
    };
    QElapsedTimer waited;
    waited.start();
    while (!acknowledgement() && waited.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    simulator->stop();
    ASSERT_TRUE(acknowledgement()) << "the list shows the acknowledgement within 5 s";
    EXPECT_EQ(toAnsi(acknowledgement()->eventText.view()), "Quittiert " + demo->userName() + ": Ventil geprüft");
}

// Two stations on one plant: the list of one station (its own database object
// on the file) shows an alarm that the other one's object committed, well
// before its ten-second read, because its database object hears the commit.
TEST_F(AlarmListOnDemoPlant, AnAlarmCommittedThroughAnotherDatabaseObjectArrivesInTheList)
{
    auto station = procdb::Database::open(dir.filePath("demo.db").toStdString());
    put(u"Database", Variant(station.as<IDispatch>()));
    const std::int32_t raised = procdb::demoPlant().points.front().definition.id;
    const auto listed = [&] {
        for (const AlarmListEvent& e : ctrl->listItems()->items())
            if (e.datapointId == raised && e.alarmValue == 1 && e.alarmState == u'A') return true;
        return false;
    };
    ASSERT_FALSE(listed());
    procdb::SimulationBatch alarm;
    alarm.alarms.push_back({EVENT_AlarmValueChange, currentInstant(), raised, 1, u'A', "", ""});
    alarm.changes = {{PROP_AlarmValue, raised}, {PROP_AlarmState, raised}};
    demo->storage().writeSimulation(alarm, demo->nextBatch());
    QElapsedTimer waited;
    waited.start();
    while (!listed() && waited.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(listed()) << "the list shows the other station's alarm within 5 s, not at its 10-second read";
}
