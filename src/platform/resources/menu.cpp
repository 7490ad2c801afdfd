/*
 * Parses the line-based menu format into a Menu while keeping a stack of popups still open. Each
 * finished entry is appended to the innermost open popup or, with none open, to the top level; a
 * popup is appended to its parent only when its "end" line closes it, so nesting follows the
 * lines. Every mistake throws ResourceFormatError with a line number counted from 1.
 */
#include "platform/resources/menu.h"

#include "platform/resources/resourceformaterror.h"
#include "platform/resources/resourcetext.h"

#include <utility>

namespace tarox {

namespace {

constexpr std::string_view blanks = " \t";

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Splits off the first blank-separated word; the rest is returned trimmed.
std::pair<std::string_view, std::string_view> splitWord(std::string_view text)
{
    const std::size_t end = text.find_first_of(blanks);
    if (end == std::string_view::npos)
        return {text, {}};
    // For "item 12  &Open" this gives "item" and "12  &Open".
    return {text.substr(0, end), trimmed(text.substr(end))};
}

std::string menuText(std::string_view text, int line)
{
    if (text.empty())
        throw ResourceFormatError(line, "text missing");
    std::optional<std::string> decoded = unescapeResourceText(text);
    if (!decoded)
        throw ResourceFormatError(line, "bad escape in text (only \\n, \\t and \\\\ are known)");
    return std::move(*decoded);
}

struct OpenPopup {
    MenuItem item;
    // Line of the popup keyword, kept for errors about the popup that are found only at later
    // lines.
    int line;
};

} // namespace

Menu parseMenu(std::string_view source)
{
    Menu menu;
    std::vector<OpenPopup> open;
    auto add = [&](MenuItem item) {
        (open.empty() ? menu.items : open.back().item.popup).push_back(std::move(item));
    };

    const std::vector<std::string_view> lines = splitResourceLines(source);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const int line = static_cast<int>(index) + 1;
        const std::string_view content = trimmed(lines[index]);
        // Lines are trimmed first, so an indented "#" also starts a comment.
        if (content.empty() || content.front() == '#')
            continue;

        const auto [keyword, rest] = splitWord(content);
        if (keyword == "popup") {
            open.push_back({MenuItem{.text = menuText(rest, line)}, line});
        } else if (keyword == "item") {
            // The id is the first word of the rest; "item 7" with no text then fails in menuText
            // with "text missing".
            const auto [idText, text] = splitWord(rest);
            const std::optional<std::uint32_t> id = parseResourceId(idText);
            if (!id)
                throw ResourceFormatError(line, "item needs a command id before its text");
            add(MenuItem{.text = menuText(text, line), .id = *id});
        } else if (keyword == "separator" || keyword == "end") {
            if (!rest.empty())
                throw ResourceFormatError(line, "unexpected text after \"" + std::string(keyword) + "\"");
            if (keyword == "separator") {
                // A separator counts as an entry, so a popup holding only a separator passes the
                // emptiness check at its "end".
                add(MenuItem{.separator = true});
                continue;
            }
            if (open.empty())
                throw ResourceFormatError(line, "\"end\" without an open popup");
            OpenPopup closed = std::move(open.back());
            open.pop_back();
            if (!closed.item.isPopup())
                throw ResourceFormatError(closed.line, "popup \"" + closed.item.text + "\" has no items");
            add(std::move(closed.item));
        } else {
            throw ResourceFormatError(line, "unknown keyword \"" + std::string(keyword) + "\"");
        }
    }

    if (!open.empty())
        throw ResourceFormatError(open.back().line, "popup \"" + open.back().item.text + "\" is not closed by \"end\"");
    if (menu.items.empty())
        throw ResourceFormatError(1, "the menu has no items");
    return menu;
}

} // namespace tarox
