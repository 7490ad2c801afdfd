/*
 * Tests that Profile stores settings under a registry path built from "Software", the registry key
 * and the application name, and reads typed entries back. Whenever an entry is missing, has
 * another type or cannot be saved, the caller's default is returned instead. Each test runs on the
 * fresh folder that RegistryTest sets up.
 */
#include "registrytest.h"

#include "platform/registry/profile.h"
#include "platform/registry/regkey.h"

using ProfileTest = RegistryTest;

TEST_F(ProfileTest, SectionsLieBelowTheRegistryKeyAndTheApplicationName)
{
    Profile profile("Brantel\\Tarox", "Tarox History Control");
    EXPECT_EQ(profile.sectionPath("AlarmList"), "Software\\Brantel\\Tarox\\Tarox History Control\\AlarmList");
    EXPECT_EQ(profile.sectionPath(""), "Software\\Brantel\\Tarox\\Tarox History Control");

    // The written string is read back through RegKey at the full path, so both classes must use
    // the same store.
    ASSERT_TRUE(profile.writeString("AlarmList", "ColumnWidths", "140,70,210"));
    RegKey key;
    ASSERT_EQ(key.open(RegRoot::CurrentUser, "Software\\Brantel\\Tarox\\Tarox History Control\\AlarmList"), ERROR_SUCCESS);
    std::string text;
    ASSERT_EQ(key.queryString("ColumnWidths", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "140,70,210");

    // Another application name (another language) keeps its settings apart.
    EXPECT_EQ(Profile("Brantel\\Tarox", "Tarox Verlaufsanzeige").getString("AlarmList", "ColumnWidths", "none"), "none");
}

TEST_F(ProfileTest, EntriesOfTheWrongTypeOrMissingGiveTheDefault)
{
    Profile profile("Brantel\\Tarox", "Tarox");
    EXPECT_EQ(profile.getInt("Settings", "Interval", 10), 10u);
    EXPECT_EQ(profile.getString("Settings", "Name", "default"), "default");
    // A failed getBinary must leave the caller's vector untouched, here the single byte 9.
    std::vector<uint8_t> bytes = {9};
    EXPECT_FALSE(profile.getBinary("Settings", "Blob", &bytes));
    EXPECT_EQ(bytes, std::vector<uint8_t>{9});

    // A value above the signed 32-bit range must come back unchanged, so it has to be held as
    // unsigned.
    ASSERT_TRUE(profile.writeInt("Settings", "Interval", 0xfffffff0u));
    ASSERT_TRUE(profile.writeString("Settings", "Name", "Grüße"));
    const std::vector<uint8_t> blob = {0, 1, 255};
    ASSERT_TRUE(profile.writeBinary("Settings", "Blob", blob));
    ASSERT_TRUE(profile.writeBinary("Settings", "Empty", {}));

    EXPECT_EQ(profile.getInt("Settings", "Interval", 10), 0xfffffff0u);
    EXPECT_EQ(profile.getString("Settings", "Name", "default"), "Grüße");
    EXPECT_TRUE(profile.getBinary("Settings", "Blob", &bytes));
    EXPECT_EQ(bytes, blob);
    EXPECT_TRUE(profile.getBinary("Settings", "Empty", &bytes));
    EXPECT_TRUE(bytes.empty());

    // Reading an entry as a different type from the one it was written with gives the default.
    EXPECT_EQ(profile.getInt("Settings", "Name", 10), 10u);
    EXPECT_EQ(profile.getString("Settings", "Interval", "default"), "default");
    EXPECT_FALSE(profile.getBinary("Settings", "Name", &bytes));
}

TEST_F(ProfileTest, WriteThatCannotBeSavedReportsFalse)
{
    // A plain file in place of the folder makes saving fail, and the failed write must not be
    // readable afterwards either.
    writeFile(folder() / "plain", "x");
    registry::setFolder(folder() / "plain");
    Profile profile("Brantel\\Tarox", "Tarox");
    EXPECT_FALSE(profile.writeInt("Settings", "Interval", 5));
    EXPECT_EQ(profile.getInt("Settings", "Interval", 10), 10u);
}
