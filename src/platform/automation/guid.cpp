/*
 * Converts GUIDs to and from the registry string form and hashes them. guidFromString strips
 * optional braces and requires 36 characters. It then reads the three leading fields and the eight
 * bytes with readHex and expect, which advance one shared position. A bad digit or misplaced
 * hyphen gives nullopt.
 */
#include "guid.h"

#include <cstdio>

std::string guidToString(const GUID& g)
{
    // The 38 characters of the braced form and the terminating null fit in 40.
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buf;
}

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads exactly `digits` hexadecimal digits from text at pos.
std::optional<std::uint32_t> readHex(std::string_view text, std::size_t& pos, int digits)
{
    // pos moves past each digit read, so consecutive calls read the fields in turn.
    if (pos + digits > text.size()) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < digits; ++i) {
        const int d = hexDigit(text[pos++]);
        if (d < 0) return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(d);
    }
    return value;
}

bool expect(std::string_view text, std::size_t& pos, char c)
{
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::optional<GUID> guidFromString(std::string_view text)
{
    const bool braces = !text.empty() && text.front() == '{';
    if (braces) {
        // A lone "{" or an opening brace without a closing one fails here; a '}' without '{'
        // leaves 37 characters and fails below.
        if (text.size() < 2 || text.back() != '}') return std::nullopt;
        text = text.substr(1, text.size() - 2);
    }
    if (text.size() != 36) return std::nullopt;
    std::size_t pos = 0;
    GUID g;
    const auto d1 = readHex(text, pos, 8);
    if (!d1 || !expect(text, pos, '-')) return std::nullopt;
    const auto d2 = readHex(text, pos, 4);
    if (!d2 || !expect(text, pos, '-')) return std::nullopt;
    const auto d3 = readHex(text, pos, 4);
    if (!d3 || !expect(text, pos, '-')) return std::nullopt;
    g.Data1 = *d1;
    g.Data2 = static_cast<std::uint16_t>(*d2);
    g.Data3 = static_cast<std::uint16_t>(*d3);
    for (int i = 0; i < 8; ++i) {
        // The fourth hyphen stands between the second and third bytes of Data4, matching the 4-12
        // grouping of the string form.
        if (i == 2 && !expect(text, pos, '-')) return std::nullopt;
        const auto b = readHex(text, pos, 2);
        if (!b) return std::nullopt;
        g.Data4[i] = static_cast<std::uint8_t>(*b);
    }
    return g;
}

std::size_t GuidHash::operator()(const GUID& g) const noexcept
{
    // Fields are combined by multiplying by 31 and adding, so equal GUIDs give equal hashes.
    std::size_t h = g.Data1;
    h = h * 31 + g.Data2;
    h = h * 31 + g.Data3;
    for (auto b : g.Data4) h = h * 31 + b;
    return h;
}
