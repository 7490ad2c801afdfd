// taroxhost run: the window hosting the history control and the alarm list on a live database,
// its screenshot and the property file it keeps.

#include "hosttest.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>

namespace {

class HostRunTest : public HostTest {};

TEST_F(HostRunTest, WindowShowsTheControlAndKeepsItsProperties)
{
    const HostRun run = runHost({"run", "--db", plantDatabase(), "--history", "Boiler", "--screenshot",
                                 file("window.png"), "--props", file("control.json")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage shot(file("window.png"));
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 600);
    // The control's toolbar and its chart are in the window: more than the host's grey.
    int white = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) white += shot.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_GT(white, shot.width() * shot.height() / 4) << "the chart's white background";
    int alarmToolbar = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) alarmToolbar += shot.pixel(x, y) == qRgb(0, 0xA0, 0);
    EXPECT_GT(alarmToolbar, 10) << "the alarm list's toolbar below the chart";
    QFile props(file("control.json"));
    ASSERT_TRUE(props.open(QIODevice::ReadOnly)) << "the properties are saved when the window closes";
    EXPECT_TRUE(props.readAll().contains("TimeSpan"));
}

TEST_F(HostRunTest, SetValuesAreAppliedToTheWindowsControl)
{
    // An unusual colour for the first datapoint and no legend: only its curve has that colour.
    const QRgb colour = qRgb(0x12, 0x34, 0x56);
    const HostRun run = runHost({"run", "--db", plantDatabase(), "--history", "Boiler", "--set", "Legend=false",
                                 "--set", "DatapointColor(1)=5649426", "--screenshot", file("window.png")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage shot(file("window.png"));
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(run.out.contains(QString("wrote %1 (%2x%3)\n").arg(file("window.png")).arg(shot.width()).arg(shot.height())))
        << run.out.toStdString();
    int coloured = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) coloured += shot.pixel(x, y) == colour;
    EXPECT_GT(coloured, 100);
}

TEST_F(HostRunTest, DatapointsWithoutAColourTakeTheDefaultSequenceAndSetColoursStay)
{
    // The pixels of a curve colour: red, green and blue are the sequence's first three.
    const auto pixels = [](const QImage& shot, QRgb colour) {
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) n += shot.pixel(x, y) == colour;
        return n;
    };
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 128, 0), blue = qRgb(0, 0, 255);
    const HostRun plain = runHost({"run", "--db", plantDatabase(), "--history", "Boiler", "--set", "Legend=false",
                                   "--screenshot", file("plain.png")});
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    const QImage coloured(file("plain.png"));
    for (const QRgb c : {red, green, blue}) EXPECT_GT(pixels(coloured, c), 100) << std::hex << c;

    // A colour put by --set wins; the others keep their place in the sequence.
    const HostRun set = runHost({"run", "--db", plantDatabase(), "--history", "Boiler", "--set", "Legend=false",
                                 "--set", "DatapointColor(1)=5649426", "--screenshot", file("set.png")});
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    const QImage chosen(file("set.png"));
    EXPECT_EQ(pixels(chosen, red), 0);
    EXPECT_GT(pixels(chosen, qRgb(0x12, 0x34, 0x56)), 100);
    EXPECT_GT(pixels(chosen, green), 100);

    // With nothing put by --set the curves are drawn in those colours too, not only the legend's samples.
    const HostRun bare = runHost({"run", "--db", plantDatabase(), "--history", "Boiler", "--screenshot", file("bare.png")});
    ASSERT_EQ(bare.exitCode, 0) << bare.err.toStdString();
    EXPECT_GT(pixels(QImage(file("bare.png")), red), 300) << "the first datapoint's curve";
}

TEST_F(HostRunTest, StopSignalsSaveThePropertiesAsClosingDoes)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        QFile::remove(file("control.json"));
        QProcess host;
        host.setWorkingDirectory(dir.path());
        host.start(QStringLiteral(TAROX_HOST_PATH), {"run", "--db", plantDatabase(), "--history", "Boiler", "--set",
                                                     "ShowXGrid=true", "--props", file("control.json")});
        QByteArray out;
        while (!out.contains("The window is open") && host.waitForReadyRead(60000)) out += host.readAllStandardOutput();
        ASSERT_TRUE(out.contains("The window is open")) << host.readAllStandardError().toStdString();
        ::kill(static_cast<pid_t>(host.processId()), signal);
        ASSERT_TRUE(host.waitForFinished(60000)) << "signal " << signal;
        EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << "signal " << signal;
        EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
        QFile props(file("control.json"));
        ASSERT_TRUE(props.open(QIODevice::ReadOnly)) << "signal " << signal << " ended without saving";
        EXPECT_EQ(QJsonDocument::fromJson(props.readAll()).object().value("ShowXGrid"), QJsonValue(true));
    }
}

TEST_F(HostRunTest, TheAlarmListKeepsItsPropertiesInAFileOfItsOwn)
{
    // An alarm list without its toolbar, whose images are the only pure green of the window.
    const QString alarms = file("alarms.json");
    ASSERT_EQ(runHost({"render", "--control", "alarmlist", "--out", file("alarms.png"), "--props", alarms, "--set",
                       "ToolBarVisible=false"})
                  .exitCode,
              0);
    QFile::remove(file("control.json"));
    const HostRun run = runHost({"run", "--db", plantDatabase(), "--screenshot", file("window.png"), "--props",
                                 file("control.json"), "--alarm-props", alarms});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage shot(file("window.png"));
    int alarmToolbar = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) alarmToolbar += shot.pixel(x, y) == qRgb(0, 0xA0, 0);
    EXPECT_EQ(alarmToolbar, 0);
    QFile saved(alarms);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("\"ToolBarVisible\": false"));
    QFile history(file("control.json"));
    ASSERT_TRUE(history.open(QIODevice::ReadOnly));
    EXPECT_FALSE(history.readAll().contains("ToolBarVisible")) << "each control in its own file";

    const HostRun same = runHost({"run", "--props", alarms, "--alarm-props", alarms});
    EXPECT_EQ(same.exitCode, 2);
    EXPECT_TRUE(same.err.contains("--props and --alarm-props name the same file")) << same.err.toStdString();
}

TEST_F(HostRunTest, HistoryWithoutDatabaseIsAUsageError)
{
    const HostRun run = runHost({"run", "--history", "Boiler"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("--history needs --db"));
}

}  // namespace
