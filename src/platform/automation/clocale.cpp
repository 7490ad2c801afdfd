/*
 * Makes the "C" locale once; if newlocale fails, each call raises bad_alloc.
 */
#include "platform/automation/clocale.h"

#include <new>

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    if (!locale) throw std::bad_alloc();
    return locale;
}
