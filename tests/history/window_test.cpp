// The control's window: toolbar states in both views and modes, the context
// menu only in user mode with a history object, the value tooltip's text and
// when it goes,
// the table shown after creation when DisplayAsTable was set before and kept
// on by Render without a window, and
// the settings command applying what the dialog confirmed.

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>

#include "history/hisctrltest.h"
#include "history/output/tableview.h"
#include "history/scopedgermannumbers.h"
#include "platform/framework/messagebox.h"
#include "platform/framework/printersetup.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/targets.h"
#include "platform/widgets/popupmenu.h"
#include "support/memoryhistory.h"
#include "support/scopeduserlocale.h"

namespace {

// Adds a visible host widget and a MemoryHistory to the control fixture. Tests create the
// control's window inside the host when they need real widgets.
class WindowTest : public HisCtrlTest {
protected:
    // settingsDialog() is a static hook shared by every control. It is cleared here so one test's
    // dialog does not answer for the next test.
    ~WindowTest() override
    {
        if (ctrl->hasWindow()) ctrl->destroyWindow();
        CTaroxHisCtrl::settingsDialog() = nullptr;
    }
    // Adds one datapoint with one sample 15 minutes (1/96 day) before the clock, then assigns the
    // source, which triggers the first read.
    void assignHistory()
    {
        history->addDatapoint(1, u"TI101", u"");
        history->addSample(clock - 1.0 / 96, {Variant(3.14159)});
        put(u"History", Variant(static_cast<IDispatch*>(history.get())));
    }
    // The host is shown first so that the 600×400 control window inside it can become visible.
    void create()
    {
        host.resize(700, 500);
        host.show();
        ctrl->createWindow(&host, QRect(0, 0, 600, 400));
        ctrl->window()->show();
    }
    // Looks up the toolbar action by its command id.
    bool enabled(unsigned id) const { return ctrl->m_toolBar->action(id)->isEnabled(); }
    bool checked(unsigned id) const { return ctrl->m_toolBar->action(id)->isChecked(); }

    QWidget host;
    ComPtr<MemoryHistory> history = makeComObject<MemoryHistory>();
};

// The toolbar's enabled and checked states follow whether a history object is assigned, the view
// (chart or table) and the mode (live or historic).
TEST_F(WindowTest, ToolbarFollowsHistoryViewAndMode)
{
    create();
    ASSERT_TRUE(ctrl->m_toolBar);
    EXPECT_EQ(ctrl->m_toolBar->commands(),
              (std::vector<unsigned>{38202, 38204, 38203, 38208, 38209, 38205, 38206, 38207, 38201}));
    // A 28-pixel toolbar across the full width of the 400-pixel window sits at y = 372.
    EXPECT_EQ(ctrl->m_toolBar->geometry(), QRect(0, 400 - 28, 600, 28)) << "along the bottom edge";
    EXPECT_FALSE(enabled(38202)) << "no history object";
    EXPECT_TRUE(enabled(38208));
    EXPECT_TRUE(checked(38208));

    assignHistory();
    // Once a source is assigned, every command from 38201 to 38207 is enabled.
    for (unsigned id : {38201u, 38202u, 38203u, 38204u, 38205u, 38206u, 38207u}) EXPECT_TRUE(enabled(id)) << id;
    EXPECT_TRUE(checked(38205)) << "live";

    ctrl->OnCommand(CTaroxHisCtrl::ID_TABLE_VIEW);
    EXPECT_TRUE(ctrl->m_displayAsTable);
    ASSERT_TRUE(ctrl->m_tableView && ctrl->m_tableView->window());
    // The table fills the area above the toolbar, 400 − 28 = 372 pixels high.
    EXPECT_EQ(ctrl->m_tableView->window()->size(), QSize(600, 400 - 28));
    EXPECT_FALSE(enabled(38206)) << "no zoom in the table";
    EXPECT_FALSE(enabled(38207));
    EXPECT_TRUE(checked(38209));
    EXPECT_FALSE(checked(38208));

    ctrl->OnCommand(CTaroxHisCtrl::ID_LIVE);
    EXPECT_FALSE(checked(38205)) << "historic";
    ctrl->OnCommand(CTaroxHisCtrl::ID_CHART_VIEW);
    EXPECT_FALSE(ctrl->m_tableView);
    EXPECT_TRUE(enabled(38206));
    EXPECT_FALSE(checked(38209));
}

// ShowToolbar is read at creation, so turning it off beforehand means no toolbar is built.
TEST_F(WindowTest, NoToolbarWhenHiddenAtCreation)
{
    put(u"ShowToolbar", Variant(false));
    create();
    EXPECT_FALSE(ctrl->m_toolBar);
}

TEST_F(WindowTest, ContextMenuOnlyInUserModeWithAHistory)
{
    int shown = 0;
    // The handler stands in for showing the menu. It counts calls, expects two entries and returns
    // 0 so that no command runs.
    const auto previous = setPopupMenuHandler([&](const tarox::MenuItem& popup, QPoint) {
        ++shown;
        EXPECT_EQ(popup.popup.size(), 2u);
        return 0u;
    });
    create();
    auto rightClick = [&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), QPoint(110, 110));
        QApplication::sendEvent(ctrl->window(), &event);
    };
    // Three right clicks: one without a source, one in design mode and one in user mode with a
    // source. Only the last one opens the menu.
    rightClick();
    EXPECT_EQ(shown, 0) << "no history object";
    assignHistory();
    ctrl->setAmbientUserMode(false);
    rightClick();
    EXPECT_EQ(shown, 0) << "design mode";
    ctrl->setAmbientUserMode(true);
    rightClick();
    EXPECT_EQ(shown, 1);
    // The previous handler is restored so later tests see the normal popup behaviour.
    setPopupMenuHandler(previous);
}

TEST_F(WindowTest, ValueTipShowsTimeInTheAxisFormatAndTwoDecimals)
{
    assignHistory();
    // The tip formats its time with the time axis's label format, here %H:%M.
    ctrl->m_timeAxis->setLabelFormat("%H:%M");
    auto& times = ctrl->m_chart->data().group(0);
    auto& values = ctrl->m_chart->data().group(1);
    // The point is appended directly to the first series' groups, so the tip reads the last index
    // of series 0.
    times.append(makeDate(2026, 12, 13, 10, 15, 0), false);
    values.append(3.14159, false);
    EXPECT_EQ(ctrl->ValueTipText({0, times.size() - 1}), " (10:15, 3.14) ");

    // Under a German locale the number keeps the decimal point of the axis labels.
    const ScopedUserLocale german("de_DE.UTF-8");
    const ScopedGermanNumbers germanNumbers;
    // Without a German numeric locale, the second check would prove nothing.
    ASSERT_TRUE(ScopedGermanNumbers::active()) << "no German numeric locale on this machine";
    EXPECT_EQ(ctrl->ValueTipText({0, times.size() - 1}), " (10:15, 3.14) ");
}

TEST_F(WindowTest, ValueTipGoesWhenTheWindowOrViewChangesOrTheMouseIsGone)
{
    assignHistory();
    create();
    // The chart is laid out by a paint.
    QImage image = makeImage(600, 400, 96);
    DeviceContext dc(image);
    const RECT bounds{0, 0, 600, 400};
    ctrl->OnDraw(dc, bounds, bounds);
    const QPoint inPlot(300, 150);
    ASSERT_TRUE(ctrl->m_chart->plotAt({inPlot.x(), inPlot.y()}));
    const auto showTip = [&] {
        QMouseEvent move(QEvent::MouseMove, QPointF(inPlot), ctrl->window()->mapToGlobal(QPointF(inPlot)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(ctrl->window(), &move);
        // The tip is shown directly for point 0 of series 0 after the mouse has moved into the
        // plot.
        ctrl->ShowValueTip({0, 0});
        // Resetting the last point makes the next move count as a new position, even at the same
        // coordinates.
        ctrl->m_lastMousePoint = {-1, -1};  // the next move is to a new point
        return ctrl->m_valueTip && ctrl->m_valueTip->isVisible();
    };
    const auto send = [&](QEvent::Type type) {
        QEvent event(type);
        QApplication::sendEvent(ctrl->window(), &event);
    };
    struct Change {
        const char* what;
        std::function<void()> act;
    };
    const Change changes[] = {
        {"page back", [&] { ctrl->OnCommand(CTaroxHisCtrl::ID_PAGE_BACK); }},
        {"zoom in", [&] { ctrl->OnCommand(CTaroxHisCtrl::ID_ZOOM_IN); }},
        {"live again", [&] { ctrl->OnCommand(CTaroxHisCtrl::ID_LIVE); }},
        {"the live window moves on", [&] {
             clock += 1.0 / 24;
             history->addSample(clock, {Variant(2.5)});
             ctrl->FetchValues();
         }},
        {"table view", [&] { ctrl->OnCommand(CTaroxHisCtrl::ID_TABLE_VIEW); }},
        {"the mouse leaves", [&] { send(QEvent::Leave); }},
        {"the window loses activation", [&] { send(QEvent::WindowDeactivate); }},
        {"the control is hidden", [&] { ctrl->window()->hide(); }},
    };
    // Each change starts from the chart view, a visible window and a visible tip, so each one is
    // tested on its own.
    for (const Change& c : changes) {
        ctrl->OnCommand(CTaroxHisCtrl::ID_CHART_VIEW);
        ctrl->window()->show();
        ASSERT_TRUE(showTip()) << c.what;
        c.act();
        EXPECT_FALSE(ctrl->m_valueTip->isVisible()) << c.what;
    }
}

TEST_F(WindowTest, TableSetBeforeTheWindowAppearsOnceItIsCreated)
{
    assignHistory();
    // Without a window the property is only stored. No table view exists yet.
    put(u"DisplayAsTable", Variant(true));
    EXPECT_FALSE(ctrl->m_tableView) << "no window, no table";
    create();
    EXPECT_FALSE(ctrl->m_displayAsTable) << "creation turns the table off first";
    // The table is turned back on by a queued step, so it appears only after events are processed.
    QApplication::processEvents();
    EXPECT_TRUE(ctrl->m_displayAsTable);
    ASSERT_TRUE(ctrl->m_tableView && ctrl->m_tableView->window());
    EXPECT_TRUE(ctrl->m_tableView->window()->isVisibleTo(ctrl->window()));
}

TEST_F(WindowTest, RenderWithoutAWindowDrawsTheTableAndKeepsItOn)
{
    assignHistory();
    // The curve colour 0x0000FF is counted in the image as pure red, so any red pixel would mean a
    // curve was drawn.
    put(u"DatapointColor", Variant(std::int32_t{0x0000FF}), {Variant(std::int16_t{1})});
    put(u"DisplayAsTable", Variant(true));
    ctrl->setModifiedFlag(false);
    // renderImage draws without a window. The table must still be drawn, while DisplayAsTable
    // stays true and the modified flag stays clear.
    const QImage image = renderImage(600, 400);
    QApplication::processEvents();
    EXPECT_TRUE(get(u"DisplayAsTable").boolVal());
    EXPECT_FALSE(ctrl->isModified()) << "rendering changes no property";
    int red = 0, ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            red += (image.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
            ink += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        }
    }
    EXPECT_EQ(red, 0) << "no curve: the table is drawn";
    // More than 500 non-white pixels show that the table was actually drawn.
    EXPECT_GT(ink, 500);

    create();
    QApplication::processEvents();
    // Once a real window exists, the stored setting shows the table as a widget.
    ASSERT_TRUE(ctrl->m_tableView && ctrl->m_tableView->window()) << "a real window shows the table";
}

TEST_F(WindowTest, CalendarChoiceStartsTheWindowOnThatDay)
{
    assignHistory();
    create();
    // The calendar opens on the day of the window's end and offers no day after the clock's date.
    ctrl->OnCommand(CTaroxHisCtrl::ID_TIME_SECTION);
    ASSERT_TRUE(ctrl->m_calendar);
    EXPECT_EQ(ctrl->m_calendar->selectedDate(), QDate(2026, 12, 13)) << "the day of the window's end";
    EXPECT_EQ(ctrl->m_calendar->latestDate(), QDate(2026, 12, 13)) << "no day after today";
    // Choosing a day after the clock's date does nothing. The calendar stays open and the control
    // stays live.
    ctrl->m_calendar->choose(QDate(2026, 12, 14));
    QApplication::processEvents();
    ASSERT_TRUE(ctrl->m_calendar) << "tomorrow cannot be chosen";
    EXPECT_TRUE(ctrl->m_online);
    // A second request while the calendar is open keeps that one calendar.
    ctrl->OnCommand(CTaroxHisCtrl::ID_TIME_SECTION);  // one calendar at a time
    ctrl->m_calendar->choose(QDate(2026, 12, 1));
    QApplication::processEvents();
    EXPECT_FALSE(ctrl->m_calendar);
    EXPECT_FALSE(ctrl->m_online);
    // A valid choice closes the calendar, switches to historic mode and starts the window at
    // midnight of that day.
    EXPECT_NEAR(ctrl->m_endTime.value - ctrl->m_timeRange.value, makeDate(2026, 12, 1, 0, 0, 0), 1e-9);

    // Closed without a choice: the window stays.
    const double end = ctrl->m_endTime.value;
    ctrl->OnCommand(CTaroxHisCtrl::ID_TIME_SECTION);
    ASSERT_TRUE(ctrl->m_calendar);
    // Hiding the calendar without a choice closes it and leaves the window's end unchanged.
    ctrl->m_calendar->hide();
    QApplication::processEvents();
    EXPECT_FALSE(ctrl->m_calendar);
    EXPECT_EQ(ctrl->m_endTime.value, end);
}

TEST_F(WindowTest, ConfirmedSettingsApplyViewModeAndInterval)
{
    assignHistory();
    create();
    // ID_LIVE switches the control from live to historic here, so the dialog is offered historic
    // values.
    ctrl->OnCommand(CTaroxHisCtrl::ID_LIVE);  // historic
    CTaroxHisCtrl::SettingsValues shown;
    // The hook records what the dialog is given, then confirms live mode, a 5-unit refresh
    // interval and the table view.
    CTaroxHisCtrl::settingsDialog() = [&](CTaroxHisCtrl::SettingsValues& v) {
        shown = v;
        v.online = true;
        v.refreshInterval = 5;
        v.table = true;
        return true;
    };
    ctrl->OnCommand(CTaroxHisCtrl::ID_SETTINGS);
    EXPECT_FALSE(shown.online);
    EXPECT_EQ(shown.refreshInterval, 10u);
    // The dialog's from..to span equals the control's current range.
    EXPECT_NEAR(shown.to.value - shown.from.value, ctrl->m_timeRange.value, 1e-9);
    EXPECT_TRUE(ctrl->m_online);
    EXPECT_EQ(ctrl->m_updateInterval, 5);
    EXPECT_TRUE(ctrl->m_displayAsTable);
    // Going live through the dialog also starts the update timer.
    EXPECT_TRUE(ctrl->timerRunning(CTaroxHisCtrl::TIMER_UPDATE));

    // A dialog left without a change applies nothing.
    CTaroxHisCtrl::settingsDialog() = [](CTaroxHisCtrl::SettingsValues& v) {
        // A dialog that returns false applies nothing, not even the interval it changed.
        v.refreshInterval = 99;
        return false;
    };
    ctrl->OnCommand(CTaroxHisCtrl::ID_SETTINGS);
    EXPECT_EQ(ctrl->m_updateInterval, 5);
}

}  // namespace

namespace {

class PrintTest : public WindowTest {
protected:
    // Print output is returned from the file to its normal target so later tests don't write into
    // this test's folder.
    ~PrintTest() override { setPrintToFile(std::nullopt); }
    // Counts page objects in the PDF. The trailing newline keeps "/Type /Pages" from matching.
    // Returns −1 if the file cannot be opened.
    int pagesOf(const QString& path)
    {
        QFile pdf(path);
        return pdf.open(QIODevice::ReadOnly) ? int(pdf.readAll().count("/Type /Page\n")) : -1;
    }
    QTemporaryDir dir;
};

TEST_F(PrintTest, ChartOnOnePageTableOverSeveral)
{
    const QString chart = dir.filePath("chart.pdf");
    setPrintToFile(chart);
    // With no source there is nothing to print, so no file is written.
    ctrl->Print();
    EXPECT_FALSE(QFile::exists(chart)) << "nothing to print without a history object";

    // These 400 samples, one second apart from an hour before the clock, plus assignHistory's
    // sample, make more than 400 rows.
    for (int k = 0; k < 400; ++k) history->addSample(clock - 1.0 / 24 + k / 86400.0, {Variant(double(k))});
    assignHistory();
    create();
    ctrl->Print();
    EXPECT_EQ(pagesOf(chart), 1);
    // The host is disabled while the job runs and must be enabled again afterwards.
    EXPECT_TRUE(host.isEnabled()) << "the host is enabled again after the job";

    ctrl->OnCommand(CTaroxHisCtrl::ID_TABLE_VIEW);
    ASSERT_GT(ctrl->m_chart->data().group(0).size(), 400u);
    const QString table = dir.filePath("table.pdf");
    setPrintToFile(table);
    // In table view, a print splits more than 400 rows across several pages.
    ctrl->OnCommand(CTaroxHisCtrl::ID_PRINT);
    EXPECT_GT(pagesOf(table), 1);
}

TEST_F(PrintTest, PrintedLegendIsMeasuredOnThePrinterAndFitsItsFrame)
{
    // Thirteen entries: one or two rows across a wide screen, several across
    // an A4 portrait page.
    assignHistory();
    // Twelve more datapoints join the first, giving thirteen legend entries. Long labels are put
    // on each of them below.
    for (std::int32_t id = 2; id <= 13; ++id) history->addDatapoint(id, u"TI" + QString::number(100 + id).toStdU16String(), u"");
    put(u"History", Variant(static_cast<IDispatch*>(history.get())));
    for (std::int16_t k = 1; k <= 13; ++k)
        put(u"DatapointLabel", Variant(u"Temperatur Reaktor " + QString::number(k).toStdU16String()), {Variant(k)});
    // Drawing the 1600-pixel screen first lays the legend out for a wide screen before the print
    // lays it out again for the page.
    QImage screen = makeImage(1600, 400, 96);
    {
        DeviceContext dc(screen);
        const RECT bounds{0, 0, 1600, 400};
        ctrl->OnDraw(dc, bounds, bounds);
    }

    const QString pdf = dir.filePath("portrait.pdf");
    setPrintToFile(pdf, QPageLayout::Portrait);
    ctrl->Print();
    ASSERT_EQ(pagesOf(pdf), 1);
    // The entries, laid out at the printer's resolution across the printed
    // legend, need no more than its frame.
    const RECT legend = ctrl->m_legendBox->rect();
    // A 1×1 image at 600 dpi lets the legend be measured at the printer's resolution.
    QImage printerResolution = makeImage(1, 1, 600);
    DeviceContext dc(printerResolution);
    ChartPaint paint{dc, *ctrl->m_chart};
    const int needed = ctrl->m_legendBox->measureHeight(paint, legend.right - legend.left);
    // 8-point text at 600 dpi is 8/72 × 600 ≈ 67 pixels per row, so more than 268 pixels means at
    // least four rows.
    EXPECT_GT(needed, 4 * 67) << "four rows or more of 8-point text at 600 dpi";
    // The printed legend's frame is tall enough for everything the printer layout needs.
    EXPECT_LE(needed, legend.bottom - legend.top);
}

TEST_F(PrintTest, JobThatCannotStartShowsTheMessage)
{
    std::vector<std::string> messages;
    // The handler collects the message texts and returns 1 instead of showing a box.
    const auto previous = setMessageBoxHandler([&](const std::string& text, unsigned) {
        messages.push_back(text);
        return 1;
    });
    assignHistory();
    // A file in a folder that does not exist cannot be opened, so the job cannot start.
    setPrintToFile(dir.filePath("missing/folder/chart.pdf"));
    ctrl->Print();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Der Druckauftrag konnte nicht gestartet werden.");
    // The previous handler is restored for later tests.
    setMessageBoxHandler(previous);
}

}  // namespace
