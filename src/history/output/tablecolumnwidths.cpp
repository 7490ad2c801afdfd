/*
 * Reads and writes the table's comma-separated column widths. Entries that are absent or
 * unreadable are replaced by defaults scaled by the grid's character-width unit.
 */
#include "history/output/tablecolumnwidths.h"

#include <algorithm>
#include <charconv>

namespace {

// The number an entry starts with (after blanks), or 0 when it starts with none.
int entryValue(std::string_view entry)
{
    const auto start = entry.find_first_not_of(" \t");
    if (start == std::string_view::npos) return 0;
    int value = 0;
    // from_chars reads a leading run of digits, so "70px" gives 70; no digits or an out-of-range
    // number gives 0.
    const auto result = std::from_chars(entry.data() + start, entry.data() + entry.size(), value);
    return result.ec == std::errc() ? value : 0;
}

}  // namespace

std::vector<int> restoreColumnWidths(std::string_view stored, int columns, int charUnit)
{
    // With u = 8, 1000 / 8 = 125, so the defaults are 20000 / 125 = 160 and 10000 / 125 = 80; any
    // unit above 1000 gives a divisor of 1.
    const int perThousand = std::max(1, 1000 / std::max(1, charUnit));
    std::vector<int> widths;
    // At most columns + 1 entries are read; any entries after that are ignored.
    while (!stored.empty() && static_cast<int>(widths.size()) <= columns) {
        const auto comma = stored.find(',');
        const int width = entryValue(stored.substr(0, comma));
        if (width <= 0) break;
        widths.push_back(width);
        stored = comma == std::string_view::npos ? std::string_view() : stored.substr(comma + 1);
    }
    if (widths.empty()) widths.push_back(20000 / perThousand);
    // A negative column count leaves only column 0.
    widths.resize(static_cast<std::size_t>(std::max(columns, 0)) + 1, 10000 / perThousand);
    return widths;
}

std::string columnWidthsText(std::span<const int> widths)
{
    std::string text;
    for (const int width : widths) {
        if (!text.empty()) text += ',';
        text += std::to_string(static_cast<unsigned>(width));
    }
    return text;
}
