#pragma once
// Property exchange: a control's list of persisted properties, run once to save
// them to a medium and once to load them from it. The media are a binary stream
// (values in exchange order without names) and a property bag (values by name).

#include <QByteArray>

#include <cstdint>
#include <string>
#include <string_view>

class PropExchange {
public:
    virtual ~PropExchange() = default;

    bool isLoading() const { return loading_; }

    // The control's format version, major in the high 16 bits: saving writes
    // current; loading reads the stored one (current when the medium has none).
    // Returns the version in effect.
    virtual std::uint32_t exchangeVersion(std::uint32_t current) = 0;

    // One named value each. Saving writes value. Loading reads it and returns
    // false, leaving value unchanged, when the medium does not hold it; a value
    // of the wrong type or malformed data raises ArchiveException.
    virtual bool exchange(std::string_view name, std::int16_t& value) = 0;
    virtual bool exchange(std::string_view name, std::uint16_t& value) = 0;
    virtual bool exchange(std::string_view name, std::int32_t& value) = 0;
    virtual bool exchange(std::string_view name, std::uint32_t& value) = 0;
    virtual bool exchange(std::string_view name, bool& value) = 0;
    virtual bool exchange(std::string_view name, double& value) = 0;
    virtual bool exchange(std::string_view name, std::string& value) = 0;
    // A blob: the 32-bit number of bytes that follow, then the bytes.
    virtual bool exchangeBlob(std::string_view name, QByteArray& blob) = 0;

protected:
    explicit PropExchange(bool loading) : loading_(loading) {}

private:
    bool loading_;
};
