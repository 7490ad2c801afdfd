/*
 * Implements the IPropertyPage side of a property page on top of a Dialog. The frame hands in a
 * site and the objects, Activate creates the dialog inside the tab's widget, and Apply runs data
 * exchange before clearing the modified flag. Status reaches the frame only through the stored
 * site, so nothing is reported before SetPageSite or after the site is cleared. Construction and
 * destruction are counted in the module state.
 */
#include "propertypage.h"

#include <QEvent>
#include <QLayout>

#include <functional>

#include "platform/framework/modulestate.h"
#include "platform/resources/resourcehandle.h"

namespace {

// Runs a page's OnSetActive each time its window is shown again.
class ShowWatcher final : public QObject {
public:
    ShowWatcher(QWidget& window, std::function<void()> shown) : QObject(&window), shown_(std::move(shown))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // seen_ is zero at the first Show, so the initial showing is skipped and every later Show
        // calls back. Returning false lets the page still receive the event.
        if (event->type() == QEvent::Show && seen_++) shown_();
        return false;
    }

private:
    std::function<void()> shown_;
    int seen_ = 0;
};

}  // namespace

PropertyPage::PropertyPage(std::uint32_t templateId, std::uint32_t captionId)
    : Dialog(templateId, nullptr), captionId_(captionId)
{
    modulestate::objectCreated();
}

PropertyPage::~PropertyPage()
{
    modulestate::objectDestroyed();
}

HRESULT PropertyPage::SetPageSite(IPropertyPageSite* site)
{
    site_ = ComPtr<IPropertyPageSite>(site);
    return S_OK;
}

HRESULT PropertyPage::Activate(void* parent)
{
    auto* parentWidget = static_cast<QWidget*>(parent);
    QDialog* page = Create(parentWidget);
    if (!page) return E_FAIL;
    if (parentWidget && parentWidget->layout()) parentWidget->layout()->addWidget(page);
    // The watcher is a child of the page's window, so it is deleted together with that window.
    new ShowWatcher(*page, [this] { OnSetActive(); });
    return S_OK;
}

HRESULT PropertyPage::Deactivate()
{
    DestroyWindow();
    return S_OK;
}

HRESULT PropertyPage::GetPageInfo(PROPPAGEINFO& info)
{
    info.title = tarox::loadString(captionId_);
    return S_OK;
}

HRESULT PropertyPage::SetObjects(std::uint32_t count, IUnknown* const* objects)
{
    objects_.clear();
    for (std::uint32_t i = 0; i < count; ++i) objects_.emplace_back(objects[i]);
    return S_OK;
}

HRESULT PropertyPage::IsPageDirty()
{
    return modified_ ? S_OK : S_FALSE;
}

HRESULT PropertyPage::Apply()
{
    // With no window there are no fields to read, so Apply only clears the flag. A failed
    // UpdateData returns early and leaves modified_ set.
    if (window() && !UpdateData(true)) return E_FAIL;
    SetModifiedFlag(false);
    return S_OK;
}

void PropertyPage::SetModifiedFlag(bool modified)
{
    modified_ = modified;
    if (site_) site_->OnStatusChange(modified ? PROPPAGESTATUS_DIRTY : PROPPAGESTATUS_CLEAN);
}

void PropertyPage::OnNotified()
{
    if (site_) site_->OnStatusChange(PROPPAGESTATUS_VALIDATE);
}

void PropertyPage::OnCancel()
{
    // The top-level widget holding the page is rejected only when it is a QDialog other than the
    // page itself, so a page shown on its own stays open.
    QWidget* frame = window() ? window()->window() : nullptr;
    if (auto* dialog = qobject_cast<QDialog*>(frame); dialog && dialog != window()) dialog->reject();
}
