/*
 * Low-level text handling shared by the resource parsers: splitting a source into lines, reading
 * decimal ids and undoing backslash escapes. None of them throws; each returns views or empty
 * results, so the callers decide how to report a bad line.
 */
#include "platform/resources/resourcetext.h"

#include <charconv>

namespace tarox {

std::vector<std::string_view> splitResourceLines(std::string_view source)
{
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (source.starts_with(byteOrderMark))
        source.remove_prefix(byteOrderMark.size());

    std::vector<std::string_view> lines;
    // A final line end adds no empty line: "a\nb\n" gives "a" and "b", while "a\n\nb" keeps the
    // empty middle line.
    while (!source.empty()) {
        const std::size_t end = source.find('\n');
        std::string_view line = source.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        source.remove_prefix(end + 1);
    }
    return lines;
}

std::optional<std::uint32_t> parseResourceId(std::string_view text)
{
    // Checking for a leading zero before from_chars keeps "0" valid but rejects "07". The end
    // check rejects trailing text such as "12a", and a value beyond 32 bits fails as out of range.
    if (text.empty() || (text.size() > 1 && text.front() == '0'))
        return std::nullopt;
    std::uint32_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return id;
}

std::optional<std::string> unescapeResourceText(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            result += text[i];
            continue;
        }
        // A backslash as the last character has nothing to escape.
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
        case 'n': result += '\n'; break;
        case 't': result += '\t'; break;
        case '\\': result += '\\'; break;
        default: return std::nullopt;
        }
    }
    return result;
}

} // namespace tarox
