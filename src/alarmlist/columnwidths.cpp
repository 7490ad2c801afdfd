#include "alarmlist/columnwidths.h"

#include <charconv>
#include <cstdint>

ColumnWidths InitialColumnWidths(std::string_view stored, int w)
{
    std::array<std::uint32_t, 3> read{};
    for (std::size_t column = 0; column < read.size() && !stored.empty(); ++column) {
        const std::size_t comma = stored.find(',');
        const std::string_view part = stored.substr(0, comma);
        std::from_chars(part.data(), part.data() + part.size(), read[column]);
        stored = comma == std::string_view::npos ? std::string_view() : stored.substr(comma + 1);
    }
    const auto atLeast = [w](std::uint32_t width, int otherwise) {
        return width < static_cast<std::uint32_t>(w) ? otherwise : static_cast<int>(width);
    };
    return {w, atLeast(read[1], w), atLeast(read[2], 3 * w)};
}

std::optional<ColumnWidths> FitColumnWidths(const ColumnWidths& widths, int avail, int w)
{
    if (avail <= 2 * w) return std::nullopt;
    ColumnWidths fitted = widths;
    if (fitted[0] < w / 2 || fitted[0] > 3 * w / 2) fitted[0] = w;
    const std::int64_t both = std::int64_t{widths[1]} + widths[2];
    if (both < w) {
        fitted[1] = w;
        fitted[2] = 3 * w;
    } else {
        const std::int64_t rest = avail - fitted[0];
        fitted[1] = static_cast<int>(rest * widths[1] / both);
        fitted[2] = static_cast<int>(rest * widths[2] / both);
    }
    return fitted;
}

std::string ColumnWidthsText(const ColumnWidths& widths)
{
    return std::to_string(widths[0]) + "," + std::to_string(widths[1]) + "," + std::to_string(widths[2]);
}
