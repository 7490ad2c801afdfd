#include "pages/boundtext.h"

#include <algorithm>
#include <charconv>

bool IsNumericText(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; });
}

double TextToNumber(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return 0.0;
    text.remove_prefix(start);
    // Only digits, a point or a sign may begin a number; no infinity or NaN by name.
    if (!IsNumericText(text.substr(0, 1))) return 0.0;
    double value = 0.0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return error == std::errc() ? value : 0.0;
}
