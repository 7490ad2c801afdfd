#pragma once
// Property pages: a control names the classes of its pages
// (ISpecifyPropertyPages); a property frame makes each page through its class
// factory, hands it the objects to edit and its site (IPropertyPageSite), and
// shows it as one tab. Windows cross as QWidget pointers of this process.

#include <string>
#include <vector>

#include "platform/automation/unknown.h"

class QWidget;

// What a page tells its site about itself.
enum : std::uint32_t {
    PROPPAGESTATUS_DIRTY = 0x1,     // a value changed that Apply would store
    PROPPAGESTATUS_VALIDATE = 0x2,  // the frame should validate now
    PROPPAGESTATUS_CLEAN = 0x4,     // nothing is left to apply
};

struct PROPPAGEINFO {
    std::string title;  // the tab's caption
};

struct IPropertyPageSite : IUnknown {
    static constexpr IID iid{0xB196B28C, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    using Base = IUnknown;

    // A combination of PROPPAGESTATUS_ flags.
    virtual HRESULT OnStatusChange(std::uint32_t flags) = 0;

protected:
    ~IPropertyPageSite() = default;
};

struct IPropertyPage : IUnknown {
    static constexpr IID iid{0xB196B28D, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    using Base = IUnknown;

    // The frame's site (null: the frame lets go of the page).
    virtual HRESULT SetPageSite(IPropertyPageSite* site) = 0;
    // Makes the page's window as a child of parent (a QWidget*), placed in
    // the parent's layout if it has one.
    virtual HRESULT Activate(void* parent) = 0;
    // Destroys the page's window.
    virtual HRESULT Deactivate() = 0;
    virtual HRESULT GetPageInfo(PROPPAGEINFO& info) = 0;
    // The objects the page edits (null with count 0: none any more).
    virtual HRESULT SetObjects(std::uint32_t count, IUnknown* const* objects) = 0;
    // S_OK when a change waits for Apply, S_FALSE when not.
    virtual HRESULT IsPageDirty() = 0;
    // Stores the page's values in its objects; a failure (a value that does
    // not validate) leaves the page dirty and the frame open.
    virtual HRESULT Apply() = 0;

protected:
    ~IPropertyPage() = default;
};

struct ISpecifyPropertyPages : IUnknown {
    static constexpr IID iid{0xB196B28B, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    using Base = IUnknown;

    // The class ids of the object's pages, in the order the frame shows them.
    virtual HRESULT GetPages(std::vector<CLSID>& pages) = 0;

protected:
    ~ISpecifyPropertyPages() = default;
};
