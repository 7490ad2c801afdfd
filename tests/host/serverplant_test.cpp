// taroxhost over a plant on a PostgreSQL server: the same plant in a file and
// on the server draws the same pictures; a server that is not there fails the
// render with a message that names it and shows no password.

#include "hosttest.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "procdb/database.h"
#include "procdb/simulator.h"
#include "support/testplant.h"

namespace {

class HostServerPlantTest : public HostTest {
protected:
    // The demo plant back-filled for two hours up to `end`.
    static void makePlant(const std::string& name, std::int64_t end)
    {
        auto database = procdb::Database::create(name);
        procdb::installPlant(*database, procdb::demoPlant());
        procdb::Simulator simulator(database, procdb::demoPlant());
        simulator.setLastSecond(end - 2 * 3600);
        simulator.advanceTo(end, false);
    }

    QImage render(const std::string& database, QStringList args, const char* out)
    {
        args << "--db" << QString::fromStdString(database) << "--out" << file(out) << "--size" << "800x450";
        args.prepend("render");
        const HostRun run = runHost(args);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QImage(file(out));
    }
};

TEST_F(HostServerPlantTest, ThePlantOnTheServerDrawsAsTheSamePlantInAFile)
{
    const std::int64_t end = procdb::currentSecond() / 60 * 60;
    TestPlace inFile(Engine::Sqlite);
    TestPlace onServer(Engine::Postgres);
    makePlant(inFile.name(), end);
    makePlant(onServer.name(), end);
    const QString endText = QDateTime::fromSecsSinceEpoch(end).toString(QStringLiteral("yyyy-MM-dd HH:mm"));

    struct Case {
        QStringList args;
    } cases[] = {
        {{"--history", "Boiler fast", "--end", endText, "--minutes", "30"}},
        {{"--history", "Boiler", "--end", endText, "--hours", "2", "--set", "DisplayAsTable=true"}},
        {{"--control", "alarmlist"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const QImage fromFile = render(inFile.name(), c.args, "file.png");
        const QImage fromServer = render(onServer.name(), c.args, "server.png");
        ASSERT_FALSE(fromFile.isNull());
        EXPECT_EQ(fromServer, fromFile);
    }
}

TEST_F(HostServerPlantTest, AServerThatIsNotThereFailsTheRenderNamingIt)
{
    // A port of 127.0.0.1 that was free a moment ago: nothing listens there.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    close(probe);
    const QString port = QString::number(ntohs(address.sin_port));
    const QString uri = "postgresql://tarox:Geheim42@127.0.0.1:" + port + "/plant";
    for (const QStringList& control : {QStringList{"--history", "Boiler"}, QStringList{"--control", "alarmlist"}}) {
        const HostRun run = runHost(QStringList{"render", "--db", uri, "--out", file("none.png")} + control);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains("127.0.0.1") && run.err.contains(port)) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("Geheim42")) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(file("none.png")));
    }
}

}  // namespace
