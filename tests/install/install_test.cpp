// Installs the build into a fresh prefix, moves the prefix, and uses it as an
// application would: the example under examples/ configured with
// find_package(Tarox) and built, then run offscreen on a demo plant made by
// the installed procdb tool, with no library path but the run paths; the
// installed Designer plugin loaded from there.

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPluginLoader>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <string>

#include "support/qtapplication.h"

namespace {

struct Result {
    int exitCode = -1;
    QString output;
};

// Runs a program to its end with the environment given, its output and errors together.
Result run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(240'000)) return {-1, program + " did not finish: " + process.errorString()};
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, QString::fromLocal8Bit(process.readAll())};
}

std::string describe(const QString& step, const Result& result)
{
    return (step + " exited with " + QString::number(result.exitCode) + ":\n" + result.output).toStdString();
}

// The run path each installed binary carries, as readelf lists it; empty for none.
QString runPath(const QString& file)
{
    const Result dynamic = run(QStringLiteral("readelf"), {QStringLiteral("-d"), file},
                               QProcessEnvironment::systemEnvironment());
    const auto match = QRegularExpression(QStringLiteral(R"(\((?:RUNPATH|RPATH)\)[^\[]*\[([^\]]*)\])"))
                           .match(dynamic.output);
    return match.hasMatch() ? match.captured(1) : QString();
}

}  // namespace

TEST(Install, AnApplicationBuildsAgainstAMovedPrefixAndShowsBothControls)
{
    ensureQtApplication<QCoreApplication>();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();

    const QString staged = work.filePath(QStringLiteral("staged"));
    const Result install = run(TAROX_CMAKE, {"--install", TAROX_BUILD_DIR, "--prefix", staged}, system);
    ASSERT_EQ(install.exitCode, 0) << describe("cmake --install", install);
    const QString prefix = work.filePath(QStringLiteral("moved"));
    ASSERT_TRUE(QDir().rename(staged, prefix));
    const QDir lib(prefix + "/" TAROX_INSTALL_LIBDIR);
    const QDir bin(prefix + "/" TAROX_INSTALL_BINDIR);

    // Every installed binary finds the others relative to itself.
    for (const QString& file : {lib.filePath("libtaroxwidgets-qt6.so"), lib.filePath("libtaroxhis.so"),
                                lib.filePath("libtaroxauto.so"), lib.filePath("libtaroxgdi.so"),
                                lib.filePath("libtaroxregistry.so"), lib.filePath("libprocdb.so"),
                                bin.filePath("procdb")}) {
        ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
        EXPECT_TRUE(runPath(file).startsWith(QStringLiteral("$ORIGIN"))) << file.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(lib.filePath("libtaroxhis0409.loc")));

    // The Designer plugin where QT_PLUGIN_PATH=<prefix>/lib/qt6/plugins
    // points Designer, loading with the libraries of the moved prefix.
    const QString plugin = lib.filePath("qt6/plugins/designer/libtaroxdesigner.so");
    EXPECT_TRUE(runPath(plugin).startsWith(QStringLiteral("$ORIGIN"))) << plugin.toStdString();
    QPluginLoader designer(plugin);
    EXPECT_TRUE(designer.load()) << designer.errorString().toStdString();
    EXPECT_EQ(designer.metaData().value("className").toString(), QStringLiteral("TaroxWidgetCollection"));

    // pkg-config finds the headers and the library where the prefix lies now.
    QProcessEnvironment pkgEnvironment = system;
    pkgEnvironment.insert("PKG_CONFIG_PATH", lib.filePath("pkgconfig"));
    const Result flags = run("pkg-config", {"--cflags", "--libs", "taroxwidgets-qt6"}, pkgEnvironment);
    ASSERT_EQ(flags.exitCode, 0) << describe("pkg-config", flags);
    const auto include = QRegularExpression(QStringLiteral(R"(-I(\S+))")).match(flags.output);
    const auto library = QRegularExpression(QStringLiteral(R"(-L(\S+))")).match(flags.output);
    ASSERT_TRUE(include.hasMatch() && library.hasMatch()) << flags.output.toStdString();
    EXPECT_TRUE(QFileInfo::exists(include.captured(1) + "/tarox/historywidget.h")) << flags.output.toStdString();
    EXPECT_TRUE(QFileInfo::exists(library.captured(1) + "/libtaroxwidgets-qt6.so")) << flags.output.toStdString();
    EXPECT_TRUE(flags.output.contains("-ltaroxwidgets-qt6")) << flags.output.toStdString();

    const QString build = work.filePath(QStringLiteral("example"));
    QStringList configure{"-S", TAROX_EXAMPLES_DIR, "-B", build, "-G", TAROX_GENERATOR,
                          "-DCMAKE_PREFIX_PATH=" + prefix, "-DCMAKE_CXX_COMPILER=" TAROX_CXX_COMPILER};
    if (!QString(TAROX_CXX_LAUNCHER).isEmpty()) configure << "-DCMAKE_CXX_COMPILER_LAUNCHER=" TAROX_CXX_LAUNCHER;
    // Libraries built with sanitizers load their runtime only into a program built with it.
    if (!QString(TAROX_SANITIZE).isEmpty())
        configure << "-DCMAKE_CXX_FLAGS=-fsanitize=" TAROX_SANITIZE << "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=" TAROX_SANITIZE;
    const Result configured = run(TAROX_CMAKE, configure, system);
    ASSERT_EQ(configured.exitCode, 0) << describe("cmake (examples)", configured);
    const Result built = run(TAROX_CMAKE, {"--build", build}, system);
    ASSERT_EQ(built.exitCode, 0) << describe("cmake --build (examples)", built);

    const QString plant = work.filePath(QStringLiteral("plant.db"));
    const Result created =
        run(bin.filePath("procdb"), {"create", plant, "--demo", "--days", "0.02"}, system);
    ASSERT_EQ(created.exitCode, 0) << describe("procdb create", created);

    QProcessEnvironment appEnvironment = system;
    appEnvironment.remove("LD_LIBRARY_PATH");
    appEnvironment.insert("QT_QPA_PLATFORM", "offscreen");
    appEnvironment.insert("TAROX_REGISTRY_DIR", work.filePath(QStringLiteral("registry")));
    const QString shot = work.filePath(QStringLiteral("shot.png"));
    const Result shown =
        run(build + "/plantscreen", {"--db", plant, "--screenshot", shot}, appEnvironment);
    ASSERT_EQ(shown.exitCode, 0) << describe("plantscreen", shown);

    // Not blank: the legend names the history's datapoints, the first in the
    // example's red, and the alarm list below is drawn in more than its
    // background colours.
    QImage image(shot);
    ASSERT_FALSE(image.isNull()) << shown.output.toStdString();
    image = image.convertToFormat(QImage::Format_RGB32);
    bool firstColour = false;
    QSet<QRgb> lowerColours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            firstColour = firstColour || QColor(image.pixel(x, y)) == QColor(Qt::red);
            if (y > image.height() / 2) lowerColours.insert(image.pixel(x, y));
        }
    EXPECT_TRUE(firstColour) << "no datapoint in red in " << shot.toStdString();
    EXPECT_GT(lowerColours.size(), 3) << "the alarm list is blank";
}
