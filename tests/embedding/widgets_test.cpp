// The control widgets through their public API only, on a real demo plant.

#include "widgettest.h"

#include <QImage>
#include <QPainter>
#include <QSet>

#include <optional>

#include "procdb/simulator.h"
#include "tarox/alarmlistwidget.h"
#include "tarox/historywidget.h"

namespace {

// Codes that lastError().code() is compared against below, for an unknown name, a refused value
// and an index out of range.
constexpr quint32 kUnknownName = 0x80020006;
constexpr quint32 kInvalidArgument = 0x80070057;
constexpr quint32 kBadIndex = 0x8002000B;

// Lets the event loop run until `done` or the time is up.
template <class F>
bool waitFor(F done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

}  // namespace

TEST_F(WidgetTest, PropertiesReadBackAndAnnounceTheirChanges)
{
    Tarox::HistoryWidget history;
    ASSERT_TRUE(history.isValid()) << history.lastError().message().toStdString();
    QSignalSpy strips(&history, &Tarox::HistoryWidget::stripCountChanged);
    QSignalSpy unit(&history, &Tarox::HistoryWidget::timeSpanUnitChanged);
    QSignalSpy legend(&history, &Tarox::HistoryWidget::legendChanged);

    history.setStripCount(3);
    history.setTimeSpanUnit(Tarox::HistoryWidget::Minutes);
    history.setLegend(!history.legend());
    // Setting the current value again emits nothing, which is why the strip count signal fires
    // exactly once.
    history.setStripCount(3);  // the same value again announces nothing

    EXPECT_EQ(history.stripCount(), 3);
    EXPECT_EQ(history.timeSpanUnit(), Tarox::HistoryWidget::Minutes);
    ASSERT_EQ(strips.count(), 1);
    EXPECT_EQ(strips.front().front().toInt(), 3);
    ASSERT_EQ(unit.count(), 1);
    EXPECT_EQ(unit.front().front().value<Tarox::HistoryWidget::TimeUnit>(), Tarox::HistoryWidget::Minutes);
    ASSERT_EQ(legend.count(), 1);
    // Legend was toggled, so the signal carries the new value.
    EXPECT_EQ(legend.front().front().toBool(), history.legend());
    // Late-bound, by the control's names in any letter case, and through Qt's own property system.
    EXPECT_EQ(history.property(QStringLiteral("stripcount")).toInt(), 3);
    EXPECT_TRUE(history.setProperty(QStringLiteral("ShowToolbar"), false));
    EXPECT_FALSE(history.showToolBar());
    // The cast selects QObject::setProperty, so this goes through Qt's property system and not
    // through the control's own late-bound setProperty.
    EXPECT_TRUE(static_cast<QObject&>(history).setProperty("StripCount", 2));
    EXPECT_EQ(history.stripCount(), 2);
    // Changing from 3 to 2 emits a second signal.
    EXPECT_EQ(strips.count(), 2);
    QSignalSpy back(&history, &Tarox::ControlWidget::backColorChanged);
    history.setBackColor(QColor(255, 255, 224));
    EXPECT_EQ(history.backColor(), QColor(255, 255, 224));
    ASSERT_EQ(back.count(), 1);
    EXPECT_EQ(back.front().front().value<QColor>(), QColor(255, 255, 224));

    Tarox::AlarmListWidget alarms;
    ASSERT_TRUE(alarms.isValid()) << alarms.lastError().message().toStdString();
    QSignalSpy group(&alarms, &Tarox::AlarmListWidget::alarmGroupChanged);
    alarms.setAlarmGroup(QStringLiteral("Boiler"));
    alarms.setMaximumAge(2.5);
    alarms.setSortAscending(!alarms.sortAscending());
    EXPECT_EQ(alarms.alarmGroup(), QStringLiteral("Boiler"));
    EXPECT_DOUBLE_EQ(alarms.maximumAge(), 2.5);
    ASSERT_EQ(group.count(), 1);
    EXPECT_EQ(group.front().front().toString(), QStringLiteral("Boiler"));
    // None of the changes above were refused, so lastError stays clear.
    EXPECT_FALSE(alarms.lastError());
}

TEST_F(WidgetTest, IndexedPropertiesAndTheDatabasesHistory)
{
    Tarox::HistoryWidget history;
    QSignalSpy named(&history, &Tarox::HistoryWidget::historyChanged);
    history.setHistory(QStringLiteral("Boiler"));
    // The history was named before a database was open; opening the database is what fills the
    // datapoints.
    history.setDatabase(demoPlantDatabase());
    ASSERT_FALSE(history.lastError()) << history.lastError().message().toStdString();
    EXPECT_EQ(history.database(), demoPlantDatabase());
    EXPECT_EQ(named.count(), 1);
    ASSERT_GT(history.datapointCount(), 0);
    // Datapoint, colour and strip indices start at 1. With two strips, labels 1 and 2 are valid.
    EXPECT_FALSE(history.datapointName(1).isEmpty());

    history.setStripCount(2);
    history.setStripLabel(2, QStringLiteral("Temperaturen"));
    history.setDatapointColor(1, QColor(255, 0, 0));
    EXPECT_EQ(history.stripLabel(2), QStringLiteral("Temperaturen"));
    // The index is passed as the argument list of the late-bound property.
    EXPECT_EQ(history.property(QStringLiteral("StripLabel"), {2}).toString(), QStringLiteral("Temperaturen"));
    EXPECT_EQ(history.datapointColor(1), QColor(255, 0, 0));

    // Past the last strip: the control's own error, and the label stays.
    QSignalSpy errors(&history, &Tarox::ControlWidget::errorOccurred);
    history.setStripLabel(3, QStringLiteral("x"));
    EXPECT_EQ(history.lastError().code(), kBadIndex);
    EXPECT_EQ(errors.count(), 1);
    // The getter runs before lastError is read. Its success clears the error set by the failed
    // call, and the label set before is kept.
    EXPECT_TRUE(history.stripLabel(2) == QStringLiteral("Temperaturen") && !history.lastError());
}

TEST_F(WidgetTest, SettingsCarryWhatTheControlKeeps)
{
    Tarox::HistoryWidget original;
    original.setStripCount(2);
    original.setStripLabel(2, QStringLiteral("Temperaturen"));
    original.setShowXGrid(true);
    const QByteArray settings = original.settings();
    // An empty result means the settings could not be written; the reason is in lastError.
    ASSERT_FALSE(settings.isEmpty()) << original.lastError().message().toStdString();

    Tarox::HistoryWidget copy;
    ASSERT_TRUE(copy.setSettings(settings)) << copy.lastError().message().toStdString();
    EXPECT_EQ(copy.stripCount(), 2);
    EXPECT_EQ(copy.stripLabel(2), QStringLiteral("Temperaturen"));
    EXPECT_TRUE(copy.showXGrid());
    // As a form sets it, through Qt's property system.
    Tarox::HistoryWidget loaded;
    EXPECT_TRUE(static_cast<QObject&>(loaded).setProperty("settings", settings));
    EXPECT_EQ(loaded.stripLabel(2), QStringLiteral("Temperaturen"));

    QSignalSpy errors(&copy, &Tarox::ControlWidget::errorOccurred);
    // A cut-off settings text is refused and signalled once, and the control keeps the settings it
    // had before.
    EXPECT_FALSE(copy.setSettings("{ \"Strips\": "));
    EXPECT_TRUE(copy.lastError());
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(copy.stripLabel(2), QStringLiteral("Temperaturen"));
}

// A form editor works in design mode: a database it names is opened when
// the widget runs.
TEST_F(WidgetTest, InDesignModeTheDatabaseIsOnlyNamedUntilUserMode)
{
    const QString missing = dir.filePath(QStringLiteral("missing.db"));
    Tarox::HistoryWidget history;
    history.setUserMode(false);
    QSignalSpy named(&history, &Tarox::ControlWidget::databaseChanged);
    // In design mode even a file that does not exist is accepted as the database's name.
    history.setDatabase(missing);
    EXPECT_FALSE(history.lastError()) << history.lastError().message().toStdString();
    EXPECT_EQ(history.database(), missing);
    history.setDatabase(demoPlantDatabase());
    history.setHistory(QStringLiteral("Boiler"));
    // Each new name emits databaseChanged once: missing.db, then the demo plant.
    EXPECT_EQ(named.count(), 2);
    // Nothing is opened yet, so the named history has no datapoints.
    EXPECT_EQ(history.datapointCount(), 0);

    // Switching to user mode opens the named database and applies the history named before.
    history.setUserMode(true);
    EXPECT_FALSE(history.lastError()) << history.lastError().message().toStdString();
    EXPECT_EQ(history.database(), demoPlantDatabase());
    EXPECT_GT(history.datapointCount(), 0);

    Tarox::AlarmListWidget alarms;
    alarms.setUserMode(false);
    alarms.setDatabase(missing);
    // The missing file is only reported when user mode opens it, and the message names the file.
    alarms.setUserMode(true);
    EXPECT_TRUE(alarms.lastError().message().contains(QStringLiteral("missing.db")))
        << alarms.lastError().message().toStdString();
}

TEST_F(WidgetTest, BadNamesAndRefusedValuesCarryTheControlsMessage)
{
    Tarox::HistoryWidget history;
    QSignalSpy errors(&history, &Tarox::ControlWidget::errorOccurred);

    EXPECT_FALSE(history.setProperty(QStringLiteral("NoSuchProperty"), 1));
    EXPECT_EQ(history.lastError().code(), kUnknownName);
    EXPECT_TRUE(history.lastError().message().contains(QStringLiteral("NoSuchProperty")));
    // An unknown property reads as an invalid QVariant and a method as an invalid result; both set
    // kUnknownName.
    EXPECT_FALSE(history.property(QStringLiteral("NoSuchProperty")).isValid());
    EXPECT_FALSE(history.call(QStringLiteral("NoSuchMethod")).isValid());
    EXPECT_EQ(history.lastError().code(), kUnknownName);

    history.setStripCount(101);
    EXPECT_EQ(history.lastError().code(), kInvalidArgument);
    EXPECT_EQ(history.lastError().description(), QStringLiteral("StripCount is 0 to 100, not 101"));
    // The message ends with the description, so the message is the description plus whatever comes
    // before it.
    EXPECT_TRUE(history.lastError().message().endsWith(QStringLiteral("StripCount is 0 to 100, not 101")));
    EXPECT_FALSE(history.setProperty(QStringLiteral("StripCount"), 101));
    // Both refusals leave the strip count at its default of 1.
    EXPECT_EQ(history.stripCount(), 1);
    // Five errors in all: the unknown property set, read and call, and StripCount 101 refused once
    // by its setter and once through setProperty.
    EXPECT_EQ(errors.count(), 5);

    // A database that cannot be opened leaves the one shown before.
    history.setDatabase(demoPlantDatabase());
    history.setDatabase(dir.filePath(QStringLiteral("missing.db")));
    EXPECT_TRUE(history.lastError());
    EXPECT_TRUE(history.lastError().message().contains(QStringLiteral("missing.db")));
    // The failed open keeps the database shown before.
    EXPECT_EQ(history.database(), demoPlantDatabase());
    // A history the database does not have names the ones it has.
    history.setHistory(QStringLiteral("Kein Verlauf"));
    // The error message lists the histories the database has, such as "Boiler", and the history
    // stays empty.
    EXPECT_TRUE(history.lastError().message().contains(QStringLiteral("\"Boiler\"")));
    EXPECT_TRUE(history.history().isEmpty());
}

TEST_F(WidgetTest, RenderDrawsTheCurvesIntoAnImage)
{
    Tarox::HistoryWidget history;
    history.setDatabase(demoPlantDatabase());
    history.setHistory(QStringLiteral("Boiler fast"));
    history.setOnline(true);
    const QColor curves[] = {QColor(255, 0, 0), QColor(0, 0, 255)};
    // The first two datapoints, numbered 1 and 2, get red and blue, so their curves can be found
    // in the image.
    for (int i = 0; i < 2; ++i) history.setDatapointColor(i + 1, curves[i]);

    QImage image(800, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        ASSERT_TRUE(history.render(painter, image.rect())) << history.lastError().message().toStdString();
    }
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y) | 0xFF000000);
    // White, the chart and two curves make up more than three colours.
    EXPECT_GT(colours.size(), 3) << "more than a blank page";
    for (const QColor& curve : curves) EXPECT_TRUE(colours.contains(curve.rgb())) << curve.name().toStdString();
}

TEST_F(WidgetTest, MethodsOfBothControls)
{
    Tarox::HistoryWidget history;
    history.setDatabase(demoPlantDatabase());
    history.setHistory(QStringLiteral("Boiler"));
    const QString csv = dir.filePath(QStringLiteral("boiler.csv"));
    ASSERT_TRUE(history.saveToCsv(csv, QDateTime::currentDateTime(), 1.0 / 24))
        << history.lastError().message().toStdString();
    QFile values(csv);
    ASSERT_TRUE(values.open(QIODevice::ReadOnly));
    // More than ten lines means the CSV holds values, not only a header.
    EXPECT_GT(values.readAll().count('\n'), 10);

    Tarox::AlarmListWidget alarms;
    // The state filter is set before the database, so the filter already applies when the list
    // first reads its alarms.
    alarms.setAlarmStateFilter(0);
    alarms.setDatabase(demoPlantDatabase());
    alarms.resize(800, 300);
    // The list is shown and sized before saving its text.
    alarms.show();
    const QString text = dir.filePath(QStringLiteral("alarms.txt"));
    ASSERT_TRUE(alarms.saveAs(text)) << alarms.lastError().message().toStdString();
    EXPECT_GT(QFileInfo(text).size(), 0);
}

// The simulator writes a new alarm into the database file the list shows;
// the list reads it on its next round and announces it.
TEST_F(WidgetTest, ANewAlarmOfTheLiveSimulatorArrivesAsASignal)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("live.db"));
    auto database = procdb::Database::create(path.toStdString());
    procdb::installPlant(*database, procdb::demoPlant());
    procdb::Simulator simulator(database, procdb::demoPlant());
    // The simulator starts ten minutes back and catches up to now first, so the database already
    // has history before the list opens it.
    simulator.setLastSecond(procdb::currentSecond() - 600);
    simulator.advanceTo(procdb::currentSecond(), false);

    Tarox::AlarmListWidget alarms;
    alarms.setAlarmStateFilter(0);
    alarms.setDatabase(path);
    alarms.resize(800, 300);
    alarms.show();
    std::optional<Tarox::Alarm> announced;
    // Keeps the most recently announced alarm; waitFor below polls this value.
    QObject::connect(&alarms, &Tarox::AlarmListWidget::newAlarm, [&](const Tarox::Alarm& a) { announced = a; });

    // A stretch of plant time at once, so that some limit is crossed.
    simulator.advanceTo(simulator.lastSecond() + 6 * 3600, true);
    // The list only reads the file on its rounds, so the event loop runs for up to 15 seconds for
    // the signal to arrive.
    ASSERT_TRUE(waitFor([&] { return announced.has_value(); }, 15000));
    EXPECT_FALSE(announced->id.isEmpty());
    EXPECT_NE(announced->datapointId, 0);
    EXPECT_NE(announced->alarmValue, 0);
    EXPECT_TRUE(announced->time.isValid());
}
