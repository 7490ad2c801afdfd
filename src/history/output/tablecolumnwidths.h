#pragma once
// The table view's column widths as the profile keeps them: pixels of
// columns 0 .. N as unsigned decimal numbers joined by commas ("140,70,70").

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The widths of columns 0 .. columns from a stored text. The entries set
// columns 0, 1, ... in order while they read as numbers above 0, up to column
// `columns`; the first missing or bad entry ends them. Columns left over get
// the defaults: 20000 / (1000 / u) for column 0, 10000 / (1000 / u) for the
// others, u being the grid's character-width unit (integer divisions).
std::vector<int> restoreColumnWidths(std::string_view stored, int columns, int charUnit);

// The text stored for these widths.
std::string columnWidthsText(std::span<const int> widths);
