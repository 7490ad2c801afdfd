/*
 * Tests RegKey, the handle for creating, opening and editing keys and values in the file-backed
 * store that RegistryTest points at a temporary folder. It checks that names match without regard
 * to case but keep their first spelling, and that open never creates while create does. It also
 * covers how queryValue enforces a byte limit, which types the typed queries accept, and how
 * strings are kept as UTF-16. Finally, it covers how deleting a subtree affects keys still open on
 * it, and which names and closed handles are refused with which status.
 */
#include "registrytest.h"

#include "platform/registry/regkey.h"
#include "platform/registry/regstring.h"

#include <string>
#include <vector>

using RegKeyTest = RegistryTest;

TEST_F(RegKeyTest, NamesMatchWithoutRegardToCaseAndKeepTheCaseTheyWereCreatedWith)
{
    RegKey key;
    ASSERT_EQ(key.create(RegRoot::CurrentUser, "Software\\Brantel\\Tarox\\Ölstand"), ERROR_SUCCESS);
    // The second create reuses the existing levels whatever their case and only adds Neu; case
    // folding must cover Ö as well.
    ASSERT_EQ(key.create(RegRoot::CurrentUser, "SOFTWARE\\brantel\\TAROX\\ölSTAND\\Neu"), ERROR_SUCCESS);
    ASSERT_EQ(key.open(RegRoot::CurrentUser, "software\\BRANTEL\\tarox"), ERROR_SUCCESS);
    // Only the first spelling of the key is listed.
    EXPECT_EQ(key.subKeyNames(), std::vector<std::string>{"Ölstand"});

    ASSERT_EQ(key.setDword("Language", 0x409), ERROR_SUCCESS);
    // The same value is named again in another case, so the data is replaced but the stored name
    // stays Language.
    ASSERT_EQ(key.setDword("LANGUAGE", 0x407), ERROR_SUCCESS);
    uint32_t language = 0;
    EXPECT_EQ(key.queryDword("language", &language), ERROR_SUCCESS);
    EXPECT_EQ(language, 0x407u);
    EXPECT_EQ(key.valueNames(), std::vector<std::string>{"Language"});

    // The root's .reg file already holds the changes when it is read here, with each key in its
    // first spelling.
    const std::string file = readFile(fileOf(RegRoot::CurrentUser));
    EXPECT_NE(file.find("[HKEY_CURRENT_USER\\Software\\Brantel\\Tarox\\Ölstand\\Neu]\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\"Language\"=dword:00000407\n"), std::string::npos) << file;
}

TEST_F(RegKeyTest, LevelByLevelCreateThenOpenWithoutCreating)
{
    const std::vector<std::string> levels = {"Software", "Brantel", "Tarox", "TaroxPro", "SpecialControls"};
    const std::string clsid = "{5A1C0B62-3F0E-4C8B-9D1A-7E2F40C3B911}";

    RegKey key;
    // An empty path opens the root itself.
    ASSERT_EQ(key.open(RegRoot::LocalMachine, ""), ERROR_SUCCESS);
    for (const std::string& level : levels) {
        RegKey next;
        ASSERT_EQ(next.createSub(key, level), ERROR_SUCCESS) << level;
        key = std::move(next);
        // After the move the source is expected to be closed.
        EXPECT_FALSE(next.isOpen());
    }
    ASSERT_EQ(key.setString("History", clsid), ERROR_SUCCESS);

    RegKey walk;
    ASSERT_EQ(walk.open(RegRoot::LocalMachine, ""), ERROR_SUCCESS);
    for (const std::string& level : levels)
        ASSERT_EQ(walk.openSub(walk, level), ERROR_SUCCESS) << level;
    RegType type = REG_NONE;
    std::vector<uint8_t> data;
    ASSERT_EQ(walk.queryValue("History", &type, &data, 256), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(data, toRegString(clsid));

    // Opening never creates: a missing level fails and leaves the key where it was.
    EXPECT_EQ(walk.openSub(walk, "Missing"), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(walk.isOpen());
    // Null type and data only ask whether the value exists.
    EXPECT_EQ(walk.queryValue("History", nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(RegKey().open(RegRoot::LocalMachine, "Software\\Brantel\\Missing"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(readFile(fileOf(RegRoot::LocalMachine)).find("Missing"), std::string::npos);
}

TEST_F(RegKeyTest, QueryValueHonoursTheByteLimit)
{
    RegKey key;
    ASSERT_EQ(key.create(RegRoot::LocalMachine, "Software\\Limit"), ERROR_SUCCESS);
    // 127 characters in UTF-16 are 254 bytes plus a 2-byte terminator, exactly 256; 128 characters
    // need 258.
    ASSERT_EQ(key.setString("Fits", std::string(127, 'x')), ERROR_SUCCESS);    // 256 bytes with the terminator
    ASSERT_EQ(key.setString("TooLong", std::string(128, 'x')), ERROR_SUCCESS); // 258 bytes

    RegType type = REG_NONE;
    std::vector<uint8_t> data;
    EXPECT_EQ(key.queryValue("Fits", &type, &data, 256), ERROR_SUCCESS);
    EXPECT_EQ(data.size(), 256u);

    type = REG_NONE;
    // Over the limit, the call fails with ERROR_MORE_DATA, still reports the type, returns no
    // bytes, and lastError names the size needed.
    EXPECT_EQ(key.queryValue("TooLong", &type, &data, 256), ERROR_MORE_DATA);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_TRUE(data.empty());
    EXPECT_NE(registry::lastError().find("258"), std::string::npos) << registry::lastError();

    // Without a limit, the whole value is returned.
    EXPECT_EQ(key.queryValue("TooLong", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(data.size(), 258u);
    EXPECT_EQ(key.queryValue("Absent", &type, &data, 256), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegKeyTest, FourByteValuesAreReadRawWhateverTheirType)
{
    RegKey key;
    ASSERT_EQ(key.create(RegRoot::CurrentUser, "Software\\Brantel\\Tarox\\Tarox\\Settings"), ERROR_SUCCESS);
    const std::vector<uint8_t> thirty = {30, 0, 0, 0};
    for (const RegType type : {REG_DWORD, REG_BINARY, REG_SZ, REG_NONE, RegType(0x99)}) {
        ASSERT_EQ(key.setValue("HistoryUpdateInterval", type, thirty), ERROR_SUCCESS);
        RegType read = REG_NONE;
        std::vector<uint8_t> data;
        // queryValue returns the stored bytes and type whatever the type is.
        ASSERT_EQ(key.queryValue("HistoryUpdateInterval", &read, &data, 4), ERROR_SUCCESS) << type;
        EXPECT_EQ(read, type);
        EXPECT_EQ(data, thirty);

        uint32_t number = 0;
        // queryDword accepts only REG_DWORD and otherwise leaves the number untouched, so it stays
        // 0.
        EXPECT_EQ(key.queryDword("HistoryUpdateInterval", &number), type == REG_DWORD ? ERROR_SUCCESS : ERROR_UNSUPPORTED_TYPE)
            << type;
        EXPECT_EQ(number, type == REG_DWORD ? 30u : 0u);
    }
    const std::vector<uint8_t> five = {1, 2, 3, 4, 5};
    ASSERT_EQ(key.setValue("HistoryUpdateInterval", REG_DWORD, five), ERROR_SUCCESS);
    std::vector<uint8_t> data;
    // Five bytes exceed the limit of 4, and queryDword also refuses a REG_DWORD that is not
    // exactly four bytes long.
    EXPECT_EQ(key.queryValue("HistoryUpdateInterval", nullptr, &data, 4), ERROR_MORE_DATA);
    uint32_t number = 0;
    EXPECT_EQ(key.queryDword("HistoryUpdateInterval", &number), ERROR_UNSUPPORTED_TYPE);
}

TEST_F(RegKeyTest, StringsAreStoredAsUtf16WithTheirTerminatingZero)
{
    RegKey key;
    ASSERT_EQ(key.create(RegRoot::CurrentUser, "Software\\Text"), ERROR_SUCCESS);
    ASSERT_EQ(key.setString("", "Grüße"), ERROR_SUCCESS);
    RegType type = REG_NONE;
    std::vector<uint8_t> data;
    ASSERT_EQ(key.queryValue("", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    // ü and ß are single UTF-16 units, 0x00fc and 0x00df, stored low byte first and followed by a
    // two-byte zero.
    EXPECT_EQ(data, (std::vector<uint8_t>{'G', 0, 'r', 0, 0xfc, 0, 0xdf, 0, 'e', 0, 0, 0}));

    // queryString accepts REG_SZ and REG_EXPAND_SZ with or without the terminator; other types
    // fail and leave the text empty.
    const struct {
        const char* name;
        RegType type;
        std::vector<uint8_t> data;
        RegStatus status;
        std::string text;
    } cases[] = {
        {"Terminated", REG_SZ, {'a', 0, 'b', 0, 0, 0}, ERROR_SUCCESS, "ab"},
        {"Unterminated", REG_SZ, {'a', 0, 'b', 0}, ERROR_SUCCESS, "ab"},
        {"Expand", REG_EXPAND_SZ, {'%', 0, 'T', 0, '%', 0, 0, 0}, ERROR_SUCCESS, "%T%"},
        {"Binary", REG_BINARY, {'a', 0, 0, 0}, ERROR_UNSUPPORTED_TYPE, ""},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(key.setValue(c.name, c.type, c.data), ERROR_SUCCESS);
        std::string text;
        EXPECT_EQ(key.queryString(c.name, &text), c.status) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }

    // Bytes that are not valid UTF-8 are refused, and nothing is stored.
    EXPECT_EQ(key.setString("Latin1", "Gr\xfc\xdf"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(key.queryValue("Latin1", nullptr, nullptr), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegKeyTest, DeletingATreeKeepsSiblingsThatShareItsPrefix)
{
    // Each sibling shares the doomed key's name as a prefix, followed by a space, by a hyphen or
    // directly by more letters.
    for (const char* path : {"Software\\Tarox\\Sub\\Deep", "Software\\Tarox Pro", "Software\\TaroxPro", "Software\\Tarox-x"})
        ASSERT_EQ(RegKey().create(RegRoot::ClassesRoot, path), ERROR_SUCCESS) << path;
    RegKey doomed;
    ASSERT_EQ(doomed.open(RegRoot::ClassesRoot, "Software\\Tarox"), ERROR_SUCCESS);
    ASSERT_EQ(doomed.setDword("Value", 1), ERROR_SUCCESS);

    RegKey software;
    ASSERT_EQ(software.open(RegRoot::ClassesRoot, "Software"), ERROR_SUCCESS);
    // Deletion ignores case. The remaining names come back in byte order: space 0x20, then hyphen
    // 0x2d, then P.
    EXPECT_EQ(software.deleteSubKeyTree("TAROX"), ERROR_SUCCESS);
    EXPECT_EQ(software.subKeyNames(), (std::vector<std::string>{"Tarox Pro", "Tarox-x", "TaroxPro"}));
    EXPECT_EQ(RegKey().open(RegRoot::ClassesRoot, "Software\\Tarox\\Sub\\Deep"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(software.deleteSubKeyTree("Tarox"), ERROR_FILE_NOT_FOUND);

    // A key that was open on the deleted tree reports it and is not brought back.
    EXPECT_EQ(doomed.queryValue("Value", nullptr, nullptr), ERROR_KEY_DELETED);
    EXPECT_EQ(doomed.setDword("Value", 2), ERROR_KEY_DELETED);
    // The write through the stale handle must not have recreated the deleted key.
    EXPECT_EQ(RegKey().open(RegRoot::ClassesRoot, "Software\\Tarox"), ERROR_FILE_NOT_FOUND);

    ASSERT_EQ(software.setDword("Gone", 1), ERROR_SUCCESS);
    // Value names also match without regard to case when deleting.
    EXPECT_EQ(software.deleteValue("GONE"), ERROR_SUCCESS);
    EXPECT_EQ(software.deleteValue("Gone"), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(software.valueNames().empty());
}

TEST_F(RegKeyTest, BadNamesAndClosedKeysAreRefused)
{
    // Refused names are an empty level, a leading or trailing backslash, a 256-character level, a
    // line break and a byte that is not valid UTF-8; 255 characters are still accepted.
    for (const std::string& path : {std::string("a\\\\b"), std::string("\\a"), std::string("a\\"), std::string(256, 'k'),
                                    std::string("a\nb"), std::string("\xff")}) {
        EXPECT_EQ(RegKey().create(RegRoot::CurrentUser, path), ERROR_INVALID_PARAMETER) << path;
        EXPECT_EQ(RegKey().open(RegRoot::CurrentUser, path), ERROR_INVALID_PARAMETER) << path;
    }
    EXPECT_EQ(RegKey().create(RegRoot::CurrentUser, std::string(255, 'k')), ERROR_SUCCESS);

    RegKey key;
    ASSERT_EQ(key.create(RegRoot::CurrentUser, "Software"), ERROR_SUCCESS);
    EXPECT_EQ(key.setDword("line\nbreak", 1), ERROR_INVALID_PARAMETER);
    // An empty subkey name is refused.
    EXPECT_EQ(key.deleteSubKeyTree(""), ERROR_INVALID_PARAMETER);
    key.close();
    EXPECT_FALSE(key.isOpen());
    // A closed key gives ERROR_INVALID_HANDLE for writes, for queries and when used as a parent,
    // and it lists no subkeys.
    EXPECT_EQ(key.setDword("Value", 1), ERROR_INVALID_HANDLE);
    EXPECT_EQ(key.queryValue("Value", nullptr, nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegKey().openSub(key, "Sub"), ERROR_INVALID_HANDLE);
    EXPECT_TRUE(key.subKeyNames().empty());
}
