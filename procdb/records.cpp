#include "procdb/records.h"

#include <cstdio>

namespace procdb {

std::u16string eventIdentifier(std::int64_t eventId)
{
    char digits[24];
    const int length = std::snprintf(digits, sizeof digits, "%012lld", static_cast<long long>(eventId));
    return std::u16string(digits, digits + length);
}

}  // namespace procdb
