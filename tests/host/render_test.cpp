// Renders through taroxhost into image and PDF files. These tests need the
// control's Render: they show what a host gets from it.

#include "hosttest.h"

#include "support/damagedpage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include "support/fullfolder.h"

namespace {

// Adds render, which writes chart.png and returns it, and exact-colour pixel counters for checking
// what the control drew.
class HostRenderTest : public HostTest {
protected:
    // Renders with the arguments and returns the PNG it wrote.
    QImage render(QStringList args)
    {
        // Prepended in reverse, so the command reads render --out <path> followed by the caller's
        // arguments.
        args.prepend(file("chart.png"));
        args.prepend("--out");
        args.prepend("render");
        const HostRun run = runHost(args);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // A QImage of a file that was never written is null, which the callers' isNull checks
        // catch.
        return QImage(file("chart.png"));
    }

    // Counts only exact matches, so blended edge pixels of a colour are left out.
    static int pixelsOf(const QImage& image, QRgb color)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == color) ++count;
        return count;
    }
    // Ink is every pixel that is not pure white.
    static int inkOf(const QImage& image) { return image.width() * image.height() - pixelsOf(image, qRgb(255, 255, 255)); }
};

TEST_F(HostRenderTest, PngHasTheRequestedSizeAndResolution)
{
    const QImage image = render({"--size", "640x360", "--dpi", "192"});
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(640, 360));
    // Dots per metre times 0.0254 gives dots per inch. 192 dpi is about 7559.06 dots per metre,
    // stored as a whole number, hence the half-dot tolerance.
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 192.0, 0.5);
    EXPECT_NEAR(image.dotsPerMeterY() * 0.0254, 192.0, 0.5);
    EXPECT_GT(inkOf(image), 0);
}

TEST_F(HostRenderTest, ControlWithoutHistoryDrawsTheRedDesignSample)
{
    // With no history set, the control draws its design sample, which must hold more than 100 pure
    // red pixels.
    const QImage image = render({"--size", "800x450", "--set", "Legend=false"});
    EXPECT_GT(pixelsOf(image, qRgb(255, 0, 0)), 100);
}

// Colours are given with red in the low byte. 255 comes out as qRgb(255, 0, 0), and 16711680
// (0xFF0000) comes out as qRgb(0, 0, 255).
TEST_F(HostRenderTest, HistoryCurvesAreDrawnInTheirColours)
{
    // The first datapoint in red, the second in blue, legend off: the colours
    // can only come from the curves.
    const QImage image = render({"--size", "800x450", "--db", plantDatabase(), "--history", "Boiler", "--online",
                                 "--hours", "1", "--set", "Legend=false", "--set", "DatapointColor(1)=255", "--set",
                                 "DatapointColor(2)=16711680"});
    EXPECT_GT(pixelsOf(image, qRgb(255, 0, 0)), 100);
    EXPECT_GT(pixelsOf(image, qRgb(0, 0, 255)), 100);
}

TEST_F(HostRenderTest, HistoricWindowBeforeTheDataHasNoCurves)
{
    const QStringList common{"--size", "800x450", "--db", plantDatabase(), "--history", "Boiler", "--hours",
                             "1", "--set", "Legend=false", "--set", "DatapointColor(1)=255"};
    // An hour ending in 2001 lies before the demo data, so not a single red pixel may appear.
    const QImage before = render(QStringList(common) << "--end" << "2001-01-01 12:00");
    EXPECT_EQ(pixelsOf(before, qRgb(255, 0, 0)), 0);
    // --historic with no --end covers the recent hour, where the demo plant's two hours of history
    // lie.
    const QImage recent = render(QStringList(common) << "--historic");
    EXPECT_GT(pixelsOf(recent, qRgb(255, 0, 0)), 100);
}

TEST_F(HostRenderTest, StackedStripsWithDigitalStripRender)
{
    // Feed pump 1 alone in the digital strip: pump 2, drawn after it, would cover it while both run.
    const QImage image = render({"--size", "800x600", "--db", plantDatabase(), "--history", "Utilities", "--set",
                                 "StripCount=2", "--set", "StripIsDigital(2)=true", "--set", "DatapointStrip(1)=2",
                                 "--set", "DatapointStrip(2)=0", "--set", "DatapointColor(1)=255", "--set",
                                 "ShowXGrid=true", "--set", "ShowYGrid=true", "--set", "Legend=true"});
    // Only the size and some red of feed pump 1 are checked, not the layout of the two strips.
    EXPECT_EQ(image.size(), QSize(800, 600));
    EXPECT_GT(pixelsOf(image, qRgb(255, 0, 0)), 50);
}

TEST_F(HostRenderTest, PropertyFileKeepsTheControlsStateAcrossRuns)
{
    const QString props = file("ctrl.json");
    // The first run writes the property file from the two --set values.
    render({"--size", "400x300", "--set", "Legend=false", "--set", "ShowXGrid=true", "--props", props});
    QFile saved(props);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray first = saved.readAll();
    saved.close();
    const QJsonObject properties = QJsonDocument::fromJson(first).object();
    EXPECT_EQ(properties.value("Legend"), QJsonValue(false));
    EXPECT_EQ(properties.value("ShowXGrid"), QJsonValue(true));

    // The second run only loads and saves, and the file must come out byte for byte the same.
    render({"--size", "400x300", "--props", props});
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), first);
}

// Standard output names each file written: the picture first with its size, then the property
// file.
TEST_F(HostRenderTest, RenderTellsWhatItWrote)
{
    const HostRun run = runHost({"render", "--out", file("chart.png"), "--size", "640x360", "--props",
                                 file("ctrl.json")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "wrote " + file("chart.png") + " (640x360)\nwrote " + file("ctrl.json") +
                           " (the control's properties)\n");
}

TEST_F(HostRenderTest, TableModeSurvivesRenderingIntoThePropertyFile)
{
    const QString props = file("table.json");
    for (int run = 0; run < 2; ++run) {
        const QStringList set = run == 0 ? QStringList{"--set", "DisplayAsTable=true"} : QStringList{};
        // Run 0 sets DisplayAsTable and saves it. Run 1 only loads, renders and saves, and the
        // flag must still be true afterwards.
        render(QStringList{"--size", "400x300", "--db", plantDatabase(), "--history", "Boiler", "--props", props} + set);
        QFile saved(props);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(QJsonDocument::fromJson(saved.readAll()).object().value("DisplayAsTable"), QJsonValue(true))
            << "run " << run;
    }
}

TEST_F(HostRenderTest, PdfIsOnePageOfTheRequestedSize)
{
    const HostRun run = runHost({"render", "--out", file("chart.pdf"), "--size", "960x540", "--dpi", "96"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "wrote " + file("chart.pdf") + " (960x540)\n");
    QFile pdf(file("chart.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray text = pdf.readAll();
    EXPECT_TRUE(text.startsWith("%PDF-"));
    // The trailing newline keeps "/Type /Pages" from counting as a page.
    EXPECT_EQ(text.count("/Type /Page\n"), 1);
    // 960 × 540 pixels at 96 per inch: 10 × 5.625 inches, 720 × 405 points.
    EXPECT_TRUE(QString::fromLatin1(text).contains(QRegularExpression(R"(/MediaBox \[0 0 720(\.0*)? 405(\.0*)?\])")));
    // The chart's axis labels embed a font; an empty page has none.
    EXPECT_TRUE(text.contains("/FontFile")) << "the page is empty";
}

TEST_F(HostRenderTest, ADamagedPageFailsTheRenderWithTheDatabasesMessage)
{
    // Each case damages the root page of one table in a fresh copy of the plant database. One
    // table is read by the history and one by the alarm list.
    struct Case {
        const char* table;
        QStringList control;
    } cases[] = {{"HistoryValue", {"--history", "Boiler", "--hours", "0.5"}},
                 {"AlarmEvent", {"--control", "alarmlist"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const QString damaged = file("damaged.db");
        // QFile::copy fails when the target exists, so the copy from the previous case is removed
        // first.
        QFile::remove(damaged);
        ASSERT_TRUE(QFile::copy(plantDatabase(), damaged));
        damageRootPage(damaged.toStdString(), c.table);
        const HostRun run = runHost(QStringList{"render", "--out", file("damaged.png"), "--db", damaged} + c.control);
        EXPECT_EQ(run.exitCode, 1);
        // The database's message must come through inside the host's Render failed line, and it
        // must be the only taroxhost line.
        EXPECT_EQ(hostLines(run.err).join('\n'),
                  "taroxhost: Render failed: Catastrophic failure (0x8000FFFF): database disk image is malformed");
        EXPECT_FALSE(run.out.contains("wrote")) << run.out.toStdString();
        EXPECT_FALSE(QFile::exists(file("damaged.png")));
    }
}

TEST_F(HostRenderTest, PngThatCannotBeWrittenFailsAfterRendering)
{
    // The PNG's folder does not exist, so writing fails after the control has rendered; the
    // property file named beside it must not be saved.
    const HostRun run = runHost({"render", "--out", file("no/such/folder/a.png"), "--props", file("ctrl.json")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("cannot write")) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains("wrote")) << run.out.toStdString();
    EXPECT_FALSE(QFile::exists(file("ctrl.json")));  // nothing is saved after a failure
}

// The controls as `--control` names them, each with a property it saves.
struct ControlCase {
    const char* control;
    const char* set;
};
const ControlCase kControls[] = {{"history", "Legend=false"}, {"alarmlist", "ToolBarVisible=false"}};

// Returns an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(HostRenderTest, AFullDiskKeepsThePropertyFileAndFailsWithTheReason)
{
    const FullFolder full;
    // Mounting the small filesystem needs superuser rights; without them the test stops here with
    // that message.
    ASSERT_TRUE(full.mounted()) << FullFolder::kNeedsSuperuser;
    for (const ControlCase& c : kControls) {
        SCOPED_TRACE(c.control);
        const QString props = full.filePath(QString::fromLatin1(c.control) + ".json");
        // The first run saves on free space, giving the file that the full disk must not spoil.
        ASSERT_EQ(runHost({"render", "--control", c.control, "--out", file("a.png"), "--props", props}).exitCode, 0);
        const QByteArray saved = contentOf(props);
        ASSERT_FALSE(saved.isEmpty());
        full.fill();
        // The --set changes a saved property, so this run has a file to save.
        const HostRun run =
            runHost({"render", "--control", c.control, "--out", file("a.png"), "--props", props, "--set", c.set});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains("cannot save the control's properties to " + props + ": ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("There is not enough space on the disk.")) << run.err.toStdString();
        EXPECT_FALSE(run.out.contains("wrote " + props)) << run.out.toStdString();
        // The file from the first run must still hold exactly what it held.
        EXPECT_EQ(contentOf(props), saved);
        EXPECT_EQ(QDir(full.filePath({})).entryList(QDir::Files).filter(".tmp"), QStringList())
            << "no temporary file is left";
        // Removing .filler frees the space again, so the next control's first save succeeds.
        QFile::remove(full.filePath(".filler"));
    }
}

TEST_F(HostRenderTest, APictureThatDoesNotFitOnTheDiskFailsAndLeavesNoFile)
{
    const FullFolder full;
    ASSERT_TRUE(full.mounted()) << FullFolder::kNeedsSuperuser;
    // The folder is filled once, before any control renders into it.
    full.fill();
    for (const ControlCase& c : kControls) {
        for (const char* name : {"chart.png", "chart.pdf"}) {
            SCOPED_TRACE(std::string(c.control) + " " + name);
            const QString out = full.filePath(QString::fromLatin1(name));
            const HostRun run = runHost({"render", "--control", c.control, "--out", out});
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.contains("cannot write " + out + ": There is not enough space on the disk."))
                << run.err.toStdString();
            EXPECT_FALSE(run.out.contains("wrote")) << run.out.toStdString();
            // A partly written picture must not be left behind.
            EXPECT_FALSE(QFile::exists(out));
        }
    }
}

TEST_F(HostRenderTest, ANewerVersionsPropertiesSurviveASave)
{
    for (const ControlCase& c : kControls) {
        SCOPED_TRACE(c.control);
        const QString props = file("newer.json");
        QFile newer(props);
        ASSERT_TRUE(newer.open(QIODevice::WriteOnly));
        // The file holds a _Version and values the control is not given here; they must come back
        // unchanged after a load and save.
        newer.write(R"({"_Version": 65549, "BackColor": 255, "FlashRate": 500})");
        newer.close();
        ASSERT_EQ(runHost({"render", "--control", c.control, "--out", file("a.png"), "--props", props}).exitCode, 0);
        const QJsonObject saved = QJsonDocument::fromJson(contentOf(props)).object();
        EXPECT_EQ(saved.value("_Version"), QJsonValue(65549));
        EXPECT_EQ(saved.value("FlashRate"), QJsonValue(500));
        EXPECT_EQ(saved.value("BackColor"), QJsonValue(255));
        EXPECT_TRUE(saved.contains(c.control == std::string("history") ? "TimeSpan" : "AlarmGroup"))
            << "the control's own properties are saved beside them";
    }
}

}  // namespace

TEST_F(HostRenderTest, AlarmListShowsThePlantsEventsInTheirColours)
{
    // Every event: comings in dark red, goings in dark green.
    const QImage image = render({"--control", "alarmlist", "--size", "900x400", "--db", plantDatabase(), "--set",
                                 "AlarmStateFilter=0"});
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(900, 400));
    int red = 0, green = 0, toolbar = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Ranges rather than exact colours, so that text in dark red or dark green still
            // counts.
            red += c.red() >= 90 && c.green() <= 40 && c.blue() <= 40;
            green += c.green() >= 90 && c.red() <= 40 && c.blue() <= 40;
            toolbar += image.pixel(x, y) == qRgb(0, 0xA0, 0);  // the green of the toolbar's images
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(green, 100);
    EXPECT_GT(toolbar, 10);

    // The same control also renders to PDF; only the file's signature is checked.
    const HostRun pdf = runHost({"render", "--control", "alarmlist", "--out", file("alarms.pdf"), "--db", plantDatabase()});
    ASSERT_EQ(pdf.exitCode, 0) << pdf.err.toStdString();
    QFile written(file("alarms.pdf"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5).startsWith("%PDF"));
}

TEST_F(HostRenderTest, AlarmListKeepsItsPropertiesInThePropsFile)
{
    const QString props = file("alarms.json");
    const QImage first = render({"--control", "alarmlist", "--size", "900x400", "--db", plantDatabase(), "--props", props,
                                 "--set", "ToolBarVisible=false", "--set", "AlarmGroup=Boiler", "--set",
                                 "MaximumAge=2"});
    ASSERT_FALSE(first.isNull());
    QFile saved(props);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    EXPECT_TRUE(text.contains("\"ToolBarVisible\": false")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"AlarmGroup\": \"Boiler\"")) << text.toStdString();
    // The comma shows the value was written as a bare number followed by another key, not as a
    // string.
    EXPECT_TRUE(text.contains("\"MaximumAge\": 2,")) << "a span of days, put as a number: " << text.toStdString();
    // StateFormat0 was never set, so the file also holds properties left at their defaults.
    EXPECT_TRUE(text.contains("\"StateFormat0\"")) << text.toStdString();

    // Loaded again: still no toolbar, whose images are the only pure green of the window.
    const QImage second = render({"--control", "alarmlist", "--size", "900x400", "--db", plantDatabase(), "--props", props});
    ASSERT_FALSE(second.isNull());
    // The toolbar's green is the window's only pure green, so zero such pixels means it stayed
    // hidden.
    EXPECT_EQ(pixelsOf(second, qRgb(0, 0xA0, 0)), 0);
    // Rendering without the file gives the toolbar back, which shows the check above can fail.
    EXPECT_GT(pixelsOf(render({"--control", "alarmlist", "--size", "900x400", "--db", plantDatabase()}), qRgb(0, 0xA0, 0)), 10)
        << "without the file the toolbar shows";
}
