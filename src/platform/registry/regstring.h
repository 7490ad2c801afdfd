#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// String values are stored as the platform stores them: UTF-16LE code units
// with a terminating zero. Callers hold UTF-8.

bool isValidUtf8(std::string_view text);

// UTF-16LE bytes of `utf8` followed by a zero code unit; `utf8` must be valid.
std::vector<uint8_t> toRegString(std::string_view utf8);

// The text of string data up to its first zero code unit (or its end when it has
// none); a dangling odd byte is ignored.
std::string fromRegString(std::span<const uint8_t> data);

// The text when `data` is exactly one string that a quoted line of the file can
// hold: valid UTF-16 with one terminating zero and no line breaks.
std::optional<std::string> regStringText(std::span<const uint8_t> data);
