#pragma once
// 128-bit identifiers of classes, interfaces and type libraries.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct GUID {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::array<std::uint8_t, 8> Data4{};

    friend constexpr bool operator==(const GUID&, const GUID&) = default;
};

using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

inline constexpr GUID GUID_NULL{};

// Registry string form: braces and upper-case hexadecimal,
// e.g. "{00020400-0000-0000-C000-000000000046}".
std::string guidToString(const GUID& guid);

// Parses the registry string form; braces are optional, letter case is ignored.
std::optional<GUID> guidFromString(std::string_view text);

// Allows GUID as a key of unordered containers.
struct GuidHash {
    std::size_t operator()(const GUID& g) const noexcept;
};
