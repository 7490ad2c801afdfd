/*
 * Tests how ResourceModule::loadSatellite loads satellite libraries and looks up strings, bitmaps,
 * menus and dialog templates by numeric id. A loaded module stays loaded, and registered as a
 * folder under :/tarox-resources, until it is destroyed. A failed load keeps nothing loaded and
 * reports the path and the reason. The ResourceHandle fixture checks the free loaders, which read
 * from whichever module setResourceHandle made current.
 */
#include "platform/resources/resourcehandle.h"
#include "platform/resources/resourcemodule.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

namespace tarox {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// A failed load is recorded as a test failure together with the error text, but null is still
// returned, so callers can ASSERT on the pointer.
std::unique_ptr<ResourceModule> load(const std::string& path)
{
    std::string error;
    std::unique_ptr<ResourceModule> module = ResourceModule::loadSatellite(path, &error);
    EXPECT_TRUE(module) << error;
    return module;
}

bool isLoaded(const std::string& path)
{
    // RTLD_NOLOAD only returns a handle if the library is already loaded and never loads it. The
    // reference it takes is dropped at once, so the check does not keep the library alive.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library)
        dlclose(library);
    return library != nullptr;
}

TEST(ResourceSatellite, LoadsStringsById)
{
    const auto module = load(TEST_SATELLITE_A);
    ASSERT_TRUE(module);
    EXPECT_EQ(module->name(), TEST_SATELLITE_A);
    EXPECT_EQ(module->string(1), "Klartext");
    EXPECT_EQ(module->string(2), "Zeile eins\nZeile zwei");
    EXPECT_EQ(module->string(3), "Spalte\tSpalte");
    EXPECT_EQ(module->string(4), "C:\\Temp\\Tarox");
    EXPECT_EQ(module->string(5), "Gr\xC3\xB6\xC3\x9F" "e in \xC2\xB0" "C");
    EXPECT_EQ(module->string(6), "");
    EXPECT_EQ(module->string(7), "Erster\tTab bleibt");
    // Id 6 exists with empty text while id 8 does not, and string() tells the two apart by
    // returning nullopt for the missing one.
    EXPECT_EQ(module->string(8), std::nullopt);
    EXPECT_THAT(module->ids(ResourceType::String), ElementsAre(1, 2, 3, 4, 5, 6, 7));
}

TEST(ResourceSatellite, LoadsBitmapsById)
{
    const auto module = load(TEST_SATELLITE_A);
    ASSERT_TRUE(module);

    // Id 7 is also a string id, so ids are looked up per resource type.
    const QImage xpm = module->bitmap(7);
    ASSERT_EQ(xpm.size(), QSize(5, 3));
    EXPECT_EQ(xpm.pixel(4, 2), qRgb(255, 0, 0));
    EXPECT_EQ(xpm.pixel(2, 1), qRgb(0, 0, 255));
    // Pixel (0,0) is fully transparent, so only its alpha is checked.
    EXPECT_EQ(qAlpha(xpm.pixel(0, 0)), 0);

    const QImage png = module->bitmap(8);
    ASSERT_EQ(png.size(), QSize(2, 2));
    EXPECT_EQ(png.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(png.pixel(1, 0), qRgb(255, 255, 255));

    EXPECT_TRUE(module->bitmap(9).isNull());
    EXPECT_THAT(module->ids(ResourceType::Bitmap), ElementsAre(7, 8));
}

TEST(ResourceSatellite, LoadsMenusAndDialogTemplatesById)
{
    const auto module = load(TEST_SATELLITE_A);
    ASSERT_TRUE(module);

    const std::optional<Menu> menu = module->menu(100);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->items.size(), 2u);
    const MenuItem& view = menu->items[0];
    EXPECT_EQ(view.text, "&Ansicht");
    ASSERT_EQ(view.popup.size(), 3u);
    EXPECT_EQ(view.popup[0].text, "&Tabelle\tStrg+T");
    EXPECT_EQ(view.popup[0].id, 32771u);
    EXPECT_TRUE(view.popup[1].separator);
    ASSERT_EQ(view.popup[2].popup.size(), 2u);
    EXPECT_EQ(view.popup[2].popup[1].id, 32773u);
    EXPECT_EQ(menu->items[1].text, "&Hilfe");
    // A missing menu gives an empty optional rather than a Menu with no items.
    EXPECT_FALSE(module->menu(101));

    QFile source(TEST_SET_A_DIR "/dialogs/200.ui");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    // The template is the .ui source file's bytes unchanged.
    EXPECT_EQ(module->dialogTemplate(200), source.readAll());
    // A missing id gives a null QByteArray, not just an empty one.
    EXPECT_TRUE(module->dialogTemplate(201).isNull());

    EXPECT_THAT(module->ids(ResourceType::Menu), ElementsAre(100));
    EXPECT_THAT(module->ids(ResourceType::DialogTemplate), ElementsAre(200));
}

TEST(ResourceSatellite, StaysRegisteredAndLoadedUntilDestroyed)
{
    // Every registered set appears as a folder under this root.
    const auto registeredSets = [] { return QDir(QStringLiteral(":/tarox-resources")).entryList(); };
    const QStringList before = registeredSets();

    auto module = load(TEST_SATELLITE_A);
    ASSERT_TRUE(module);
    EXPECT_TRUE(isLoaded(TEST_SATELLITE_A));
    EXPECT_EQ(registeredSets().size(), before.size() + 1);

    // Destroying the module unloads the library and removes its folder, so the list matches its
    // earlier contents exactly.
    module.reset();
    EXPECT_FALSE(isLoaded(TEST_SATELLITE_A));
    EXPECT_EQ(registeredSets(), before);
}

TEST(ResourceSatellite, RejectsFilesThatAreNoSatelliteAndKeepsNothingLoaded)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // This file exists and has a satellite's name pattern, but holds text that dlopen cannot load.
    const std::string damaged = folder.filePath("libtaroxhis0409.loc").toStdString();
    {
        QFile file(QString::fromStdString(damaged));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1\tThis is a text file, not a library.\n");
    }

    struct Case {
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {folder.filePath("libtaroxhis0407.loc").toStdString(), "no such file"},
        {folder.path().toStdString(), "no such file"},
        {damaged, "not a loadable library"},
        {TEST_SATELLITE_NOENTRYPOINT, "no entry point TaroxResourceData"},
        {TEST_SATELLITE_BADDATA, "holds no valid resource data"},
        {TEST_SATELLITE_BADSTRINGS, "strings.txt: line 3: expected \"id<TAB>text\""},
        {TEST_SATELLITE_BADMENU, "menus/1.menu: line 1: popup \"&Datei\" is not closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(ResourceModule::loadSatellite(c.path, &error));
        EXPECT_THAT(error, StartsWith(c.path + ": "));
        EXPECT_THAT(error, HasSubstr(c.message));
        // Even the cases where dlopen succeeded, such as a missing entry point or bad data, must
        // not leave the library loaded.
        EXPECT_FALSE(isLoaded(c.path));
    }
}

// Restores the module's resource handle when a test ends.
class ResourceHandle : public ::testing::Test {
protected:
    // Puts back the handle captured when the fixture was built, so a test that switches handles
    // does not pass its choice on to later tests.
    void TearDown() override { setResourceHandle(saved_); }

private:
    ResourceModule* saved_ = currentResourceHandle();
};

TEST_F(ResourceHandle, LoadersFollowTheCurrentHandle)
{
    const auto german = load(TEST_SATELLITE_A);
    const auto english = load(TEST_SATELLITE_B);
    ASSERT_TRUE(german && english);

    setResourceHandle(german.get());
    EXPECT_EQ(currentResourceHandle(), german.get());
    EXPECT_EQ(loadString(1), "Klartext");
    EXPECT_EQ(loadString(2), "Zeile eins\nZeile zwei");
    EXPECT_EQ(loadString(5), "Gr\xC3\xB6\xC3\x9F" "e in \xC2\xB0" "C");
    EXPECT_EQ(loadBitmap(7).size(), QSize(5, 3));
    EXPECT_TRUE(loadMenu(100));
    EXPECT_FALSE(loadDialogTemplate(200).isEmpty());

    setResourceHandle(english.get());
    EXPECT_EQ(loadString(1), "Plain text");
    EXPECT_EQ(loadString(2), "Line one\nLine two");
    // loadString returns a plain string, so id 5 comes back empty from the English set.
    EXPECT_EQ(loadString(5), "");
    EXPECT_TRUE(loadBitmap(7).isNull());
    EXPECT_FALSE(loadMenu(100));
    EXPECT_TRUE(loadDialogTemplate(200).isNull());

    // With no current handle, every loader returns an empty or null result.
    setResourceHandle(nullptr);
    EXPECT_EQ(loadString(1), "");
    EXPECT_TRUE(loadBitmap(7).isNull());
    EXPECT_FALSE(loadMenu(100));
    EXPECT_TRUE(loadDialogTemplate(200).isNull());
}

} // namespace
} // namespace tarox
