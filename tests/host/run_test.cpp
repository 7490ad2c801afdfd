// taroxhost run: the window hosting the history control on a live database,
// its screenshot and the property file it keeps.

#include "hosttest.h"

#include <QFile>
#include <QImage>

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
    QFile props(file("control.json"));
    ASSERT_TRUE(props.open(QIODevice::ReadOnly)) << "the properties are saved when the window closes";
    EXPECT_TRUE(props.readAll().contains("TimeSpan"));
}

TEST_F(HostRunTest, HistoryWithoutDatabaseIsAUsageError)
{
    const HostRun run = runHost({"run", "--history", "Boiler"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("--history needs --db"));
}

}  // namespace
