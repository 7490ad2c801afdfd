/*
 * Runs property exchange over an Archive on a QIODevice, in one direction fixed at construction.
 * Names are ignored and each value is written or read in call order, so loading needs exactly the
 * same sequence of calls as saving. Every exchange returns true.
 */
#include "streampropexchange.h"

StreamPropExchange::StreamPropExchange(QIODevice& stream, bool loading)
    : PropExchange(loading), archive_(stream, loading ? Archive::load : Archive::store)
{
}

template <class T>
bool StreamPropExchange::plain(T& value)
{
    if (isLoading()) value = archive_.read<T>();
    else archive_.write(value);
    return true;
}

std::uint32_t StreamPropExchange::exchangeVersion(std::uint32_t current)
{
    // When saving, current is written; when loading, it is overwritten by the stored word.
    std::uint32_t version = current;
    plain(version);
    return version;
}

bool StreamPropExchange::exchange(std::string_view, std::int16_t& value) { return plain(value); }
bool StreamPropExchange::exchange(std::string_view, std::uint16_t& value) { return plain(value); }
bool StreamPropExchange::exchange(std::string_view, std::int32_t& value) { return plain(value); }
bool StreamPropExchange::exchange(std::string_view, std::uint32_t& value) { return plain(value); }
bool StreamPropExchange::exchange(std::string_view, double& value) { return plain(value); }

bool StreamPropExchange::exchange(std::string_view, bool& value)
{
    // When loading, the initial 0 or 1 is replaced by the stored word, so only the stream decides
    // the result.
    std::int32_t number = value ? 1 : 0;
    plain(number);
    value = number != 0;
    return true;
}

bool StreamPropExchange::exchange(std::string_view, std::string& value)
{
    if (isLoading()) value = archive_.readString();
    else archive_.writeString(value);
    return true;
}

bool StreamPropExchange::exchangeBlob(std::string_view, QByteArray& blob)
{
    if (!isLoading()) {
        archive_.writeBytes(blob.constData(), static_cast<std::size_t>(blob.size()));
        return true;
    }
    // The size prefix stays part of the loaded blob: a stored count of 3 gives 7 bytes, the 4-byte
    // little-endian count followed by 3 data bytes. Saving writes the blob unchanged, so the
    // prefix must already be in it.
    const auto size = archive_.read<std::uint32_t>();
    blob = QByteArray(4, '\0');
    qToLittleEndian(size, blob.data());
    blob += archive_.readBytes(std::uint64_t{size});
    return true;
}
