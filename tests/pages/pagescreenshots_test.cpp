// The controls' pages in their frames over controls that show the demo
// plant from a real process database: the history's datapoints page lists
// what the database describes, the alarm list's general page its alarm
// groups. With TAROX_SCREENSHOT_DIR set, each page is written there as
// page-<caption>.png (history) and alarmlist-page-<caption>.png (the
// screenshots in docs/).

#include <QDialog>
#include <QImage>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <functional>

#include "alarmlist/taroxalarmlistctrl.h"
#include "module/factories.h"
#include "pages/ctaroxalarmlistproppagegeneral.h"
#include "pages/ctaroxhisproppage.h"
#include "pagetest.h"
#include "platform/automation/oleobject.h"
#include "procdb/database.h"
#include "procdb/plant.h"
#include "procdb/simulator.h"

namespace {

class PageScreenshots : public PageTest {
protected:
    void SetUp() override
    {
        moduleFactories();
        ASSERT_TRUE(dir.isValid());
        database = procdb::Database::create(dir.filePath("plant.db").toStdString());
        procdb::installPlant(*database, procdb::demoPlant());
        procdb::Simulator simulator(database, procdb::demoPlant());
        const std::int64_t end = procdb::currentSecond();
        simulator.setLastSecond(end - 3600);
        simulator.advanceTo(end, false);
    }

    // Runs the control's properties verb and visits every tab of the frame in
    // turn: checks it, writes its image as <prefix><caption>.png when asked
    // to, and returns the captions.
    static std::vector<std::string> shootEveryTab(IOleObject& control, const QString& prefix,
                                                  const std::function<void(int, QWidget&)>& check)
    {
        const char* out = std::getenv("TAROX_SCREENSHOT_DIR");
        std::vector<std::string> shot;
        QTimer::singleShot(0, [&] {
            auto* frame = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(frame, nullptr);
            auto* tabs = frame->findChild<QTabWidget*>(QStringLiteral("tabs"));
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                const QImage image = frame->grab().toImage();
                EXPECT_GT(image.width(), 300);
                shot.push_back(tabs->tabText(i).toStdString());
                if (out) image.save(QStringLiteral("%1/%2%3.png").arg(out, prefix, tabs->tabText(i)));
                check(i, *tabs->widget(i));
            }
            frame->reject();
        });
        EXPECT_EQ(control.DoVerb(OLEIVERB_PROPERTIES, nullptr, 0, 0, 0, 0), S_OK);
        return shot;
    }

    QTemporaryDir dir;
    ComPtr<procdb::Database> database;
};

}  // namespace

TEST_F(PageScreenshots, EveryPageOfAPlantHistoryInItsFrame)
{
    const procdb::PlantHistory& boiler = procdb::demoPlant().histories.front();
    ctrl->SetHistory(database->history(Variant(boiler.objectId)));
    ASSERT_EQ(ctrl->m_valueInfos.size(), boiler.datapointIds.size());
    ctrl->setAmbientDisplayName("History1");
    const std::vector<std::string> shot = shootEveryTab(*ctrl.as<IOleObject>(), "page-", [&](int i, QWidget& tab) {
        if (i != 2) return;
        // The plant's datapoints, by the texts the database gives them, all shown.
        auto* list = qobject_cast<QListWidget*>(dialogItem(tab, CTaroxHisPropPage::IDC_DATAPOINTS));
        ASSERT_EQ(list->count(), static_cast<int>(boiler.datapointIds.size()));
        for (int row = 0; row < list->count(); ++row) {
            const auto& info = *ctrl->m_valueInfos[static_cast<std::size_t>(row)];
            EXPECT_FALSE(info.text.empty());
            EXPECT_EQ(list->item(row)->text().toStdString(), info.text + " (ActualValue)");
            EXPECT_EQ(list->item(row)->checkState(), Qt::Checked);
        }
    });
    EXPECT_EQ(shot, (std::vector<std::string>{"Anzeige", "Streifen", "Datenpunkte", "Farben"}));
}

TEST_F(PageScreenshots, EveryPageOfThePlantsAlarmListInItsFrame)
{
    auto alarms = makeComObject<CTaroxAlarmListCtrl>();
    alarms->SetDatabase(database.as<IDispatch>());
    alarms->SetAlarmGroup("Boiler");
    alarms->SetSymbol(2, 1);
    alarms->setAmbientDisplayName("AlarmList1");
    const std::vector<std::string> shot = shootEveryTab(*alarms.as<IOleObject>(), "alarmlist-page-", [&](int i, QWidget& tab) {
        if (i != 0) return;
        // The plant's alarm groups after the empty one, the list's own chosen.
        auto* groups = qobject_cast<QComboBox*>(dialogItem(tab, CTaroxAlarmListPropPageGeneral::IDC_GROUPLIST));
        std::vector<std::string> names;
        for (int row = 0; row < groups->count(); ++row) names.push_back(groups->itemText(row).toStdString());
        std::vector<std::string> expected = procdb::demoPlant().alarmGroups;
        expected.insert(expected.begin(), "");
        EXPECT_EQ(names, expected);
        EXPECT_EQ(groups->currentText(), "Boiler");
    });
    EXPECT_EQ(shot, (std::vector<std::string>{"Alarmliste", "Anzeige", "Farben"}));
}
