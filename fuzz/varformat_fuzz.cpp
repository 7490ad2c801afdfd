// Feeds arbitrary formats and values to VarFormat. The first byte chooses the
// value's type and the user's locale (German or English), the second the
// first day of the week and the first week of the year, the next eight bytes
// are the value; the rest, read as UTF-16 code units, is the format. A call
// may fail with one of the codes VarFormat documents, never otherwise, and
// leaves the output alone when it fails.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/automation/variant.h"
#include "platform/automation/varformat.h"

namespace {

constexpr std::size_t kHeader = 10;

Variant valueOf(std::uint8_t type, const std::uint8_t* bytes)
{
    double number = 0;
    std::memcpy(&number, bytes, sizeof number);
    std::int32_t integer = 0;
    std::memcpy(&integer, bytes, sizeof integer);
    switch (type % 7) {
    case 0: return Variant(number);
    case 1: return Variant::fromDate(number);
    case 2: return Variant(integer);
    case 3: return Variant(integer % 2 != 0);
    case 4: return Variant::null();
    case 5: return Variant();
    default: {
        std::u16string text(4, u'\0');
        std::memcpy(text.data(), bytes, text.size() * sizeof(char16_t));
        return Variant(std::move(text));
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader) return 0;
    setenv("LC_ALL", data[0] & 0x80 ? "de_DE.UTF-8" : "en_US.UTF-8", 1);
    const Variant value = valueOf(data[0], data + 2);
    std::u16string format((size - kHeader) / 2, u'\0');
    std::memcpy(format.data(), data + kHeader, format.size() * sizeof(char16_t));

    std::u16string out = u"untouched";
    const HRESULT h = VarFormat(value, format, data[1] % 8, (data[1] >> 3) % 4, 0, &out);
    if (h == S_OK) return 0;
    if (h != E_INVALIDARG && h != DISP_E_TYPEMISMATCH && h != DISP_E_OVERFLOW && h != E_OUTOFMEMORY) std::abort();
    if (out != u"untouched") std::abort();
    return 0;
}
