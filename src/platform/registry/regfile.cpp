/*
 * Reads and writes the text form of one registry root. parseRegFile walks the lines with
 * LineReader and checks the header first. Each "[...]" line then becomes a key of a fresh tree,
 * and each following line a value of that key; hex data may run on over continuation lines. The
 * helpers throw ParseFailure, which is caught only in parseRegFile; it reports the line where the
 * entry began and leaves the caller's tree untouched. writeRegFile uses quoted text only for
 * REG_SZ data that regStringText can give back, dword only for four-byte REG_DWORD values, and hex
 * for everything else.
 */
#include "platform/registry/regfile.h"

#include "platform/registry/regstring.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace {

constexpr std::string_view header = "Windows Registry Editor Version 5.00";
constexpr std::string_view utf8Bom = "\xEF\xBB\xBF";
// rootName indexes this array by the enum value and rootFromName returns RegRoot(i), so the order
// here must match RegRoot's numbering.
constexpr std::array<std::string_view, 3> rootNames = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                                       "HKEY_LOCAL_MACHINE"};
// Hex lines are continued before they grow past 80 characters, as the registry editor does.
constexpr size_t hexLineBreakColumn = 77;

// The reason text of a parse error; parseRegFile pairs it with the entry's line number.
struct ParseFailure {
    std::string reason;
};

std::string_view trim(std::string_view s)
{
    // Only spaces and tabs count as blanks: "  ab\t" gives "ab", and an all-blank line gives an
    // empty view.
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The file's lines one by one, without their line ends, counting line numbers.
class LineReader {
public:
    explicit LineReader(std::string_view text) : m_text(text) {}

    std::optional<std::string_view> next()
    {
        if (m_pos >= m_text.size())
            return std::nullopt;
        // On a last line without '\n', find gives npos and min clamps it to the end, so m_pos
        // passes the size and the next call returns nullopt. A final '\n' yields no extra empty
        // line.
        const size_t end = std::min(m_text.find('\n', m_pos), m_text.size());
        std::string_view line = m_text.substr(m_pos, end - m_pos);
        // Drops the carriage return so CRLF files read the same as LF files.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        m_pos = end + 1;
        ++m_number;
        return line;
    }
    size_t number() const { return m_number; }

private:
    std::string_view m_text;
    size_t m_pos = 0;
    size_t m_number = 0;
};

// Reads a quoted token starting at s[pos] == '"' with \\ and \" escapes; leaves
// pos after the closing quote.
std::string readQuoted(std::string_view s, size_t& pos)
{
    std::string out;
    for (size_t i = pos + 1; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            pos = i + 1;
            return out;
        }
        // A backslash must be followed by another backslash or a quote: "a\"b" gives a"b, while
        // "a\nb" fails.
        if (c == '\\') {
            if (i + 1 == s.size() || (s[i + 1] != '\\' && s[i + 1] != '"'))
                throw ParseFailure{"unknown escape in quoted text (only \\\\ and \\\" are allowed)"};
            c = s[++i];
        }
        out += c;
    }
    throw ParseFailure{"quoted text without closing quote"};
}

uint32_t readHexNumber(std::string_view digits, size_t maxDigits, std::string_view what)
{
    uint32_t value = 0;
    // Every character must be a hex digit, with at most maxDigits of them: "0a" passes as a byte,
    // but "100", "1g" and "" fail.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (digits.empty() || digits.size() > maxDigits || ec != std::errc() || end != digits.data() + digits.size())
        throw ParseFailure{"bad " + std::string(what) + " \"" + std::string(digits) + "\""};
    return value;
}

std::vector<uint8_t> readHexBytes(std::string_view text)
{
    std::vector<uint8_t> bytes;
    text = trim(text);
    if (text.empty())
        return bytes;
    for (size_t start = 0;;) {
        // Example: "01, ff ,2" gives 01, ff, 02. An empty item, as in "01,,02" or a trailing
        // "01,", fails as a bad hex byte.
        const size_t end = std::min(text.find(',', start), text.size());
        bytes.push_back(uint8_t(readHexNumber(trim(text.substr(start, end - start)), 2, "hex byte")));
        if (end == text.size())
            return bytes;
        start = end + 1;
    }
}

RegNode& readKeyLine(std::string_view line, RegRoot root, RegTree& tree)
{
    if (!line.ends_with(']'))
        throw ParseFailure{"key line without closing ]"};
    // Drops the brackets. "[HKEY_CURRENT_USER\Software\X]" gives root part "HKEY_CURRENT_USER" and
    // path "Software\X"; "[HKEY_CURRENT_USER]" gives the empty path of the root key, and
    // "[HKEY_CURRENT_USER\]" is rejected below.
    const std::string_view name = line.substr(1, line.size() - 2);
    const size_t separator = name.find('\\');
    const std::string_view rootPart = name.substr(0, separator);
    const std::optional<RegRoot> owner = rootFromName(rootPart);
    if (!owner)
        throw ParseFailure{"unknown root \"" + std::string(rootPart) + "\""};
    // A file holds only the keys of its own root.
    if (*owner != root)
        throw ParseFailure{"key of " + std::string(rootPart) + " in the file of " + std::string(rootName(root))};
    const std::string_view path = separator == std::string_view::npos ? std::string_view() : name.substr(separator + 1);
    if ((separator != std::string_view::npos && path.empty()) || !isValidKeyPath(path))
        throw ParseFailure{"invalid key name \"" + std::string(name) + "\""};
    // The values that follow are added to this node until the next key line.
    return createKey(tree, path);
}

RegValue readValueData(std::string name, std::string_view data, LineReader& lines)
{
    // REG_SZ is the starting type; the dword and hex branches overwrite it.
    RegValue value{std::move(name), REG_SZ, {}};
    if (data.starts_with('"')) {
        size_t pos = 0;
        const std::string text = readQuoted(data, pos);
        if (!trim(data.substr(pos)).empty())
            throw ParseFailure{"text after the closing quote"};
        value.data = toRegString(text);
    } else if (data.starts_with("dword:")) {
        const uint32_t number = readHexNumber(trim(data.substr(6)), 8, "dword");
        value.type = REG_DWORD;
        // The bytes are stored little-endian: dword:0000000a gives 0a,00,00,00.
        value.data = {uint8_t(number), uint8_t(number >> 8), uint8_t(number >> 16), uint8_t(number >> 24)};
    } else if (data.starts_with("hex")) {
        std::string_view rest = data.substr(3);
        value.type = REG_BINARY;
        if (rest.starts_with('(')) {
            const size_t close = rest.find(')');
            if (close == std::string_view::npos)
                throw ParseFailure{"hex( without closing )"};
            // "hex(2):" sets type 2, while a plain "hex:" keeps REG_BINARY.
            value.type = RegType(readHexNumber(rest.substr(1, close - 1), 8, "value type"));
            rest = rest.substr(close + 1);
        }
        if (!rest.starts_with(':'))
            throw ParseFailure{"expected : after hex"};
        std::string bytes(trim(rest.substr(1)));
        // A trailing backslash pulls in the next raw line, trimmed: "01,02,\" followed by "  03"
        // gives "01,02,03". These lines are taken from the shared reader, so the main loop skips
        // them.
        while (bytes.ends_with('\\')) {
            bytes.pop_back();
            const std::optional<std::string_view> more = lines.next();
            if (!more)
                throw ParseFailure{"hex data continues past the end of the file"};
            bytes += trim(*more);
        }
        value.data = readHexBytes(bytes);
    } else {
        throw ParseFailure{"unknown value data \"" + std::string(data) + "\""};
    }
    return value;
}

void readValueLine(std::string_view line, LineReader& lines, RegNode& key)
{
    // For '@', pos starts at 1, so the '=' check looks right after it; the name stays empty, which
    // means the default value.
    size_t pos = 1;
    std::string name;
    if (line.front() == '"') {
        pos = 0;
        name = readQuoted(line, pos);
    } else if (line.front() != '@') {
        throw ParseFailure{"expected a key in [ ], a value name or a comment"};
    }
    // No blanks are allowed around '=': "a" = dword:1 is rejected.
    if (pos >= line.size() || line[pos] != '=')
        throw ParseFailure{"expected = after the value name"};
    if (!isValidValueName(name))
        throw ParseFailure{"invalid value name"};
    std::string folded = foldName(name);
    // The folded name is the map key, so a later line whose name differs only in case replaces the
    // earlier value, spelling included.
    key.values.insert_or_assign(std::move(folded), readValueData(std::move(name), line.substr(pos + 1), lines));
}

std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

void appendHexBytes(std::string& out, const std::vector<uint8_t>& data)
{
    // The column is the number of characters since the last newline. When there is none, rfind
    // gives npos, npos + 1 wraps to 0, and the column becomes the whole length.
    size_t column = out.size() - (out.rfind('\n') + 1);
    char digits[3];
    for (size_t i = 0; i < data.size(); ++i) {
        std::snprintf(digits, sizeof digits, "%02x", data[i]);
        out += digits;
        column += 2;
        if (i + 1 < data.size()) {
            out += ',';
            // A break comes only after a comma with more bytes to follow. The next line starts
            // with two spaces, so the column restarts at 2.
            if (++column >= hexLineBreakColumn) {
                out += "\\\n  ";
                column = 2;
            }
        }
    }
}

void appendValue(std::string& out, const RegValue& value)
{
    // The default value, whose name is empty, is written as @.
    out += value.name.empty() ? std::string("@") : quoted(value.name);
    out += '=';
    char prefix[24];
    if (value.type == REG_SZ) {
        // REG_SZ data that regStringText cannot give back as text falls through to the hex(n)
        // form, so its bytes are kept.
        if (const std::optional<std::string> text = regStringText(value.data)) {
            out += quoted(*text);
            out += '\n';
            return;
        }
    }
    // A REG_DWORD that is not exactly four bytes also goes out as hex(n) rather than losing bytes.
    if (value.type == REG_DWORD && value.data.size() == 4) {
        // The top byte is widened to uint32_t because shifting a promoted int holding 0x80 or more
        // left by 24 would overflow int.
        const uint32_t number = value.data[0] | value.data[1] << 8 | value.data[2] << 16 | uint32_t(value.data[3]) << 24;
        std::snprintf(prefix, sizeof prefix, "dword:%08x\n", number);
        out += prefix;
        return;
    }
    if (value.type == REG_BINARY)
        out += "hex:";
    else {
        std::snprintf(prefix, sizeof prefix, "hex(%x):", unsigned(value.type));
        out += prefix;
    }
    appendHexBytes(out, value.data);
    out += '\n';
}

} // namespace

std::string_view rootName(RegRoot root)
{
    return rootNames[size_t(root)];
}

std::optional<RegRoot> rootFromName(std::string_view name)
{
    // Compares one byte at a time without regard to case; the cast to unsigned char keeps toupper
    // defined for bytes of 0x80 and up.
    const auto sameLetters = [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
    };
    for (size_t i = 0; i < rootNames.size(); ++i) {
        // ranges::equal also requires equal lengths, so "HKEY_CURRENT_USERX" matches nothing.
        if (std::ranges::equal(name, rootNames[i], sameLetters))
            return RegRoot(i);
    }
    return std::nullopt;
}

bool parseRegFile(std::string_view text, RegRoot root, RegTree* tree, RegFileError* error)
{
    if (text.starts_with(utf8Bom))
        text.remove_prefix(utf8Bom.size());
    // Parses into a local tree so that a failure leaves *tree as it was.
    RegTree parsed = emptyTree();
    RegNode* key = nullptr;
    bool sawHeader = false;
    LineReader lines(text);
    // Set at the start of each entry, so an error found on a hex continuation line is reported at
    // the line where the value began.
    size_t entryLine = 1;
    try {
        while (const std::optional<std::string_view> raw = lines.next()) {
            entryLine = lines.number();
            // The UTF-8 check runs on the raw line before trimming.
            if (!isValidUtf8(*raw))
                throw ParseFailure{"not valid UTF-8"};
            const std::string_view line = trim(*raw);
            if (line.empty() || line.front() == ';')
                continue;
            // Blank lines and ';' comments may come before the header, but the first other line
            // must equal it exactly once trimmed.
            if (!sawHeader) {
                if (line != header)
                    throw ParseFailure{"missing header \"" + std::string(header) + "\""};
                sawHeader = true;
            } else if (line.front() == '[') {
                key = &readKeyLine(line, root, parsed);
            } else if (!key) {
                throw ParseFailure{"value before the first key"};
            } else {
                readValueLine(line, lines, *key);
            }
        }
        if (!sawHeader) {
            entryLine = 1;
            throw ParseFailure{"missing header \"" + std::string(header) + "\""};
        }
    } catch (const ParseFailure& failure) {
        *error = {entryLine, failure.reason};
        return false;
    }
    *tree = std::move(parsed);
    return true;
}

std::string writeRegFile(RegRoot root, const RegTree& tree)
{
    std::string out(header);
    out += "\n\n";
    for (const auto& [folded, key] : tree) {
        // A root key without values is left out. Other keys are written even when empty, so empty
        // keys survive a rewrite.
        if (key.path.empty() && key.values.empty())
            continue;
        out += '[';
        out += rootName(root);
        if (!key.path.empty()) {
            out += '\\';
            out += key.path;
        }
        out += "]\n";
        for (const auto& [name, value] : key.values)
            appendValue(out, value);
        // A blank line follows each key's block.
        out += '\n';
    }
    return out;
}
