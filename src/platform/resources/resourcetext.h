#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarox {

// Helpers shared by the parsers of the text resource formats.

// Splits a source file into its lines, without line ends. A UTF-8 byte order
// mark at the start and the carriage return of Windows line ends are dropped,
// so files saved by any editor read the same. Line n is element n - 1.
std::vector<std::string_view> splitResourceLines(std::string_view source);

// Reads a resource id written in decimal: digits only, no sign, no leading
// zero (so every id has exactly one spelling) and within 32 bits.
std::optional<std::uint32_t> parseResourceId(std::string_view text);

// Decodes the escapes of resource texts: \n (line break), \t (tab) and a
// doubled backslash (one backslash). Any other backslash sequence, or a lone
// backslash at the end, is a mistake in the source and gives no result.
std::optional<std::string> unescapeResourceText(std::string_view text);

} // namespace tarox
