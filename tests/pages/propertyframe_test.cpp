// The property frame as a host opens it through a control's properties verb:
// the pages in order, changes reaching the control at once, Apply and OK
// with a page that applies on demand, several selected controls.

#include "platform/framework/propertyframe.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTabWidget>

#include <functional>

#include "alarmlist/taroxalarmlistctrl.h"
#include "module/factories.h"
#include "pages/ctaroxalarmlistproppagedisplay.h"
#include "pages/ctaroxalarmlistproppagegeneral.h"
#include "pages/cpalettewell.h"
#include "pages/cppgeneral.h"
#include "pages/stockcolourpage.h"
#include "pagetest.h"
#include "platform/automation/oleobject.h"
#include "platform/framework/classobjects.h"
#include "platform/framework/dialogids.h"
#include "support/modaldialog.h"

namespace {

class PropertyFrameTest : public PageTest {
protected:
    PropertyFrameTest() { moduleFactories(); }

    // Runs `open` (which shows the frame modally); interact works on the
    // open frame and must close it.
    void withFrame(const std::function<void()>& open, const std::function<void(QDialog&)>& interact)
    {
        runModal(
            [&] {
                open();
                return 0;
            },
            interact);
    }

    static QTabWidget& tabs(QDialog& frame) { return *frame.findChild<QTabWidget*>(QStringLiteral("tabs")); }
    static QPushButton& button(QDialog& frame, int id)
    {
        return *frame.findChild<QPushButton*>(QStringLiteral("id%1").arg(id));
    }
    static std::vector<std::string> titles(QDialog& frame)
    {
        std::vector<std::string> result;
        for (int i = 0; i < tabs(frame).count(); ++i) result.push_back(tabs(frame).tabText(i).toStdString());
        return result;
    }
    template <class Control>
    static Control& pageItem(QDialog& frame, int id)
    {
        return *qobject_cast<Control*>(dialogItem(*tabs(frame).currentWidget(), id));
    }

    HRESULT propertiesVerb(QWidget* parent = nullptr)
    {
        return ctrl.as<IOleObject>()->DoVerb(OLEIVERB_PROPERTIES, parent, 0, 0, 0, 0);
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
                  EXPECT_FALSE(button(frame, ID_APPLY_NOW).isEnabled());
                  // A change on the display page reaches the control while the frame is open.
                  pageItem<QCheckBox>(frame, CPpGeneral::IDC_LEGEND).click();
                  EXPECT_FALSE(ctrl->m_legend);
                  button(frame, IDCANCEL).click();
              });
    EXPECT_FALSE(ctrl->m_legend) << "cancel takes back nothing a page changed at once";
}

TEST_F(PropertyFrameTest, PropertiesVerbShowsTheAlarmListPagesInOrder)
{
    auto alarms = makeComObject<CTaroxAlarmListCtrl>();
    alarms->setAmbientDisplayName("AlarmList1");
    withFrame([&] { EXPECT_EQ(alarms.as<IOleObject>()->DoVerb(OLEIVERB_PROPERTIES, nullptr, 0, 0, 0, 0), S_OK); },
              [&](QDialog& frame) {
                  EXPECT_EQ(frame.windowTitle(), "Eigenschaften von AlarmList1");
                  EXPECT_EQ(titles(frame), (std::vector<std::string>{"Alarmliste", "Anzeige", "Farben"}));
                  pageItem<QCheckBox>(frame, CTaroxAlarmListPropPageGeneral::IDC_TOOLBAR).click();
                  EXPECT_FALSE(alarms->m_toolBarVisible) << "the general page writes at once";
                  tabs(frame).setCurrentIndex(1);
                  EXPECT_EQ(pageItem<QListWidget>(frame, CTaroxAlarmListPropPageDisplay::IDC_TYPES).count(), 4);
                  EXPECT_FALSE(button(frame, ID_APPLY_NOW).isEnabled());
                  button(frame, IDOK).click();
              });
    EXPECT_FALSE(alarms->m_toolBarVisible);
}

TEST_F(PropertyFrameTest, ApplyAndOkStoreWhatThePageHolds)
{
    ctrl->setBackColor(0x000000FF);
    withFrame([&] { propertiesVerb(); },
              [&](QDialog& frame) {
                  tabs(frame).setCurrentIndex(3);
                  auto& well = pageItem<QPushButton>(frame, StockColourPage::IDC_COLOR);
                  well.click();
                  CPaletteWell* popup = shownPaletteWell();
                  ASSERT_NE(popup, nullptr);
                  popup->pick(5 * 8 + 5);
                  EXPECT_TRUE(button(frame, ID_APPLY_NOW).isEnabled());
                  EXPECT_EQ(ctrl->backColor(), 0x000000FFu) << "nothing before Apply";
                  button(frame, ID_APPLY_NOW).click();
                  EXPECT_EQ(ctrl->backColor(), 0x00C0C0C0u);
                  EXPECT_FALSE(button(frame, ID_APPLY_NOW).isEnabled());
                  popup->pick(0);
                  button(frame, IDOK).click();
              });
    EXPECT_EQ(ctrl->backColor(), 0x008080FFu) << "OK applies the last pick";
}

TEST_F(PropertyFrameTest, TwoSelectedControlsOpenPagesWithoutAControl)
{
    auto other = makeComObject<CTaroxHisCtrl>();
    other->InitNew();
    ctrl->m_timeSpan = 8;
    withFrame([&] {
        EXPECT_EQ(OleCreatePropertyFrame(nullptr, "Auswahl", {unknownOf(ctrl), unknownOf(other)},
                                         ctrl->propertyPages()),
                  S_OK);
    },
              [&](QDialog& frame) {
                  EXPECT_EQ(pageItem<QLineEdit>(frame, CPpGeneral::IDC_SPAN).text(), "1");
                  pageItem<QCheckBox>(frame, CPpGeneral::IDC_LEGEND).click();
                  frame.reject();
              });
    EXPECT_TRUE(ctrl->m_legend);
    EXPECT_TRUE(other->m_legend);
}

TEST_F(PropertyFrameTest, AnUnknownPageClassShowsNothing)
{
    const CLSID unknown{0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    EXPECT_EQ(OleCreatePropertyFrame(nullptr, "x", {unknownOf(ctrl)}, {unknown}), REGDB_E_CLASSNOTREG);
}
