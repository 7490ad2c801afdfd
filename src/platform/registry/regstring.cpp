/*
 * Converts between the UTF-8 text callers hold and the UTF-16LE bytes with a terminating zero that
 * string values are stored as; regStringText uses both directions to accept only data that
 * survives a round trip unchanged.
 */
#include "platform/registry/regstring.h"

#include <algorithm>

#include <QString>
#include <QStringDecoder>

bool isValidUtf8(std::string_view text)
{
    // Stateless decoding judges this input alone, and any invalid sequence in it sets the error
    // flag read below.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(QByteArrayView(text.data(), qsizetype(text.size())));
    return !decoder.hasError();
}

std::vector<uint8_t> toRegString(std::string_view utf8)
{
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    std::vector<uint8_t> data;
    data.reserve(size_t(text.size() + 1) * 2);
    for (const QChar c : text) {
        // Low byte first, then high byte: each UTF-16 code unit, surrogate halves included,
        // becomes two little-endian bytes.
        data.push_back(uint8_t(c.unicode() & 0xff));
        data.push_back(uint8_t(c.unicode() >> 8));
    }
    data.insert(data.end(), {0, 0});
    return data;
}

std::string fromRegString(std::span<const uint8_t> data)
{
    std::u16string units;
    // The test i + 1 < size stops before a trailing odd byte, so five bytes yield two code units.
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
        const char16_t unit = char16_t(data[i] | (data[i + 1] << 8));
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    return QString::fromStdU16String(units).toStdString();
}

std::optional<std::string> regStringText(std::span<const uint8_t> data)
{
    // Clean exactly when encoding the decoded text again gives the same bytes:
    // that rules out missing or extra zeros, odd lengths and lone surrogates.
    std::string text = fromRegString(data);
    if (text.find_first_of("\r\n") != std::string::npos)
        return std::nullopt;
    const std::vector<uint8_t> again = toRegString(text);
    // For example the bytes 41 00 00 00 give "A" and encode back to the same four bytes, while 41
    // 00 00 00 00 00 also gives "A" but encodes back to only four bytes and is refused.
    if (!std::equal(again.begin(), again.end(), data.begin(), data.end()))
        return std::nullopt;
    return text;
}
