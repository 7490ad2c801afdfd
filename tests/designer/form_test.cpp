// A form using both widgets with properties set (tests/designer/plantform.ui),
// loaded by QUiLoader and compiled by uic: every property the form sets
// reaches the controls, those kept only in the controls' `settings` too.

#include "designertest.h"
#include "ui_plantform.h"

namespace {

void expectPlantFormApplied(const QWidget& form)
{
    const auto* history = form.findChild<Tarox::HistoryWidget*>(QStringLiteral("history"));
    const auto* alarms = form.findChild<Tarox::AlarmListWidget*>(QStringLiteral("alarms"));
    ASSERT_TRUE(history && alarms);
    for (const Tarox::ControlWidget* control : {static_cast<const Tarox::ControlWidget*>(history),
                                                 static_cast<const Tarox::ControlWidget*>(alarms)}) {
        EXPECT_TRUE(control->userMode());
        EXPECT_EQ(control->database(), QStringLiteral("plant.db"));
    }

    EXPECT_EQ(history->history(), QStringLiteral("Boiler"));
    EXPECT_GT(history->datapointCount(), 0) << "the history of the plant's database is shown";
    EXPECT_EQ(history->backColor(), QColor(255, 255, 224));
    EXPECT_EQ(history->timeSpan(), 30);
    EXPECT_EQ(history->timeSpanUnit(), Tarox::HistoryWidget::Minutes);
    EXPECT_EQ(history->stripCount(), 2);
    EXPECT_TRUE(history->showXGrid());
    EXPECT_EQ(history->stripLabel(2), QStringLiteral("Temperaturen"));  // settings only

    EXPECT_EQ(alarms->alarmStateFilter(), 0);
    EXPECT_DOUBLE_EQ(alarms->maximumAge(), 2.5);
    EXPECT_EQ(alarms->timeFormat(), QStringLiteral("%H:%M:%S"));
    EXPECT_TRUE(alarms->sortAscending());
    EXPECT_EQ(alarms->textColor(2), QColor(0, 160, 0));       // settings only
    EXPECT_EQ(alarms->eventFormat(2), QStringLiteral("Kam"));  // settings only
}

}  // namespace

TEST_F(DesignerTest, QUiLoaderAppliesEveryPropertyOfTheForm)
{
    const std::unique_ptr<QWidget> form = loadForm(plantForm());
    ASSERT_TRUE(form);
    expectPlantFormApplied(*form);
}

TEST_F(DesignerTest, UicGeneratedCodeAppliesEveryPropertyOfTheForm)
{
    QWidget form;
    Ui::PlantForm ui;
    {
        const InPlantFolder folder;
        ui.setupUi(&form);
    }
    expectPlantFormApplied(form);
}
