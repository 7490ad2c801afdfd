#include <gtest/gtest.h>

#include "module/languageselection.h"
#include "modulefiles.h"
#include "platform/registry/regkey.h"
#include "platform/resources/resourcemodule.h"

TEST(SatellitePath, ExtensionFromTheLastDotIsReplaced)
{
    EXPECT_EQ(satellitePath("/opt/x/TAROXHIS.OCX", 0x0409), "/opt/x/TAROXHIS0409.loc");
    EXPECT_EQ(satellitePath("/opt/a.b/libtaroxhis.so", 0x0C07), "/opt/a.b/libtaroxhis0C07.loc");
    EXPECT_EQ(satellitePath("/opt/a.b/module", 0x0809), "/opt/a.b/module0809.loc");
}

namespace {

struct SelectionCase {
    const char* what;
    std::optional<LCID> configured;
    LCID userLocale;
    std::vector<const char*> satellites;   // present satellite files
    std::vector<const char*> damaged;      // present but not loadable
    std::vector<const char*> tried;        // expected attempts, in order
    const char* loaded;                    // expected winner, or nullptr
};

}  // namespace

TEST(LanguageSelection, SearchesTheConfiguredOrUserLanguageThenItsSublanguages)
{
    const SelectionCase cases[] = {
        {"swiss german user, nothing there", std::nullopt, 0x0807, {}, {}, {"0407"}, nullptr},
        {"swiss german user, german there", std::nullopt, 0x0807, {"0407"}, {}, {"0407"}, "0407"},
        {"configured swiss german: no search", 0x0807, 0x0409, {"0407"}, {}, {"0807"}, nullptr},
        {"configured 0809, only 0409", 0x0809, 0x0407, {"0409"}, {}, {"0809", "0409"}, "0409"},
        {"configured 0409, only 0809", 0x0409, 0x0407, {"0809"}, {}, {"0409", "0809"}, "0809"},
        {"configured wins over user", 0x0409, 0x0809, {"0409", "0809"}, {}, {"0409"}, "0409"},
        {"user french, nothing", std::nullopt, 0x040C, {}, {}, {"040C", "080C", "0C0C"}, nullptr},
        {"damaged satellite is passed over", 0x0409, 0x0407, {"0C09"}, {"0409", "0809"}, {"0409", "0809", "0C09"},
         "0C09"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        for (const char* id : c.satellites) fs::copy_file(kAltSatellite, folder / ("libmod" + std::string(id) + ".loc"));
        for (const char* id : c.damaged) writeFile(folder / ("libmod" + std::string(id) + ".loc"), "not a library\n");

        const std::string module = (folder / "libmod.so").string();
        const LanguageChoice choice = selectLanguage(module, c.configured, c.userLocale);
        std::vector<std::string> expectedTried;
        for (const char* id : c.tried) expectedTried.push_back(satellitePath(module, std::stoul(id, nullptr, 16)));
        EXPECT_EQ(choice.tried, expectedTried) << c.what;
        if (c.loaded) {
            ASSERT_TRUE(choice.satellite) << c.what;
            EXPECT_EQ(choice.satellite->string(5200), "Tarox History Control (alt)") << c.what;
            EXPECT_EQ(choice.tried.back(), satellitePath(module, std::stoul(c.loaded, nullptr, 16))) << c.what;
        } else {
            EXPECT_FALSE(choice.satellite) << c.what;
        }
    }
}

TEST(LanguageSelection, ConfiguredLanguageIsADoubleWordFromUserThenMachine)
{
    FreshRegistry reg;
    EXPECT_FALSE(configuredLanguage());

    RegKey machine;
    ASSERT_EQ(machine.create(RegRoot::LocalMachine, "Software\\Brantel\\Tarox"), ERROR_SUCCESS);
    ASSERT_EQ(machine.setDword("Language", 0x0809), ERROR_SUCCESS);
    EXPECT_EQ(configuredLanguage(), 0x0809u);

    RegKey user;
    ASSERT_EQ(user.create(RegRoot::CurrentUser, "Software\\Brantel\\Tarox"), ERROR_SUCCESS);
    ASSERT_EQ(user.setString("Language", "1033"), ERROR_SUCCESS);
    EXPECT_EQ(configuredLanguage(), 0x0809u) << "a string value counts as absent";

    ASSERT_EQ(user.setDword("Language", 0x0409), ERROR_SUCCESS);
    EXPECT_EQ(configuredLanguage(), 0x0409u);
}
