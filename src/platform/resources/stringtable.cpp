/*
 * Builds the id-to-text map from a string table source line by line. It stops at the first bad
 * line with an error that carries that line's one-based number, so no partial table is ever
 * returned.
 */
#include "platform/resources/stringtable.h"

#include "platform/resources/resourceformaterror.h"
#include "platform/resources/resourcetext.h"

namespace tarox {

StringTable parseStringTable(std::string_view source)
{
    StringTable table;
    const std::vector<std::string_view> lines = splitResourceLines(source);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string_view line = lines[index];
        const int lineNumber = static_cast<int>(index) + 1;
        if (line.empty() || line.front() == '#')
            continue;

        // Only the first tab separates the id from the text; any later tabs belong to the text. A
        // line that starts with a tab has an empty id and fails parseResourceId.
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            throw ResourceFormatError(lineNumber, "expected \"id<TAB>text\"");
        const std::string_view idText = line.substr(0, tab);
        const std::optional<std::uint32_t> id = parseResourceId(idText);
        if (!id)
            throw ResourceFormatError(lineNumber, "\"" + std::string(idText) + "\" is not a string id");
        std::optional<std::string> text = unescapeResourceText(line.substr(tab + 1));
        if (!text)
            throw ResourceFormatError(lineNumber, "bad escape in text (only \\n, \\t and \\\\ are known)");
        // A repeated id is an error, not an override, whichever of the two lines comes later.
        if (!table.emplace(*id, std::move(*text)).second)
            throw ResourceFormatError(lineNumber, "string " + std::to_string(*id) + " is defined twice");
    }
    return table;
}

} // namespace tarox
