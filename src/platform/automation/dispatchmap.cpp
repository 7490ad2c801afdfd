/*
 * Serves DispatchMap's Invoke: it converts incoming arguments to the declared types and turns
 * exceptions raised by members into DISP_E_EXCEPTION with EXCEPINFO filled in.
 */
#include "dispatchmap.h"

#include <new>

#include "automationexception.h"
#include "errortext.h"
#include "variantchange.h"

namespace dispatch_detail {

HRESULT coerceArguments(const DISPPARAMS& params, std::size_t first, const std::vector<VARTYPE>& types,
                        std::vector<Variant>* out, std::uint32_t* argErr)
{
    out->clear();
    out->reserve(types.size());
    for (std::size_t k = 0; k < types.size(); ++k) {
        // Maps a call-order index to a DISPPARAMS slot. For a put with one index, cArgs is 2: the
        // index (first 0, k 0) is at position 1, and the value (first 1) is at position 0.
        const auto position = static_cast<std::uint32_t>(params.cArgs - 1 - (first + k));
        const Variant& arg = params.rgvarg[position];
        if (types[k] == VT_VARIANT) {
            out->push_back(arg);
            continue;
        }
        Variant converted;
        const HRESULT h = VariantChangeType(&converted, arg, 0, types[k]);
        if (FAILED(h)) {
            // argErr reports the slot in DISPPARAMS order, as Invoke callers expect.
            if (argErr) *argErr = position;
            return h;
        }
        out->push_back(std::move(converted));
    }
    return S_OK;
}

HRESULT reportException(SCODE code, const std::string& description, const std::string& source, EXCEPINFO* info,
                        std::uint16_t wCode)
{
    if (info) {
        // Either the object's own number or a result code, never both.
        info->wCode = wCode;
        info->scode = wCode != 0 ? S_OK : code;
        // With no description, the standard text for the code is filled in.
        info->bstrDescription = toUtf16(description.empty() ? errorText(code) : description);
        info->bstrSource = toUtf16(source);
    }
    return DISP_E_EXCEPTION;
}

HRESULT guardedCall(const std::function<void()>& call, EXCEPINFO* info)
{
    try {
        call();
        return S_OK;
    } catch (const AutomationException& e) {
        return reportException(e.code(), e.description(), e.source(), info, e.wCode());
    } catch (const std::bad_alloc&) {
        return reportException(E_OUTOFMEMORY, {}, {}, info);
    } catch (const std::exception& e) {
        // A standard exception's what() becomes the description, under E_UNEXPECTED.
        return reportException(E_UNEXPECTED, e.what(), {}, info);
    } catch (...) {
        return reportException(E_UNEXPECTED, {}, {}, info);
    }
}

}  // namespace dispatch_detail
