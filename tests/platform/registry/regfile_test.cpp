/*
 * Tests the .reg text format: writeRegFile turns a RegTree into text, and parseRegFile turns text
 * back into a tree for one root. Values in a key are stored under foldName of their name, with the
 * original spelling kept, and keys are looked up with findKey. The tests check the exact line
 * written for each kind of value, and that writing, reading and writing again gives the same text.
 * They also check that hand-edited text is read, and that faulty text is refused with its line
 * number.
 */
#include "platform/registry/regfile.h"
#include "platform/registry/regstring.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

const std::string header = "Windows Registry Editor Version 5.00\n\n";

// line is the exact text expected in the output; an empty line means the value is checked by other
// means.
struct ValueCase {
    std::string name;
    RegType type;
    std::vector<uint8_t> data;
    std::string line; // as written to the file
};

std::vector<ValueCase> everyKindOfValue()
{
    // A REG_DWORD of exactly four bytes is written as dword: in little-endian order, so 78 56 34
    // f2 becomes f2345678; any other length falls back to hex(4). A type without a form of its own
    // is written as hex( with its type number in hex ), as 0x12345 gives hex(12345).
    return {
        {"", REG_SZ, toRegString("default"), R"(@="default")"},
        {R"(Quote "and" back\slash)", REG_SZ, toRegString(R"(C:\Tarox\"x")"),
         R"("Quote \"and\" back\\slash"="C:\\Tarox\\\"x\"")"},
        {"Grüße", REG_SZ, toRegString("Öl 温度 😀"), R"("Grüße"="Öl 温度 😀")"},
        {"Empty", REG_SZ, toRegString(""), R"("Empty"="")"},
        {"Dword", REG_DWORD, {0x0a, 0, 0, 0}, R"("Dword"=dword:0000000a)"},
        {"DwordHigh", REG_DWORD, {0x78, 0x56, 0x34, 0xf2}, R"("DwordHigh"=dword:f2345678)"},
        {"DwordShort", REG_DWORD, {1, 2, 3}, R"("DwordShort"=hex(4):01,02,03)"},
        {"Binary", REG_BINARY, {0x00, 0xff, 0x10}, R"("Binary"=hex:00,ff,10)"},
        {"NoBytes", REG_BINARY, {}, R"("NoBytes"=hex:)"},
        {"Expand", REG_EXPAND_SZ, toRegString("%T%"), R"("Expand"=hex(2):25,00,54,00,25,00,00,00)"},
        {"Multi", REG_MULTI_SZ, {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0}, R"("Multi"=hex(7):61,00,00,00,62,00,00,00,00,00)"},
        {"Qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}, R"("Qword"=hex(b):01,02,03,04,05,06,07,08)"},
        {"None", REG_NONE, {}, R"("None"=hex(0):)"},
        {"Custom", RegType(0x12345), {7}, R"("Custom"=hex(12345):07)"},
        // String data that is not exactly one clean string keeps its bytes as hex(1).
        {"NoTerminator", REG_SZ, {'A', 0}, R"("NoTerminator"=hex(1):41,00)"},
        {"TwoTerminators", REG_SZ, {'A', 0, 0, 0, 0, 0}, R"("TwoTerminators"=hex(1):41,00,00,00,00,00)"},
        {"OddLength", REG_SZ, {'A', 0, 0, 0, 0}, R"("OddLength"=hex(1):41,00,00,00,00)"},
        {"LineBreak", REG_SZ, toRegString("a\nb"), R"("LineBreak"=hex(1):61,00,0a,00,62,00,00,00)"},
        {"LoneSurrogate", REG_SZ, {0x00, 0xd8, 0, 0}, R"("LoneSurrogate"=hex(1):00,d8,00,00)"},
    };
}

RegTree treeWith(const std::string& path, const std::vector<ValueCase>& cases)
{
    RegTree tree = emptyTree();
    RegNode& key = createKey(tree, path);
    // Entries are keyed by foldName so that lookups ignore case, while the value keeps the name as
    // given.
    for (const ValueCase& c : cases)
        key.values[foldName(c.name)] = RegValue{c.name, c.type, c.data};
    return tree;
}

} // namespace

TEST(RegFile, EveryKindOfValueIsWrittenReadableAndReadBackUnchanged)
{
    std::vector<ValueCase> cases = everyKindOfValue();
    // 100 bytes of i × 7 mod 256 (00, 07, 0e, ...) are too many for one line.
    std::vector<uint8_t> longData(100);
    for (size_t i = 0; i < longData.size(); ++i)
        longData[i] = uint8_t(i * 7);
    cases.push_back({"Long", REG_BINARY, longData, ""});
    const RegTree tree = treeWith("Software\\Brantel\\Tarox", cases);

    const std::string text = writeRegFile(RegRoot::CurrentUser, tree);
    // Each parent key gets its own empty section before the key, and the default value @ is
    // written first in its section.
    EXPECT_TRUE(text.starts_with(header + "[HKEY_CURRENT_USER\\Software]\n\n"
                                          "[HKEY_CURRENT_USER\\Software\\Brantel]\n\n"
                                          "[HKEY_CURRENT_USER\\Software\\Brantel\\Tarox]\n@=\"default\"\n"))
        << text;
    for (const ValueCase& c : cases) {
        if (!c.line.empty()) {
            EXPECT_NE(text.find("\n" + c.line + "\n"), std::string::npos) << c.line << "\n" << text;
        }
    }
    // The long value goes on over several lines, none longer than 80 characters.
    EXPECT_NE(text.find("\"Long\"=hex:00,07,0e,"), std::string::npos);
    // A continued line ends in a comma and a backslash, and the next line starts with two spaces.
    EXPECT_NE(text.find(",\\\n  "), std::string::npos);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;

    RegTree read;
    RegFileError error;
    ASSERT_TRUE(parseRegFile(text, RegRoot::CurrentUser, &read, &error)) << error.line << ": " << error.reason;
    const RegNode* key = findKey(read, "Software\\Brantel\\Tarox");
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(key->values.size(), cases.size());
    for (const ValueCase& c : cases) {
        const auto it = key->values.find(foldName(c.name));
        ASSERT_NE(it, key->values.end()) << c.name;
        EXPECT_EQ(it->second.name, c.name);
        EXPECT_EQ(it->second.type, c.type) << c.name;
        EXPECT_EQ(it->second.data, c.data) << c.name;
    }
    // Writing the read tree again must give the same text byte for byte.
    EXPECT_EQ(writeRegFile(RegRoot::CurrentUser, read), text);
}

TEST(RegFile, ReadsWhatTheRegistryEditorAndHandsWrite)
{
    // The parser must accept a byte order mark, CRLF line ends, a comment line, a lower-case root
    // and path, upper-case hex digits and a continued hex line.
    const std::string text = "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
                             "\r\n"
                             "; settings of the history control\r\n"
                             "[HKEY_LOCAL_MACHINE\\Software\\Brantel\\Tarox\\TaroxPro\\SpecialControls]\r\n"
                             "\"History\"=\"{0A1B}\"\r\n"
                             "\r\n"
                             "[hkey_local_machine\\SOFTWARE\\Brantel]\r\n"
                             "@=dword:0000ABCD\r\n"
                             "\"Data\"=hex:01,02,\\\r\n"
                             "  03,04\r\n"
                             "\"Path\"=\"C:\\\\\"\r\n";
    RegTree tree;
    RegFileError error;
    ASSERT_TRUE(parseRegFile(text, RegRoot::LocalMachine, &tree, &error)) << error.line << ": " << error.reason;

    const RegNode* special = findKey(tree, "software\\brantel\\tarox\\taroxpro\\specialcontrols");
    ASSERT_NE(special, nullptr);
    // Lookup ignores case, and the key keeps the spelling of the section that first named it, even
    // though a later section spells the shared part differently.
    EXPECT_EQ(special->path, "Software\\Brantel\\Tarox\\TaroxPro\\SpecialControls");
    EXPECT_EQ(special->values.at("history").data, toRegString("{0A1B}"));
    const RegNode* brantel = findKey(tree, "Software\\Brantel");
    ASSERT_NE(brantel, nullptr);
    // dword:0000ABCD is stored little-endian as cd ab 00 00.
    EXPECT_EQ(brantel->values.at("").data, (std::vector<uint8_t>{0xcd, 0xab, 0, 0}));
    EXPECT_EQ(brantel->values.at("data").data, (std::vector<uint8_t>{1, 2, 3, 4}));
    // A string ending in a backslash is not taken for a continued line.
    EXPECT_EQ(brantel->values.at("path").data, toRegString("C:\\"));
}

TEST(RegFile, DamagedTextIsRefusedNamingTheLine)
{
    const std::string key = "[HKEY_CURRENT_USER\\Software]\n";
    const struct {
        std::string text;
        size_t line;
    } cases[] = {
        {"", 1},
        {"REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n", 1},
        {header + "\"Orphan\"=dword:00000001\n", 3},
        {header + "[HKEY_USERS\\Software]\n", 3},
        {header + "[HKEY_LOCAL_MACHINE\\Software]\n", 3},
        {header + "[HKEY_CURRENT_USER\\Software\n", 3},
        {header + "[HKEY_CURRENT_USER\\Software\\\\Brantel]\n", 3},
        {header + "[HKEY_CURRENT_USER\\]\n", 3},
        {header + key + "\"a\"=\"bad \\n escape\"\n", 4},
        {header + key + "\"a\"=\"no end\n", 4},
        {header + key + "\"a\"=\"x\" y\n", 4},
        {header + key + "\"a\"=dword:123456789\n", 4},
        {header + key + "\"a\"=dword:12g4\n", 4},
        {header + key + "\"a\"=hex:01,zz\n", 4},
        {header + key + "\"a\"=hex:01,,02\n", 4},
        {header + key + "\"a\"=hex(2:01\n", 4},
        {header + key + "\"a\"=hex;01\n", 4},
        {header + key + "\"ok\"=dword:1\n\"a\"=hex:01,\\\n", 5},
        {header + key + "\"a\"=-\n", 4},
        {header + key + "\"a\"\n", 4},
        {header + key + "a=dword:1\n", 4},
        {header + key + "\"\xff\"=dword:1\n", 4},
    };
    for (const auto& c : cases) {
        RegTree tree = emptyTree();
        // A key placed in the tree beforehand must survive every failed parse, so a refused file
        // changes nothing.
        createKey(tree, "Kept");
        RegFileError error;
        EXPECT_FALSE(parseRegFile(c.text, RegRoot::CurrentUser, &tree, &error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text << error.reason;
        EXPECT_FALSE(error.reason.empty());
        EXPECT_NE(findKey(tree, "Kept"), nullptr) << "the tree is left alone";
    }
}
