// The procdb tool, run as a separate process.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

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
    EXPECT_TRUE(created.out.contains("datapoints:   20")) << created.out.toStdString();
    EXPECT_TRUE(created.out.contains("\"Boiler fast\": every 1 s, 4 datapoints, 4320 samples")) << created.out.toStdString();
    const Result info = runTool({"info", file});
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_TRUE(info.out.contains("alarm groups: 3"));
    const Result again = runTool({"create", file, "--demo"});
    EXPECT_EQ(again.exitCode, 1) << "an existing file is not overwritten";
    EXPECT_TRUE(again.err.contains("already exists"));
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
        {{}, 2, "Usage"},
        {{"create"}, 2, "needs a FILE"},
        {{"create", dir.filePath("a.db"), "--demo", "--days", "-1"}, 2, "--days"},
        {{"create", dir.filePath("a.db"), "--demo", "--days", "many"}, 2, "--days"},
        {{"create", dir.filePath("a.db"), "--days", "1"}, 2, "--days needs --demo"},
        {{"frobnicate", dir.filePath("a.db")}, 2, "unknown command"},
        {{"info", dir.filePath("missing.db")}, 1, "no such file"},
        {{"info", damaged}, 1, "not a database"},
        {{"run", damaged}, 1, "not a database"},
    };
    for (const auto& c : cases) {
        const Result r = runTool(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
    }
    EXPECT_EQ(QFileInfo(damaged).size(), 8192) << "a damaged file is left as it was";
}
