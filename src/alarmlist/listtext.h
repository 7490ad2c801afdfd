#pragma once
// The alarm list's text file and the file types offered for it.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// One line of the file: the texts as they are (no quoting), separated by
// tabs, ended by CR LF; no tab follows the last. A tab or line break (CR LF,
// LF or CR) inside a text is written as one blank, so that every item stays
// one line of as many cells as the heading has.
std::string textLine(const std::vector<std::string>& cells);

// The save dialog's filter in the platform's form from document strings
// (parts separated by line feeds; the fourth describes the type, the fifth is
// its extension): "description|*extension|" for each, in the order given.
std::string fileTypeFilter(std::initializer_list<std::string_view> documentStrings);
