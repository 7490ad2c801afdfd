// Feeds arbitrary text to the variant conversions from text to numbers,
// dates and booleans, in several locales. The first byte chooses the locale
// and the target type; the rest, read as UTF-16 code units, is the text. A
// conversion may fail only with the codes the conversion documents; a value
// it reads must give text that reads back to text of its own (one round of
// formatting settles it).

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/automation/locale.h"
#include "platform/automation/variant.h"
#include "platform/automation/variantchange.h"

namespace {

// German, US and British English, French, Swiss German: commas and points as
// decimal and group separators, day-first and month-first dates.
constexpr LCID kLocales[] = {0x0407, 0x0409, 0x0809, 0x040C, 0x0807};
constexpr VARTYPE kTypes[] = {VT_R8, VT_R4, VT_DATE, VT_BOOL, VT_I4, VT_I2};

bool isDocumentedFailure(HRESULT h) { return h == DISP_E_TYPEMISMATCH || h == DISP_E_OVERFLOW || h == E_OUTOFMEMORY; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const LCID lcid = kLocales[(data[0] & 0x0F) % std::size(kLocales)];
    const VARTYPE type = kTypes[(data[0] >> 4) % std::size(kTypes)];
    std::u16string text((size - 1) / 2, u'\0');
    std::memcpy(text.data(), data + 1, text.size() * sizeof(char16_t));

    Variant value;
    const HRESULT h = VariantChangeTypeEx(&value, Variant(text), lcid, 0, type);
    if (FAILED(h)) {
        if (!isDocumentedFailure(h)) std::abort();
        return 0;
    }
    Variant first, readBack, second;
    if (FAILED(VariantChangeTypeEx(&first, value, lcid, 0, VT_BSTR))) std::abort();
    if (FAILED(VariantChangeTypeEx(&readBack, first, lcid, 0, type))) std::abort();
    if (FAILED(VariantChangeTypeEx(&second, readBack, lcid, 0, VT_BSTR))) std::abort();
    if (VariantChangeTypeEx(&readBack, second, lcid, 0, type) != S_OK) std::abort();
    if (second.bstrVal() != first.bstrVal()) std::abort();
    return 0;
}
