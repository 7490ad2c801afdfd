#pragma once
// Locale identifiers of the platform (language in the low 10 bits, sublanguage
// above) and their mapping to the POSIX locale of the environment.

#include <cstdint>
#include <string>
#include <string_view>

#include <QLocale>

#include "types.h"

constexpr std::uint16_t PRIMARYLANGID(LCID lcid) { return static_cast<std::uint16_t>(lcid & 0x3FF); }
constexpr std::uint16_t SUBLANGID(LCID lcid) { return static_cast<std::uint16_t>((lcid >> 10) & 0x3F); }
constexpr LCID MAKELANGID(std::uint16_t primary, std::uint16_t sub) { return LCID{sub} << 10 | primary; }

constexpr std::uint16_t LANG_GERMAN = 0x07;
constexpr std::uint16_t LANG_ENGLISH = 0x09;

// The identifier of a POSIX locale name such as "de_CH.UTF-8" or "en_GB@euro";
// a known language in an unknown territory gets sublanguage 1; 0 when unknown.
LCID lcidFromLocaleName(std::string_view name);

// The user's default locale: the first of LC_ALL, LC_MESSAGES and LANG that is
// set; "C", "POSIX" or nothing give 0x0409.
LCID userDefaultLCID();

// Replaces the placeholders LOCALE_USER_DEFAULT and LOCALE_SYSTEM_DEFAULT (and 0).
LCID resolveLcid(LCID lcid);

// The Qt locale that formats numbers and dates for an identifier.
QLocale qlocaleFromLcid(LCID lcid);
