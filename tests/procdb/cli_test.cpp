// The procdb tool, run as a separate process.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <fstream>

#include "support/testplant.h"

namespace {

struct Result {
    int exitCode;
    QString out;
    QString err;
};

Result runTool(const QStringList& args)
{
    const QString tool = QFileInfo(QFile::symLinkTarget("/proc/self/exe")).dir().filePath("procdb");
    QProcess process;
    process.start(tool, args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace

TEST(procdbTool, CreatesADemoDatabaseAndDescribesIt)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("plant.db");
    const Result created = runTool({"create", file, "--demo", "--days", "0.05"});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    // Not on a terminal: a few progress lines, no carriage returns.
    EXPECT_EQ(created.err, "Back-filling 0.05 days of the demo plant: 0%\n"
                           "Back-filling 0.05 days of the demo plant: 83%\n"
                           "Back-filling 0.05 days of the demo plant: done.\n");
    EXPECT_TRUE(created.out.contains("datapoints:   20")) << created.out.toStdString();
    EXPECT_TRUE(created.out.contains("\"Boiler fast\": every 1 s, 4 datapoints, 4320 samples")) << created.out.toStdString();
    const Result info = runTool({"info", file});
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_TRUE(info.out.contains("alarm groups: 3"));
    const Result again = runTool({"create", file, "--demo"});
    EXPECT_EQ(again.exitCode, 1) << "an existing file is not overwritten";
    EXPECT_TRUE(again.err.contains("already exists"));
}

TEST(procdbTool, MakesADemoPlantOnAServerAndNeverShowsItsPassword)
{
    TestPlace place(Engine::Postgres);
    // The password from the server's password file, written into the URI as a user might.
    std::ifstream passwords(std::getenv("PGPASSFILE"));
    std::string line;
    std::getline(passwords, line);
    const std::string password = line.substr(line.rfind(':') + 1);
    ASSERT_FALSE(password.empty());
    std::string uri = place.name();
    uri.replace(uri.find("tarox@"), 6, "tarox:" + password + "@");
    const QString plant = QString::fromStdString(uri);
    const QString secret = QString::fromStdString(password);

    const Result created = runTool({"create", plant, "--demo", "--days", "0.05"});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_EQ(created.err, "Back-filling 0.05 days of the demo plant: 0%\n"
                           "Back-filling 0.05 days of the demo plant: 83%\n"
                           "Back-filling 0.05 days of the demo plant: done.\n");
    EXPECT_TRUE(created.out.contains("\"Boiler fast\": every 1 s, 4 datapoints, 4320 samples")) << created.out.toStdString();
    EXPECT_TRUE(created.out.contains("Process database postgresql://tarox:********@127.0.0.1:")) << created.out.toStdString();
    const Result info = runTool({"info", plant});
    EXPECT_EQ(info.exitCode, 0);
    const Result again = runTool({"create", plant, "--demo"});
    EXPECT_EQ(again.exitCode, 1) << "an existing plant is not overwritten";
    EXPECT_TRUE(again.err.contains("already holds a process database")) << again.err.toStdString();
    for (const Result& r : {created, info, again})
        EXPECT_FALSE(r.out.contains(secret) || r.err.contains(secret)) << (r.out + r.err).toStdString();
}

TEST(procdbTool, RefusesBadArgumentsAndDamagedFiles)
{
    QTemporaryDir dir;
    const QString damaged = dir.filePath("damaged.db");
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{}, 2, "name a command"},
        {{"create"}, 2, "create needs a DATABASE"},
        {{"info"}, 2, "info needs a DATABASE"},
        {{"create", dir.filePath("a.db"), "--frobnicate"}, 2, "unknown argument \"--frobnicate\""},
        {{"info", dir.filePath("a.db"), "extra"}, 2, "unknown argument \"extra\""},
        {{"create", dir.filePath("a.db"), "--demo", "--days", "-1"}, 2, "--days"},
        {{"create", dir.filePath("a.db"), "--demo", "--days", "many"}, 2, "--days"},
        {{"create", dir.filePath("a.db"), "--days", "1"}, 2, "--days needs --demo"},
        {{"frobnicate", dir.filePath("a.db")}, 2, "unknown command \"frobnicate\""},
        {{"frobnicate"}, 2, "unknown command \"frobnicate\""},
        {{"info", dir.filePath("missing.db")}, 1, "no such file"},
        {{"info", damaged}, 1, "not a database"},
        {{"run", damaged}, 1, "not a database"},
    };
    for (const auto& c : cases) {
        const Result r = runTool(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
        // One line: the cause, and for bad arguments where the usage is.
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        if (c.exitCode == 2) {
            EXPECT_TRUE(r.err.endsWith("; see `procdb --help`\n")) << r.err.toStdString();
        }
    }
    EXPECT_EQ(QFileInfo(damaged).size(), 8192) << "a damaged file is left as it was";
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("a.db"))) << "refused arguments make no file";
}

TEST(procdbTool, HelpPrintsTheUsageOnStandardOutput)
{
    for (const QStringList& args : {QStringList{"--help"}, {"-h"}, {"help"}, {"create", "--help"}}) {
        const Result r = runTool(args);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.startsWith("usage: procdb create DATABASE")) << r.out.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
}

TEST(procdbTool, SecondRunIsRefusedUntilTheFirstEndsEvenByBeingKilled)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("plant.db");
    ASSERT_EQ(runTool({"create", file, "--demo", "--days", "0.01"}).exitCode, 0);
    const QString tool = QFileInfo(QFile::symLinkTarget("/proc/self/exe")).dir().filePath("procdb");
    auto startRun = [&](QProcess& process) {
        process.start(tool, {"run", file});
        QByteArray out;
        while (!out.contains("Simulating live") && process.waitForReadyRead(30000)) out += process.readAllStandardOutput();
        return out.contains("Simulating live");
    };
    QProcess first;
    ASSERT_TRUE(startRun(first));
    const Result second = runTool({"run", file});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.err.contains("another simulator already runs on")) << second.err.toStdString();
    first.kill();  // SIGKILL: no destructor runs, the kernel drops the lock
    ASSERT_TRUE(first.waitForFinished(10000));
    QProcess third;
    EXPECT_TRUE(startRun(third));
    third.terminate();
    EXPECT_TRUE(third.waitForFinished(10000));
    EXPECT_EQ(third.exitCode(), 0);
}

TEST(procdbTool, FileNameThatIsNotUtf8IsKeptAsItsBytes)
{
    QTemporaryDir dir;
    const QString tool = QFileInfo(QFile::symLinkTarget("/proc/self/exe")).dir().filePath("procdb");
    // The shell passes the byte 0xFF, which no UTF-8 text holds, in the name.
    QProcess shell;
    shell.setWorkingDirectory(dir.path());
    shell.start("bash", {"-c", "\"$0\" create $'plant-\\xff.db' >/dev/null && \"$0\" info $'plant-\\xff.db' >/dev/null"
                               " && ls | head -1 | od -An -tx1",
                         tool});
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromLatin1(shell.readAllStandardOutput()).simplified(),
              "70 6c 61 6e 74 2d ff 2e 64 62 0a");
}

TEST(procdbTool, CreateThatFailsLeavesNoFile)
{
    QTemporaryDir dir;
    const QString tool = QFileInfo(QFile::symLinkTarget("/proc/self/exe")).dir().filePath("procdb");
    // A file size limit of 1 MB stands for a full disk: writes beyond it fail
    // with EFBIG (the signal that would end the process is ignored).
    QProcess shell;
    shell.setWorkingDirectory(dir.path());
    shell.start("bash", {"-c", "trap '' XFSZ; ulimit -f 1024; exec \"$0\" create plant.db --demo --days 1", tool});
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.exitCode(), 1);
    EXPECT_TRUE(shell.readAllStandardError().contains("procdb: ")) << "the cause is named";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList()) << "no half plant, no temporary";
}
