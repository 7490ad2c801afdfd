#pragma once
// Loading and saving an object from and to a file by name.

#include "unknown.h"

struct IPersist : IUnknown {
    static constexpr IID iid{0x0000010C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    using Base = IUnknown;

    virtual HRESULT GetClassID(CLSID* clsid) = 0;

protected:
    ~IPersist() = default;
};

struct IPersistFile : IPersist {
    static constexpr IID iid{0x0000010B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    using Base = IPersist;

    // S_OK when the object changed since it was last saved, else S_FALSE.
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(const char16_t* fileName, std::uint32_t mode) = 0;
    // A null file name saves to the file last loaded or saved.
    virtual HRESULT Save(const char16_t* fileName, bool remember) = 0;
    virtual HRESULT SaveCompleted(const char16_t* fileName) = 0;
    virtual HRESULT GetCurFile(std::u16string* fileName) = 0;

protected:
    ~IPersistFile() = default;
};
