#pragma once
// The list's column widths: as the profile keeps them (pixels of columns 0,
// 1, 2 as decimal numbers joined by commas), as a new window starts with them
// and as they are fitted to the window's width. w is the width of the present
// time in the time column's format, plus 8 pixels.

#include <array>
#include <optional>
#include <string>
#include <string_view>

using ColumnWidths = std::array<int, 3>;

// Column 0 gets w; columns 1 and 2 their stored widths, or w and 3 w when
// narrower than w. Missing or unreadable numbers count as 0.
ColumnWidths InitialColumnWidths(std::string_view stored, int w);

// The widths for avail pixels beside the vertical scroll bar, or none when
// avail is at most 2 w (the widths stay). Column 0 keeps a width between
// w / 2 and 3 w / 2, else gets w; columns 1 and 2 share the rest in their
// proportion, or get w and 3 w when together narrower than w.
std::optional<ColumnWidths> FitColumnWidths(const ColumnWidths& widths, int avail, int w);

std::string ColumnWidthsText(const ColumnWidths& widths);
