#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tarox {

using StringTable = std::unordered_map<std::uint32_t, std::string>;

// Parses a string table source: one string per line as "id<TAB>text", with
// the id in decimal and the text in UTF-8 using the escapes \n, \t and \\.
// Empty lines and lines starting with '#' are skipped; a UTF-8 byte order mark
// and Windows line ends are tolerated. Throws ResourceFormatError naming the
// line for a line without a tab, a bad id, a repeated id or a bad escape.
StringTable parseStringTable(std::string_view source);

} // namespace tarox
