// taroxhost's answers to bad arguments and to failures before anything is drawn.

#include "hosttest.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <QDir>
#include <QFile>

#include "support/fullfolder.h"

namespace {

// Gets runHost, file and hostLines from HostTest, with a fresh registry and output folder for each
// test.
class HostArgumentsTest : public HostTest {};

TEST_F(HostArgumentsTest, HelpPrintsTheUsageOnStandardOutput)
{
    // Help is accepted as an option, a short option, a bare word, and after either subcommand.
    const QStringList cases[] = {{"--help"}, {"-h"}, {"help"}, {"render", "--help"}, {"run", "-h"}};
    for (const auto& args : cases) {
        const HostRun run = runHost(args);
        EXPECT_EQ(run.exitCode, 0) << args.join(' ').toStdString();
        EXPECT_TRUE(run.out.startsWith("usage: taroxhost")) << args.join(' ').toStdString();
        EXPECT_TRUE(run.out.contains("--set NAME=VALUE")) << args.join(' ').toStdString();
        // Only taroxhost's own lines are checked, since the platform may add warnings of its own
        // to stderr.
        EXPECT_TRUE(hostLines(run.err).isEmpty()) << run.err.toStdString();
    }
}

// Exit code 2 marks a usage error, as opposed to 1 for a failure while working.
TEST_F(HostArgumentsTest, BadArgumentsExitWithTwoAndOneLinePointingToHelp)
{
    // The cases include an empty argument list and an unknown subcommand. They also cover an
    // option given to a subcommand that does not take it, render without --out, an unsupported
    // .bmp output, and sizes of zero or no number. Further cases are zero dpi, --db without
    // --history and the reverse, and --online with --historic or --end. Others are --days with
    // --hours, a month 13 or an unparsed date, negative hours, and malformed or missing --set
    // values. Last are an unknown control, and alarmlist given history options.
    const QStringList cases[] = {
        {},
        {"frobnicate"},
        {"register", "--verbose"},
        {"render"},
        {"render", "--out", "x.bmp"},
        {"render", "--out", "x.png", "--size", "0x10"},
        {"render", "--out", "x.png", "--size", "wide"},
        {"render", "--out", "x.png", "--dpi", "0"},
        {"render", "--out", "x.png", "--db", "plant.db"},
        {"render", "--out", "x.png", "--history", "Boiler"},
        {"render", "--out", "x.png", "--online", "--historic"},
        {"render", "--out", "x.png", "--online", "--end", "2024-03-01 10:00"},
        {"render", "--out", "x.png", "--end", "2024-13-01 10:00"},
        {"render", "--out", "x.png", "--end", "yesterday"},
        {"render", "--out", "x.png", "--hours", "-1"},
        {"render", "--out", "x.png", "--days", "1", "--hours", "2"},
        {"render", "--out", "x.png", "--set", "Legend"},
        {"render", "--out", "x.png", "--set", "=1"},
        {"render", "--out", "x.png", "--set", "StripLabel(1=x"},
        {"render", "--out", "x.png", "--set", "StripLabel()=x"},
        {"render", "--out", "x.png", "--set"},
        {"render", "--out", "x.png", "--frobnicate"},
        {"render", "--out", "x.png", "--module"},
        {"render", "--out", "x.png", "--control", "pie"},
        {"render", "--out", "x.png", "--control", "alarmlist", "--hours", "1"},
        {"render", "--out", "x.png", "--control", "alarmlist", "--online"},
        {"render", "--out", "x.png", "--control", "alarmlist", "--db", "plant.db", "--history", "Boiler"},
        {"run", "--frobnicate"},
        {"run", "--set", "Legend"},
        {"run", "--screenshot"},
    };
    for (const auto& args : cases) {
        const HostRun run = runHost(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
        const QStringList lines = hostLines(run.err);
        // ASSERT ends the test on the first case with other than one line, because lines[0] is
        // read next.
        ASSERT_EQ(lines.size(), 1) << args.join(' ').toStdString() << ": " << run.err.toStdString();
        EXPECT_TRUE(lines[0].endsWith("; see `taroxhost --help`")) << lines[0].toStdString();
        EXPECT_FALSE(run.err.contains("usage:")) << args.join(' ').toStdString();
        // x.png is relative, and the host runs in the fixture's folder, so file("x.png") is where
        // a wrongly accepted render would have written it.
        EXPECT_FALSE(QFile::exists(file("x.png")));
    }
}

TEST_F(HostArgumentsTest, ProblemIsNamedAboveTheUsage)
{
    // "12x" has no height, so the first taroxhost line names --size and the form it wants.
    const HostRun run = runHost({"render", "--out", file("a.png"), "--size", "12x"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(hostLines(run.err).value(0).startsWith("taroxhost: --size wants WIDTHxHEIGHT")) << run.err.toStdString();
}

TEST_F(HostArgumentsTest, MissingHistoryOrDatabaseFailsWithTheReason)
{
    struct Case {
        QString database;
        QString history;
        QString message;
    };
    // A text file with a .db name, which must fail to open just as a missing file does.
    QFile notADatabase(file("notes.db"));
    ASSERT_TRUE(notADatabase.open(QIODevice::WriteOnly));
    notADatabase.write("just some notes\n");
    notADatabase.close();
    // The Compressor case checks the lead-in. The "Boiler slow" case checks only the tail listing
    // the database's histories, in the order the host prints them.
    const Case cases[] = {
        {plantDatabase(), "Compressor", "The database has no history \"Compressor\""},
        {plantDatabase(), "Boiler slow",
         "; its histories: \"Boiler fast\", \"Boiler\", \"Tank farm\", \"Utilities\""},
        {file("missing.db"), "Boiler", "cannot open the process database"},
        {file("notes.db"), "Boiler", "cannot open the process database"},
    };
    for (const auto& c : cases) {
        // The host's exit code 1 separates these failures from the usage errors above.
        const HostRun run = runHost({"render", "--out", file("a.png"), "--db", c.database, "--history", c.history});
        EXPECT_EQ(run.exitCode, 1) << c.history.toStdString();
        const QStringList lines = hostLines(run.err);
        ASSERT_EQ(lines.size(), 1) << run.err.toStdString();
        EXPECT_TRUE(lines[0].contains(c.message)) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("usage:"));
        EXPECT_FALSE(QFile::exists(file("a.png")));
    }
}

// The control's own error text follows the property name and value. For the misspelled Legnd,
// datapointcolour and StripLable, the line also offers the nearest properties, even across a
// difference in case.
TEST_F(HostArgumentsTest, RefusedPropertyIsNamedWithTheControlsError)
{
    struct Case {
        const char* set;
        const char* message;
    };
    // The DatapointCount case checks only the lead-in, up to the quoted value.
    const Case cases[] = {
        {"Bogus=1", "cannot set Bogus to \"1\": Unknown name"},
        {"Legnd=false", "cannot set Legnd to \"false\": Unknown name. (0x80020006); nearest properties: Legend, "},
        {"datapointcolour(1)=255", "; nearest properties: DatapointColor, "},
        {"StripLable(2)=x", "; nearest properties: StripLabel, "},
        {"Legend=maybe", "cannot set Legend to \"maybe\": Type mismatch"},
        {"StripIsDigital(7)=true", "cannot set StripIsDigital(7) to \"true\": Invalid index"},
        {"DatapointStrip(1)=2", "cannot set DatapointStrip(1) to \"2\": Invalid index"},
        {"DatapointCount=3", "cannot set DatapointCount to \"3\""},
    };
    for (const auto& c : cases) {
        const HostRun run = runHost({"render", "--out", file("a.png"), "--set", c.set});
        EXPECT_EQ(run.exitCode, 1) << c.set;
        const QStringList lines = hostLines(run.err);
        ASSERT_EQ(lines.size(), 1) << run.err.toStdString();
        EXPECT_TRUE(lines[0].contains(c.message)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(file("a.png")));
    }
}

TEST_F(HostArgumentsTest, ANumberOutsideThePropertysRangeIsNamedSo)
{
    // MaximumAge is an alarm-list property, so --control alarmlist is needed. 99999999 parses as a
    // number but lies outside what the property accepts.
    const HostRun run = runHost(
        {"render", "--control", "alarmlist", "--out", file("a.png"), "--set", "MaximumAge=99999999"});
    EXPECT_EQ(run.exitCode, 1);
    const QStringList lines = hostLines(run.err);
    ASSERT_EQ(lines.size(), 1) << run.err.toStdString();
    EXPECT_TRUE(lines[0].contains("cannot set MaximumAge to \"99999999\": Out of present range."))
        << lines[0].toStdString();
}

// The half-written JSON must survive the failed load unchanged, so it is read back byte for byte.
TEST_F(HostArgumentsTest, UnreadablePropertyFileFailsAndIsLeftAlone)
{
    QFile props(file("ctrl.json"));
    ASSERT_TRUE(props.open(QIODevice::WriteOnly));
    props.write("{ \"Legend\": ");
    props.close();
    const HostRun run = runHost({"render", "--out", file("a.png"), "--props", file("ctrl.json")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("cannot load the control's properties from")) << run.err.toStdString();
    ASSERT_TRUE(props.open(QIODevice::ReadOnly));
    EXPECT_EQ(props.readAll(), "{ \"Legend\": ");
}

TEST_F(HostArgumentsTest, PdfThatCannotBeCreatedFails)
{
    // A PDF output in a missing folder fails with "cannot create".
    const HostRun run = runHost({"render", "--out", file("no/such/folder/a.pdf")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("cannot create")) << run.err.toStdString();
}

}  // namespace

namespace {

class HostInputTest : public HostTest {};

// Each case makes ctrl.json bad in a different way. The one error line must then carry the
// load-failure prefix, the path, and a cause with its hex error code.
TEST_F(HostInputTest, PropertyFileProblemsAreReportedWithTheirCause)
{
    const QString props = file("ctrl.json");
    // The oversized file is 16777216 + 1 bytes, one past the limit the message names. The font
    // name is 32 x's, one more than the 31 allowed.
    const struct {
        const char* what;
        std::function<void()> make;
        QString message;
    } cases[] = {
        {"damaged", [&] { QFile f(props); f.open(QIODevice::WriteOnly); f.write("{ \"Legend\": "); },
         "Invalid file format (0x800A0141): property file: "},
        // A FIFO without a writer would keep the reader waiting for ever, /dev/zero would never end.
        {"fifo", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(props).constData(), 0600), 0); },
         "Unspecified error (0x80004005): cannot read " + props + ": not a regular file"},
        {"device", [&] { QFile::link("/dev/zero", props); },
         "Unspecified error (0x80004005): cannot read " + props + ": not a regular file"},
        {"oversized", [&] { QFile f(props); f.open(QIODevice::WriteOnly); f.resize(16 * 1024 * 1024 + 1); },
         "Unspecified error (0x80004005): cannot read " + props + ": larger than 16777216 bytes"},
        {"long font name",
         [&] { QFile f(props); f.open(QIODevice::WriteOnly); f.write("{\"FontName\": \"" + QByteArray(32, 'x') + "\"}"); },
         "The parameter is incorrect. (0x80070057): a font name has at most 31 characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed first because mkfifo and QFile::link fail on an existing path, and a
        // leftover FIFO or link would change the next case.
        QFile::remove(props);
        // An ASSERT inside make returns only from the lambda, so the run still goes ahead and its
        // line is checked.
        c.make();
        const HostRun run = runHost({"render", "--out", file("a.png"), "--props", props});
        EXPECT_EQ(run.exitCode, 1);
        const QStringList lines = hostLines(run.err);
        ASSERT_EQ(lines.size(), 1) << run.err.toStdString();
        EXPECT_TRUE(lines[0].contains("cannot load the control's properties from " + props + ": " + c.message))
            << lines[0].toStdString();
        EXPECT_FALSE(QFile::exists(file("a.png")));
    }
}

TEST_F(HostInputTest, DamagedRegistryFileIsNamedWithItsLine)
{
    // The fixture's FreshRegistry gives the path of the file that holds HKEY_CLASSES_ROOT.
    const std::filesystem::path damaged = registry.file("HKEY_CLASSES_ROOT");
    std::ofstream(damaged) << "Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT\\CLSID]\n\"x\"=dword:zz\n";
    const HostRun run = runHost({"register"});
    EXPECT_EQ(run.exitCode, 1);
    const QStringList lines = hostLines(run.err);
    ASSERT_EQ(lines.size(), 1) << run.err.toStdString();
    EXPECT_TRUE(lines[0].contains(QString::fromStdString(damaged.string() + ": line 4: bad dword \"zz\"")))
        << lines[0].toStdString();
}

TEST_F(HostInputTest, UnregisteringOnAFullDiskNamesTheFileAndTheReason)
{
    const FullFolder full;
    // A filesystem small enough to fill needs superuser rights to mount; without them the test
    // stops here with that message.
    ASSERT_TRUE(full.mounted()) << FullFolder::kNeedsSuperuser;
    const QString folder = full.filePath("registry");
    // The 1 replaces any earlier value, and QProcess passes the environment on, so both runs below
    // use the registry on the small filesystem.
    setenv("TAROX_REGISTRY_DIR", QFile::encodeName(folder).constData(), 1);
    // register must succeed on free space first, so that unregister has files to change once the
    // disk is full.
    ASSERT_EQ(runHost({"register"}).exitCode, 0);
    full.fill();
    const HostRun run = runHost({"unregister"});
    EXPECT_EQ(run.exitCode, 1);
    const QStringList lines = hostLines(run.err);
    ASSERT_EQ(lines.size(), 1) << run.err.toStdString();
    // The lock file is the first the registry writes; a registry file would name itself.
    EXPECT_TRUE(lines[0].contains(QRegularExpression("unregistration of .* failed: .*: cannot (create|write) " + folder +
                                                     "/[A-Za-z_]+\\.(lock|reg): There is not enough space on the disk\\.")))
        << lines[0].toStdString();
}

TEST_F(HostInputTest, PropsAndOutNamingOneFileAreRefused)
{
    // An absolute path, a bare name and a ./ name. Each is relative to the folder the host runs
    // in, so all three name the same file as --out.
    for (const QString& props : {file("same.png"), QStringLiteral("same.png"), QStringLiteral("./same.png")}) {
        const HostRun run = runHost({"render", "--out", file("same.png"), "--props", props});
        EXPECT_EQ(run.exitCode, 2) << props.toStdString();
        EXPECT_TRUE(hostLines(run.err).value(0).contains("--props and --out name the same file")) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(file("same.png")));
    }
}

TEST_F(HostInputTest, FileNameThatIsNotUtf8IsRefusedRatherThanReplaced)
{
    // The shell passes the byte 0xFF, which no UTF-8 text holds; Qt would read it as U+FFFD.
    QProcess shell;
    shell.setWorkingDirectory(dir.path());
    // bash gets the host's path as $0, and $'a-\xff.png' makes bash pass the raw byte. Counting
    // render as argument 1 and --out as 2, the name is argument 3.
    shell.start("bash", {"-c", "\"$0\" render --out $'a-\\xff.png'", QStringLiteral(TAROX_HOST_PATH)});
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(shell.readAllStandardError()).contains("argument 3 is not UTF-8 text"));
    // No file of any name may appear in the folder, not even one with a replaced character.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

}  // namespace
