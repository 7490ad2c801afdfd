#pragma once
// The bounds of a strip as the strips page takes them: a text that is a
// number, or on digital strips the name of a state.

#include <string_view>

// Every character is a digit, "." or "-" (so the empty text is numeric).
bool IsNumericText(std::string_view text);
// The leading decimal number of text with "." as the decimal point, 0.0 when it has none.
double TextToNumber(std::string_view text);
