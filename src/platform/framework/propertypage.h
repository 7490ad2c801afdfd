#pragma once
// The base of property pages: a page is a dialog template shown as one tab
// of a property frame. It keeps the objects it edits and its frame's site,
// tells the site when it has a change to apply (SetModifiedFlag), and its
// Apply reads and validates its fields through the data exchange, as OK of
// a dialog does. Pages that change their objects at once never set the flag;
// after each notification of one of its controls a page asks its site to
// look at its objects again.

#include <cstdint>
#include <vector>

#include "platform/automation/comobject.h"
#include "platform/framework/dialog.h"
#include "platform/framework/propertypageinterfaces.h"

class PropertyPage : public ComObject<IPropertyPage>, public Dialog {
public:
    HRESULT SetPageSite(IPropertyPageSite* site) override;
    HRESULT Activate(void* parent) override;
    HRESULT Deactivate() override;
    HRESULT GetPageInfo(PROPPAGEINFO& info) override;
    HRESULT SetObjects(std::uint32_t count, IUnknown* const* objects) override;
    HRESULT IsPageDirty() override;
    HRESULT Apply() override;

    // The objects the page edits, as the frame gave them.
    const std::vector<ComPtr<IUnknown>>& GetObjectArray() const { return objects_; }
    // Marks the page as having (or no longer having) a change for Apply and tells the site.
    void SetModifiedFlag(bool modified = true);
    bool IsModified() const { return modified_; }

protected:
    // captionId: the string resource shown on the page's tab.
    PropertyPage(std::uint32_t templateId, std::uint32_t captionId);
    ~PropertyPage() override;

    // The page was shown again after another tab (not at its first showing).
    virtual void OnSetActive() {}
    // Escape on the page closes its frame, as Cancel of the frame does.
    void OnCancel() override;
    // A page that changes its objects at once may have changed them: the
    // site is asked to look at them again (PROPPAGESTATUS_VALIDATE).
    void OnNotified() override;

private:
    const std::uint32_t captionId_;
    ComPtr<IPropertyPageSite> site_;
    std::vector<ComPtr<IUnknown>> objects_;
    bool modified_ = false;
};
