// The property frame as a host opens it through a control's properties verb:
// the pages in order, changes reaching the control at once, Apply and OK
// with a page that applies on demand, several selected controls, and Cancel
// and Escape giving the controls back what they had.

#include "platform/framework/propertyframe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <functional>

#include "alarmlist/taroxalarmlistctrl.h"
#include "module/factories.h"
#include "pages/ctaroxalarmlistproppagedisplay.h"
#include "pages/ctaroxalarmlistproppagegeneral.h"
#include "pages/cpalettewell.h"
#include "pages/cppgeneral.h"
#include "pages/cppstrips.h"
#include "pages/ctaroxhisproppage.h"
#include "pages/stockcolourpage.h"
#include "pagetest.h"
#include "platform/automation/oleobject.h"
#include "platform/framework/classobjects.h"
#include "platform/framework/dialogids.h"
#include "support/memoryhistory.h"
#include "support/modaldialog.h"

namespace {

// Fixture that opens real property frames over PageTest's history control and finds the frame's
// widgets by object name: the tab widget "tabs" and each push button "id" followed by its dialog
// id.
class PropertyFrameTest : public PageTest {
protected:
    // Calls moduleFactories() before any frame is opened, once for each fixture, as the screenshot
    // fixture's SetUp also does.
    PropertyFrameTest() { moduleFactories(); }

    // Runs `open` (which shows the frame modally); interact works on the
    // open frame and must close it.
    void withFrame(const std::function<void()>& open, const std::function<void(QDialog&)>& interact)
    {
        // open() blocks inside the modal frame while interact runs on it, so an interact that
        // leaves the frame open keeps open() from ever returning; the lambda's 0 only gives
        // runModal a result.
        runModal(
            [&] {
                open();
                return 0;
            },
            interact);
    }

    // Dereferenced without a check: every frame opened here must have a child named "tabs".
    static QTabWidget& tabs(QDialog& frame) { return *frame.findChild<QTabWidget*>(QStringLiteral("tabs")); }
    static QPushButton& button(QDialog& frame, int id)
    {
        // The name is built from the number, so ID_APPLY_NOW, IDOK and IDCANCEL each find their
        // own button; a missing button dereferences null.
        return *frame.findChild<QPushButton*>(QStringLiteral("id%1").arg(id));
    }
    static std::vector<std::string> titles(QDialog& frame)
    {
        std::vector<std::string> result;
        // Captions in tab order, as std::string, so they compare directly with a vector literal.
        for (int i = 0; i < tabs(frame).count(); ++i) result.push_back(tabs(frame).tabText(i).toStdString());
        return result;
    }
    template <class Control>
    static Control& pageItem(QDialog& frame, int id)
    {
        // Searches only the tab shown now, so tests switch tabs with setCurrentIndex before
        // reaching another page's items; a wrong id or widget type yields a null reference.
        return *qobject_cast<Control*>(dialogItem(*tabs(frame).currentWidget(), id));
    }

    HRESULT propertiesVerb(QWidget* parent = nullptr)
    {
        // Always targets the fixture's history control; the alarm-list tests call DoVerb on their
        // own control instead.
        return ctrl.as<IOleObject>()->DoVerb(OLEIVERB_PROPERTIES, parent, 0, 0, 0, 0);
    }

    // Chooses the item of a drop-down list on the frame's current page, as the user does.
    static void choose(QDialog& frame, int id, int index)
    {
        auto& box = pageItem<QComboBox>(frame, id);
        box.setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so it
        // is emitted by hand to make the page treat the change as the user's.
        emit box.activated(index);
    }
    // Types into an edit of the frame's current page and leaves it.
    static void typeAndLeave(QDialog& frame, int id, const QString& text)
    {
        auto& edit = pageItem<QLineEdit>(frame, id);
        edit.setText(text);
        // The focus-out event stands in for tabbing away; the edits are only taken in when they
        // are left, as the "Boiler" changes below rely on.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&edit, &out);
    }
};

}  // namespace

TEST_F(PropertyFrameTest, PropertiesVerbShowsTheHistoryPagesInOrder)
{
    ctrl->setAmbientDisplayName("History1");
    withFrame([&] { EXPECT_EQ(propertiesVerb(), S_OK); },
              [&](QDialog& frame) {
                  EXPECT_EQ(frame.windowTitle(), "Eigenschaften von History1");
                  EXPECT_EQ(titles(frame), (std::vector<std::string>{"Anzeige", "Streifen", "Datenpunkte", "Farben"}));
                  // Apply starts disabled because no page has changed anything yet.
                  EXPECT_FALSE(button(frame, ID_APPLY_NOW).isEnabled());
                  // A change on the display page reaches the control while the frame is open.
                  pageItem<QCheckBox>(frame, CPpGeneral::IDC_LEGEND).click();
                  // PageTest's constructor set m_legend to true, so this one click turned it off
                  // while the frame is still open.
                  EXPECT_FALSE(ctrl->m_legend);
                  button(frame, IDCANCEL).click();
              });
    EXPECT_TRUE(ctrl->m_legend) << "Cancel gives back what the page changed at once";
}

TEST_F(PropertyFrameTest, PropertiesVerbShowsTheAlarmListPagesInOrder)
{
    auto alarms = makeComObject<CTaroxAlarmListCtrl>();
    alarms->setAmbientDisplayName("AlarmList1");
    // The alarm list's own verb is used, since propertiesVerb always reaches the history control.
    withFrame([&] { EXPECT_EQ(alarms.as<IOleObject>()->DoVerb(OLEIVERB_PROPERTIES, nullptr, 0, 0, 0, 0), S_OK); },
              [&](QDialog& frame) {
                  EXPECT_EQ(frame.windowTitle(), "Eigenschaften von AlarmList1");
                  EXPECT_EQ(titles(frame), (std::vector<std::string>{"Alarmliste", "Anzeige", "Farben"}));
                  pageItem<QCheckBox>(frame, CTaroxAlarmListPropPageGeneral::IDC_TOOLBAR).click();
                  EXPECT_FALSE(alarms->m_toolBarVisible) << "the general page writes at once";
                  tabs(frame).setCurrentIndex(1);
                  // A fresh alarm list's display page offers four entries in its types list.
                  EXPECT_EQ(pageItem<QListWidget>(frame, CTaroxAlarmListPropPageDisplay::IDC_TYPES).count(), 4);
                  // OK keeps the write the general page made at once, unlike Cancel in the history
                  // test.
                  button(frame, IDOK).click();
              });
    EXPECT_FALSE(alarms->m_toolBarVisible);
}

TEST_F(PropertyFrameTest, ApplyAndOkStoreWhatThePageHolds)
{
    // A known starting colour, so the check after the pick shows that nothing was written before
    // Apply.
    ctrl->setBackColor(0x000000FF);
    withFrame([&] { propertiesVerb(); },
              [&](QDialog& frame) {
                  // Index 3 is the fourth page, "Farben", in the order checked in the first test.
                  tabs(frame).setCurrentIndex(3);
                  auto& well = pageItem<QPushButton>(frame, StockColourPage::IDC_COLOR);
                  well.click();
                  CPaletteWell* popup = shownPaletteWell();
                  ASSERT_NE(popup, nullptr);
                  // Picks entry 45 (5 * 8 + 5) of the popup; the value it stands for is what Apply
                  // is expected to write.
                  popup->pick(5 * 8 + 5);
                  EXPECT_TRUE(button(frame, ID_APPLY_NOW).isEnabled());
                  // A pick on the colour page only marks the page dirty, unlike the display page's
                  // checkbox, which writes at once.
                  EXPECT_EQ(ctrl->backColor(), 0x000000FFu) << "nothing before Apply";
                  button(frame, ID_APPLY_NOW).click();
                  EXPECT_EQ(ctrl->backColor(), 0x00C0C0C0u);
                  // Apply disables itself again once the page's state has been stored.
                  EXPECT_FALSE(button(frame, ID_APPLY_NOW).isEnabled());
                  // A second pick that no Apply follows; OK alone has to carry it to the control.
                  popup->pick(0);
                  button(frame, IDOK).click();
              });
    EXPECT_EQ(ctrl->backColor(), 0x008080FFu) << "OK applies the last pick";
}

TEST_F(PropertyFrameTest, TwoSelectedControlsOpenPagesWithoutAControl)
{
    // A second history control that gets the same InitNew start as ctrl.
    auto other = makeComObject<CTaroxHisCtrl>();
    other->InitNew();
    // Only ctrl's span is changed to 8; the span edit below still holds "1", so a page over two
    // objects does not show the first control's value.
    ctrl->m_timeSpan = 8;
    withFrame([&] {
        // Opens the frame directly with two objects, the caption "Auswahl" and ctrl's own list of
        // pages.
        EXPECT_EQ(OleCreatePropertyFrame(nullptr, "Auswahl", {unknownOf(ctrl), unknownOf(other)},
                                         ctrl->propertyPages()),
                  S_OK);
    },
              [&](QDialog& frame) {
                  EXPECT_EQ(pageItem<QLineEdit>(frame, CPpGeneral::IDC_SPAN).text(), "1");
                  pageItem<QCheckBox>(frame, CPpGeneral::IDC_LEGEND).click();
                  // reject() closes the frame the way Cancel does; the checks that follow show the
                  // legend click undone on both controls.
                  frame.reject();
              });
    EXPECT_TRUE(ctrl->m_legend);
    EXPECT_TRUE(other->m_legend);
}

// Two selected alarm lists, both changed by the pages at once: Cancel gives
// each of them its properties back, and leaves each modified as it was.
TEST_F(PropertyFrameTest, CancelGivesTwoSelectedListsBackWhatTheyHad)
{
    using General = CTaroxAlarmListPropPageGeneral;
    auto first = makeComObject<CTaroxAlarmListCtrl>();
    auto second = makeComObject<CTaroxAlarmListCtrl>();
    // Only the first list starts modified, so the checks after Cancel can tell a restored flag
    // from one that was cleared.
    first->setModifiedFlag(true);
    withFrame([&] {
        EXPECT_EQ(OleCreatePropertyFrame(nullptr, "Auswahl", {unknownOf(first), unknownOf(second)},
                                         first->propertyPages()),
                  S_OK);
    },
              [&](QDialog& frame) {
                  // The group is typed on the general page, index 0, which is the tab shown first.
                  typeAndLeave(frame, General::IDC_GROUP, "Boiler");
                  choose(frame, General::IDC_STATEFILTER, 2);
                  tabs(frame).setCurrentIndex(1);
                  // Index 2 of the time-format list is the entry the control stores as "Long
                  // Time", as the assertion below shows.
                  choose(frame, CTaroxAlarmListPropPageDisplay::IDC_TIMEFORMAT, 2);
                  // Before any button is pressed, each change has already reached both selected
                  // lists.
                  for (const auto& list : {first, second}) {
                      ASSERT_EQ(list->m_alarmGroup, "Boiler");
                      ASSERT_EQ(list->m_alarmStateFilter, 2);
                      ASSERT_EQ(list->m_timeFormat, "Long Time");
                  }
                  button(frame, IDCANCEL).click();
              });
    for (const auto& list : {first, second}) {
        // After Cancel each list is back to a fresh list's values: no group, state filter 1 and no
        // time format.
        EXPECT_EQ(list->m_alarmGroup, "");
        EXPECT_EQ(list->m_alarmStateFilter, 1);
        EXPECT_EQ(list->m_timeFormat, "");
    }
    EXPECT_TRUE(first->isModified()) << "modified before the frame opened";
    EXPECT_FALSE(second->isModified());
}

// Escape on a page gives a history control its strips, legend and line
// types back and shows them, also when an edit still held a typed text that the
// closing frame's edit took in.
TEST_F(PropertyFrameTest, EscapeGivesAHistoryControlBackWhatItHadAndShowsIt)
{
    // A history with one datapoint, so the control ends up with exactly one attribute.
    auto history = makeComObject<MemoryHistory>();
    history->addDatapoint(1, u"TI101", u"Kesseltemperatur");
    ctrl->SetHistory(ComPtr<IDispatch>(history.get()));
    // A colour set outside the frame, to show that the rollback keeps it.
    ctrl->m_attributes.front()->color = 0x0000FF;
    // Builds the displays, so that their count can be checked again after Escape.
    ctrl->BuildChart();
    // Cleared so that the final check shows Escape left the control unmodified.
    ctrl->setModifiedFlag(false);
    QLineEdit* pending = nullptr;
    withFrame([&] { propertiesVerb(); },
              [&](QDialog& frame) {
                  pageItem<QCheckBox>(frame, CPpGeneral::IDC_LEGEND).click();
                  tabs(frame).setCurrentIndex(1);
                  // Adding a strip writes at once, giving two strips while the frame is open.
                  pageItem<QPushButton>(frame, CPpStrips::IDC_NEW).click();
                  ASSERT_EQ(ctrl->m_strips.size(), 2u);
                  tabs(frame).setCurrentIndex(2);
                  choose(frame, CTaroxHisPropPage::IDC_LINETYPE, 2);
                  ASSERT_EQ(ctrl->m_attributes.front()->lineType, 2);
                  tabs(frame).setCurrentIndex(1);
                  // The label edit of the strips page is given real focus, with its window active,
                  // so that the Escape key below goes to the edit that holds the untaken text.
                  pending = &pageItem<QLineEdit>(frame, CPpStrips::IDC_LABEL);
                  QApplication::setActiveWindow(&frame);
                  pending->setFocus();
                  pending->setText("neu");
                  ASSERT_TRUE(pending->hasFocus());
                  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                  // Escape is sent to the edit, not to the frame; the frame closes and takes in
                  // "neu", yet the rollback still gives back the empty label.
                  QApplication::sendEvent(pending, &escape);
              });
    EXPECT_TRUE(ctrl->m_legend);
    ASSERT_EQ(ctrl->m_strips.size(), 1u);
    EXPECT_EQ(ctrl->m_strips.front()->label, "");
    ASSERT_EQ(ctrl->m_attributes.size(), 1u);
    EXPECT_EQ(ctrl->m_attributes.front()->lineType, 0);
    EXPECT_EQ(ctrl->m_attributes.front()->color, 0x0000FFu);
    // One strip again means one display, so the chart is rebuilt from the restored strips.
    EXPECT_EQ(ctrl->m_displays.size(), 1u) << "the chart shows the one strip again";
    EXPECT_TRUE(ctrl->m_legendBox->visible());
    EXPECT_FALSE(ctrl->isModified());
}

// Apply is enabled by the first change a page makes at once; it keeps what
// the controls hold then, so Cancel gives back only what changed after it.
TEST_F(PropertyFrameTest, ApplyKeepsWhatThePagesChangedAtOnceAndCancelGivesBackTheRest)
{
    using General = CTaroxAlarmListPropPageGeneral;
    auto alarms = makeComObject<CTaroxAlarmListCtrl>();
    // Opened through the alarm list's own verb, because propertiesVerb reaches only the history
    // control.
    withFrame([&] { alarms.as<IOleObject>()->DoVerb(OLEIVERB_PROPERTIES, nullptr, 0, 0, 0, 0); },
              [&](QDialog& frame) {
                  QPushButton& apply = button(frame, ID_APPLY_NOW);
                  EXPECT_FALSE(apply.isEnabled()) << "nothing changed yet";
                  // A fresh list's state filter is 1, as the Cancel test shows, so choosing 0 is a
                  // change and enables Apply.
                  choose(frame, General::IDC_STATEFILTER, 0);
                  EXPECT_TRUE(apply.isEnabled());
                  apply.click();
                  EXPECT_FALSE(apply.isEnabled());
                  // A change after Apply enables it again, and this change is the only one Cancel
                  // gives back.
                  typeAndLeave(frame, General::IDC_GROUP, "Boiler");
                  EXPECT_TRUE(apply.isEnabled());
                  button(frame, IDCANCEL).click();
              });
    EXPECT_EQ(alarms->m_alarmStateFilter, 0) << "applied";
    EXPECT_EQ(alarms->m_alarmGroup, "") << "changed after Apply";
    EXPECT_TRUE(alarms->isModified()) << "the applied change is the host's to save";
}

TEST_F(PropertyFrameTest, AnUnknownPageClassShowsNothing)
{
    // A class id for which no page is registered; the frame fails with REGDB_E_CLASSNOTREG before
    // showing anything.
    const CLSID unknown{0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    EXPECT_EQ(OleCreatePropertyFrame(nullptr, "x", {unknownOf(ctrl)}, {unknown}), REGDB_E_CLASSNOTREG);
}
