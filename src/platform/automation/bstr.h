#pragma once
// Automation strings are UTF-16; inside the controls strings are held in the
// narrow code page, which is UTF-8 on this platform. These are the only
// conversions between the two.

#include <string>
#include <string_view>

using BSTR = std::u16string;

std::u16string toUtf16(std::string_view ansi);
std::string toAnsi(std::u16string_view wide);
