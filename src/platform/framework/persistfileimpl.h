#pragma once
// A control's persisted properties in a property-bag text file, offered to
// hosts as IPersistFile. It lives inside its control and shares the control's
// reference count.

#include <string>

#include "platform/automation/persistfile.h"

class OleControl;

class PersistFileImpl final : public IPersistFile {
public:
    PersistFileImpl(OleControl& control, const CLSID& clsid) : control_(control), clsid_(clsid) {}

    // This interface, if riid asks for it (a control's queryExtra answers with it).
    void* find(REFIID riid)
    {
        if (!interfaceChainHas<IPersistFile>(riid) || riid == IUnknown::iid) return nullptr;
        return static_cast<IPersistFile*>(this);
    }

    HRESULT QueryInterface(REFIID riid, void** object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    HRESULT GetClassID(CLSID* clsid) override;
    HRESULT IsDirty() override;
    HRESULT Load(const char16_t* fileName, std::uint32_t mode) override;
    HRESULT Save(const char16_t* fileName, bool remember) override;
    HRESULT SaveCompleted(const char16_t* fileName) override;
    HRESULT GetCurFile(std::u16string* fileName) override;

private:
    OleControl& control_;
    CLSID clsid_;
    std::u16string currentFile_;
};
