/*
 * Checks parseMenu on menu source text: nested popup and end blocks, item lines with a numeric
 * command id and text, separators, comments and blank lines. It also checks that bad input is
 * refused with the right line number. The item, separator and popup helpers build the expected
 * MenuItem trees with designated initializers and leave every other field at its default.
 */
#include "platform/resources/menu.h"

#include "formaterrorcases.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tarox {
namespace {

using ::testing::HasSubstr;

MenuItem item(std::string text, std::uint32_t id)
{
    return {.text = std::move(text), .id = id};
}

MenuItem separator()
{
    return {.separator = true};
}

MenuItem popup(std::string text, std::vector<MenuItem> items)
{
    return {.text = std::move(text), .popup = std::move(items)};
}

TEST(ResourceMenu, ParsesNestedPopupsSeparatorsAndMnemonics)
{
    // Leading tabs or spaces, trailing spaces, extra spaces after the id, a CRLF line end, and
    // blank or # lines are all accepted. A backslash-t in the text becomes a real tab, and & is
    // kept as written.
    const Menu menu = parseMenu(
        "# context menu\n"
        "popup &Ansicht\n"
        "\titem 32771 &Tabelle\\tStrg+T  \n"
        "    separator\n"
        "    popup &Zoom\n"
        "        item 32772 Ver&gr\xC3\xB6\xC3\x9F" "ern\n"
        "        item 32773    Ver&kleinern\n"
        "    end\n"
        "\n"
        "    separator\n"
        "end\r\n"
        "item 0 &Hilfe\n");

    const Menu expected{{
        popup("&Ansicht", {item("&Tabelle\tStrg+T", 32771),
                           separator(),
                           popup("&Zoom", {item("Ver&gr\xC3\xB6\xC3\x9F" "ern", 32772), item("Ver&kleinern", 32773)}),
                           separator()}),
        item("&Hilfe", 0),
    }};
    EXPECT_EQ(menu, expected);
    EXPECT_TRUE(menu.items[0].isPopup());
    EXPECT_FALSE(menu.items[1].isPopup());
}

TEST(ResourceMenu, RejectsMistakesNamingTheLine)
{
    const FormatErrorCase cases[] = {
        {"popup &Datei\n  item 1 &Neu\n  popup &Export\n    item 2 CSV\nend\n", 1, "popup \"&Datei\" is not closed"},
        {"popup &Datei\n\nend\n", 1, "popup \"&Datei\" has no items"},
        {"item 1 A\nend\n", 2, "\"end\" without an open popup"},
        {"popup &Datei\n  itme 1 &Neu\nend\n", 2, "unknown keyword \"itme\""},
        {"popup\n  item 1 A\nend\n", 1, "text missing"},
        {"item 5\n", 1, "text missing"},
        {"item &Neu\n", 1, "command id"},
        {"item -1 &Neu\n", 1, "command id"},
        {"item 1 A\nseparator x\n", 2, "unexpected text after \"separator\""},
        {"popup A\n item 1 B\nend now\n", 3, "unexpected text after \"end\""},
        {"item 1 C:\\Temp\n", 1, "bad escape"},
        {"# nothing\n", 1, "the menu has no items"},
    };
    expectFormatErrors([](const char* source) { parseMenu(source); }, cases);
}

} // namespace
} // namespace tarox
