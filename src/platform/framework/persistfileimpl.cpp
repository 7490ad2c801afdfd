/*
 * Loads and saves the control's properties as a property-bag file through the control persistence
 * functions, turning their failures into HRESULTs with error info. It remembers the last file that
 * loaded, or that was saved with remember set.
 */
#include "persistfileimpl.h"

#include <QString>

#include "platform/automation/errorinfo.h"
#include "platform/framework/controlpersistence.h"

namespace {

QString qstr(const std::u16string& s) { return QString::fromStdU16String(s); }

}  // namespace

HRESULT PersistFileImpl::QueryInterface(REFIID riid, void** object) { return control_.QueryInterface(riid, object); }
std::uint32_t PersistFileImpl::AddRef() { return control_.AddRef(); }
std::uint32_t PersistFileImpl::Release() { return control_.Release(); }

HRESULT PersistFileImpl::GetClassID(CLSID* clsid)
{
    if (!clsid) return E_POINTER;
    *clsid = clsid_;
    return S_OK;
}

HRESULT PersistFileImpl::IsDirty() { return control_.isModified() ? S_OK : S_FALSE; }

HRESULT PersistFileImpl::Load(const char16_t* fileName, std::uint32_t)
{
    if (!fileName) return E_POINTER;
    const std::u16string file(fileName);
    const HRESULT h = hresultWithErrorInfo([&] { loadPropertyBagFile(control_, qstr(file)); });
    // The file is remembered only when the load succeeded; a failed load keeps the previous one.
    if (SUCCEEDED(h)) currentFile_ = file;
    return h;
}

HRESULT PersistFileImpl::Save(const char16_t* fileName, bool remember)
{
    // A null name saves to the remembered file; when none is remembered, the call fails with
    // E_INVALIDARG.
    const std::u16string file = fileName ? std::u16string(fileName) : currentFile_;
    if (file.empty()) return E_INVALIDARG;
    const HRESULT h = hresultWithErrorInfo([&] { savePropertyBagFile(control_, qstr(file)); });
    if (SUCCEEDED(h) && remember) currentFile_ = file;
    return h;
}

HRESULT PersistFileImpl::SaveCompleted(const char16_t*) { return S_OK; }

HRESULT PersistFileImpl::GetCurFile(std::u16string* fileName)
{
    if (!fileName) return E_POINTER;
    *fileName = currentFile_;
    // Returns S_FALSE with an empty name when no file is remembered.
    return currentFile_.empty() ? S_FALSE : S_OK;
}
