// The history control's pages in their frame over a control that shows a
// history of the demo plant from a real process database. The datapoints
// page lists what the database describes. With TAROX_SCREENSHOT_DIR set,
// each page is written there as page-<caption>.png (the screenshots in docs/).

#include <QDialog>
#include <QImage>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>

#include "module/factories.h"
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
            if (out) image.save(QStringLiteral("%1/page-%2.png").arg(out, tabs->tabText(i)));
            if (i == 2) {
                // The plant's datapoints, by the texts the database gives them, all shown.
                auto* list = qobject_cast<QListWidget*>(dialogItem(*tabs->widget(i), CTaroxHisPropPage::IDC_DATAPOINTS));
                ASSERT_EQ(list->count(), static_cast<int>(boiler.datapointIds.size()));
                for (int row = 0; row < list->count(); ++row) {
                    const auto& info = *ctrl->m_valueInfos[static_cast<std::size_t>(row)];
                    EXPECT_FALSE(info.text.empty());
                    EXPECT_EQ(list->item(row)->text().toStdString(), info.text + " (ActualValue)");
                    EXPECT_EQ(list->item(row)->checkState(), Qt::Checked);
                }
            }
        }
        frame->reject();
    });
    EXPECT_EQ(ctrl.as<IOleObject>()->DoVerb(OLEIVERB_PROPERTIES, nullptr, 0, 0, 0, 0), S_OK);
    EXPECT_EQ(shot, (std::vector<std::string>{"Anzeige", "Streifen", "Datenpunkte", "Farben"}));
}
