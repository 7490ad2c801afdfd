#pragma once
// The C runtime's "C" locale, for texts that must read the same whatever
// locale the process has set.

#include <locale.h>

// Made once and kept for the life of the process.
locale_t cLocale();

// Switches the calling thread to the "C" locale for its lifetime.
class CLocaleScope {
public:
    CLocaleScope() : previous_(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_;
};
