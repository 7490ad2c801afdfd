#pragma once
// The list's column widths: as the profile keeps them (pixels of columns 0,
// 1, 2 as decimal numbers joined by commas), as a new window starts with them
// and as they are fitted to the window's width. w is the width a time cell
// needs for the widest time the time column's format writes.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

using ColumnWidths = std::array<int, 3>;

// The widest text the time format writes for a time of the year, as width
// measures texts: two-digit days and hours, morning and evening, the widest
// month's name and number, then its widest weekday.
std::string WidestTimeText(const std::string& format, int year, const std::function<int(const std::string&)>& width);

// Column 0 gets w; columns 1 and 2 their stored widths, or w and 3 w when
// narrower than w. Missing or unreadable numbers count as 0.
ColumnWidths InitialColumnWidths(std::string_view stored, int w);

// The widths for avail pixels beside the vertical scroll bar, or none when
// avail is at most 2 w (the widths stay). Column 0 keeps a width between
// w / 2 and 3 w / 2, else gets w; columns 1 and 2 share the rest in their
// proportion, or get w and 3 w when together narrower than w.
std::optional<ColumnWidths> FitColumnWidths(const ColumnWidths& widths, int avail, int w);

std::string ColumnWidthsText(const ColumnWidths& widths);
