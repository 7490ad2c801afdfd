#include "platform/resources/stringtable.h"

#include "formaterrorcases.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tarox {
namespace {

using ::testing::HasSubstr;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

TEST(ResourceStringTable, DecodesTextsAndSkipsCommentsAndEmptyLines)
{
    const StringTable table = parseStringTable(
        "# comment\n"
        "\n"
        "5200\tTarox History Control\n"
        "1\tZeile eins\\nZeile zwei\n"
        "2\tA\\tB \\\\ C\n"
        "3\tErster\tzweiter Tab bleibt\n"
        "4\t\n"
        "4294967295\t#kein Kommentar");
    // The empty text of id 4 is kept, 4294967295 (the largest 32-bit value) is a valid id, and a #
    // after the tab is text, not a comment.
    EXPECT_THAT(table, UnorderedElementsAre(Pair(5200u, "Tarox History Control"),
                                            Pair(1u, "Zeile eins\nZeile zwei"),
                                            Pair(2u, "A\tB \\ C"),
                                            Pair(3u, "Erster\tzweiter Tab bleibt"),
                                            Pair(4u, ""),
                                            Pair(4294967295u, "#kein Kommentar")));
}

TEST(ResourceStringTable, ReadsFilesFromAnyEditor)
{
    // The byte order mark is dropped and \r\n ends a line, yet the space before \r stays part of
    // the text.
    const StringTable table = parseStringTable("\xEF\xBB\xBF" "1\tGr\xC3\xB6\xC3\x9F" "e \r\n2\tB\r\n");
    EXPECT_THAT(table, UnorderedElementsAre(Pair(1u, "Gr\xC3\xB6\xC3\x9F" "e "), Pair(2u, "B")));
}

TEST(ResourceStringTable, RejectsMistakesNamingTheLine)
{
    // Each case holds the source, the line expected in the error and a fragment of its message; a
    // sign, leading zeros, a value past 32 bits and a missing id are all rejected.
    const FormatErrorCase cases[] = {
        {"1\tA\n5200 Tarox History Control\n", 2, "id<TAB>text"},
        {"# c\n\nabc\tText", 3, "\"abc\" is not a string id"},
        {"-1\tText", 1, "not a string id"},
        {"007\tText", 1, "not a string id"},
        {"4294967296\tText", 1, "not a string id"},
        {"\tText", 1, "not a string id"},
        {"1\tA\n2\tB\n1\tC", 3, "string 1 is defined twice"},
        {"1\tC:\\Temp", 1, "bad escape"},
        {"1\tEnde\\", 1, "bad escape"},
    };
    expectFormatErrors([](const char* source) { parseStringTable(source); }, cases);
}

} // namespace
} // namespace tarox
