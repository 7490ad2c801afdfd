// The window of `taroxhost run` over the module's two controls, made through
// the module's class table: the Properties button opens the pages of the
// control the user last clicked or moved the focus into.

#include "hostwindow.h"

#include <QDialog>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QTabWidget>

#include "module/factories.h"
#include "module/moduleids.h"
#include "platform/framework/classobjects.h"
#include "support/freshregistry.h"
#include "support/guiapplication.h"
#include "support/modaldialog.h"

namespace {

class HostWindowTest : public ::testing::Test {
protected:
    HostWindowTest()
    {
        ensureApplication();
        moduleFactories();
    }

    static HostedControl embed(const CLSID& clsid, const char16_t* name)
    {
        ComPtr<IOleObject> control;
        EXPECT_EQ(createInstance(clsid, IOleObject::iid, control.putVoid()), S_OK);
        const ComPtr<ControlSite> site = makeComObject<ControlSite>(name);
        control->SetClientSite(static_cast<IDispatch*>(site.get()));
        return {control, site, 1};
    }

    // The captions of the frame the Properties button opens.
    std::vector<std::string> propertyTabs(HostWindow& window)
    {
        std::vector<std::string> titles;
        runModal(
            [&] {
                window.showProperties();
                return 0;
            },
            [&](QDialog& frame) {
                const auto* tabs = frame.findChild<QTabWidget*>(QStringLiteral("tabs"));
                for (int i = 0; i < tabs->count(); ++i) titles.push_back(tabs->tabText(i).toStdString());
                frame.reject();
            });
        return titles;
    }

    // The control's own window inside area index.
    static QWidget& controlWindow(HostWindow& window, std::size_t index)
    {
        QWidget* inside = window.controlArea(index)->findChild<QWidget*>();
        EXPECT_NE(inside, nullptr);
        return *inside;
    }

    FreshRegistry registry;
};

const std::vector<std::string> kHistoryPages = {"Anzeige", "Streifen", "Datenpunkte", "Farben"};
const std::vector<std::string> kAlarmListPages = {"Alarmliste", "Anzeige", "Farben"};

}  // namespace

TEST_F(HostWindowTest, PropertiesOpenThePagesOfTheControlLastClickedOrFocused)
{
    HostWindow window({embed(moduleids::CLSID_TaroxHis, u"History1"),
                       embed(moduleids::CLSID_TaroxAlarmList, u"AlarmList1")});
    window.show();
    EXPECT_EQ(propertyTabs(window), kHistoryPages) << "the first control until another is chosen";

    QWidget& alarms = controlWindow(window, 1);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), alarms.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&alarms, &press);
    EXPECT_EQ(window.selectedControl(), 1u);
    EXPECT_EQ(propertyTabs(window), kAlarmListPages);

    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&controlWindow(window, 0), &focus);
    EXPECT_EQ(window.selectedControl(), 0u);
    EXPECT_EQ(propertyTabs(window), kHistoryPages);
}

TEST_F(HostWindowTest, TheFocusGivenBackToAControlDoesNotChooseIt)
{
    HostWindow window({embed(moduleids::CLSID_TaroxHis, u"History1"),
                       embed(moduleids::CLSID_TaroxAlarmList, u"AlarmList1")});
    window.show();
    QWidget& alarms = controlWindow(window, 1);
    QWidget& chart = controlWindow(window, 0);
    QFocusEvent tab(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&alarms, &tab);
    ASSERT_EQ(window.selectedControl(), 1u);

    // The alarm list keeps the keyboard focus while the chart is clicked; the
    // focus comes back to it when the window is activated again, a popup of
    // the chart (its calendar) or a menu closes.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), chart.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&chart, &press);
    for (const Qt::FocusReason reason :
         {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason, Qt::MenuBarFocusReason}) {
        QFocusEvent back(QEvent::FocusIn, reason);
        QApplication::sendEvent(&alarms, &back);
        EXPECT_EQ(window.selectedControl(), 0u) << reason;
    }
    EXPECT_EQ(propertyTabs(window), kHistoryPages);

    // The focus moved into the list with the mouse chooses it again.
    QFocusEvent mouse(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(&alarms, &mouse);
    EXPECT_EQ(window.selectedControl(), 1u);
}
