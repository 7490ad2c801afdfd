#pragma once
// Property exchange with a binary stream: the values follow one another in
// exchange order, encoded as an archive encodes them: 16- and 32-bit integers
// little-endian, BOOL as 32 bits (any non-zero is true), doubles as 8 bytes,
// strings with the archive's length prefix, the version record as 32 bits, and
// a blob as its own bytes (its leading number says how many follow).

#include <QIODevice>

#include "platform/framework/archive.h"
#include "platform/framework/propexchange.h"

class StreamPropExchange final : public PropExchange {
public:
    StreamPropExchange(QIODevice& stream, bool loading);

    std::uint32_t exchangeVersion(std::uint32_t current) override;
    bool exchange(std::string_view name, std::int16_t& value) override;
    bool exchange(std::string_view name, std::uint16_t& value) override;
    bool exchange(std::string_view name, std::int32_t& value) override;
    bool exchange(std::string_view name, std::uint32_t& value) override;
    bool exchange(std::string_view name, bool& value) override;
    bool exchange(std::string_view name, double& value) override;
    bool exchange(std::string_view name, std::string& value) override;
    bool exchangeBlob(std::string_view name, QByteArray& blob) override;

private:
    template <class T>
    bool plain(T& value);

    Archive archive_;
};
