#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarox {

// One entry of a menu: a command item (text and command id), a separator, or
// a popup (text and a non-empty list of entries). Texts keep their '&'
// mnemonic markers and may hold a tab before an accelerator text.
struct MenuItem {
    std::string text{};
    std::uint32_t id = 0;
    bool separator = false;
    std::vector<MenuItem> popup{};

    bool isPopup() const { return !popup.empty(); }
    bool operator==(const MenuItem&) const = default;
};

// A menu resource: its top-level entries, usually popups.
struct Menu {
    std::vector<MenuItem> items;

    bool operator==(const Menu&) const = default;
};

// Parses the menu source format, one entry per line:
//
//   # comment
//   popup <text>          opens a popup; its entries follow up to "end"
//   item <id> <text>      a command item with a decimal command id
//   separator
//   end                   closes the innermost open popup
//
// Leading blanks (indentation) are ignored. A text runs to the end of the line
// with trailing blanks removed and uses the escapes \t, \n and \\.
// Throws ResourceFormatError naming the line of the first mistake.
Menu parseMenu(std::string_view source);

} // namespace tarox
