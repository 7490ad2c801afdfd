#pragma once
// Embedding a control in a container: the container's site, showing the
// control in a window of the container, and telling the control that an
// ambient property of the site changed. The site answers the ambient
// properties through its IDispatch by the platform's dispatch ids.

#include "unknown.h"

constexpr DISPID DISPID_AMBIENT_DISPLAYNAME = -702;
constexpr DISPID DISPID_AMBIENT_USERMODE = -709;

constexpr std::int32_t OLEIVERB_PROPERTIES = -7;
constexpr std::int32_t OLEIVERB_INPLACEACTIVATE = -5;

struct IOleObject : IUnknown {
    static constexpr IID iid{0x00000112, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    using Base = IUnknown;

    // The container's site (null: none); the control reads its ambient properties from it.
    virtual HRESULT SetClientSite(IUnknown* site) = 0;
    // OLEIVERB_INPLACEACTIVATE shows the control's window as a child of
    // `parentWindow` (a QWidget of this process) at (x, y) with size cx × cy;
    // other verbs are the control's (E_NOTIMPL when it has none).
    virtual HRESULT DoVerb(std::int32_t verb, void* parentWindow, std::int32_t x, std::int32_t y, std::int32_t cx,
                           std::int32_t cy) = 0;
    // Destroys the control's window.
    virtual HRESULT Close() = 0;

protected:
    ~IOleObject() = default;
};

struct IOleControl : IUnknown {
    static constexpr IID iid{0xB196B288, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    using Base = IUnknown;

    virtual HRESULT OnAmbientPropertyChange(DISPID id) = 0;

protected:
    ~IOleControl() = default;
};
