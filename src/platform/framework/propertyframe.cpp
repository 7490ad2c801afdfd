#include "propertyframe.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

#include "platform/automation/automationexception.h"
#include "platform/automation/comobject.h"
#include "platform/framework/classobjects.h"
#include "platform/framework/controlpersistence.h"
#include "platform/framework/dialogids.h"
#include "platform/framework/frameworkstrings.h"
#include "platform/framework/propertypageinterfaces.h"
#include "platform/resources/resourcehandle.h"

namespace {

QString resourceText(std::uint32_t id) { return QString::fromStdString(tarox::loadString(id)); }

// A page's site in the frame: passes its status changes to the frame.
class PageSite final : public ComObject<IPropertyPageSite> {
public:
    explicit PageSite(std::function<void()> changed) : changed_(std::move(changed)) {}

    HRESULT OnStatusChange(std::uint32_t) override
    {
        changed_();
        return S_OK;
    }

private:
    std::function<void()> changed_;
};

// A selected control of this module, and what Cancel gives back to it.
struct KeptControl {
    OleControl* control;
    PropertyBag properties;  // its persisted properties when the frame opened or at the last Apply
    bool modified;           // its modified flag when the frame opened
    bool applied = false;    // Apply kept a change
};

class PropertyFrame final : public QDialog {
public:
    // The controls among objects are kept as they are now; their modified
    // flags are cleared meanwhile, so that a page's change shows in them.
    PropertyFrame(QWidget* parent, const std::string& caption, const std::vector<IUnknown*>& objects)
        : QDialog(parent)
    {
        for (IUnknown* object : objects) {
            auto* control = dynamic_cast<OleControl*>(object);
            if (!control) continue;
            KeptControl kept{control, {}, control->isModified()};
            saveToPropertyBag(*control, kept.properties);
            controls_.push_back(std::move(kept));
        }
        setWindowTitle(resourceText(AFX_IDS_PROPFRAME_CAPTION).arg(QString::fromStdString(caption)));
        auto* layout = new QVBoxLayout(this);
        tabs_->setObjectName(QStringLiteral("tabs"));
        layout->addWidget(tabs_);
        auto* buttons = new QDialogButtonBox(this);
        ok_ = addButton(*buttons, IDOK, AFX_IDS_PROPFRAME_OK, QDialogButtonBox::AcceptRole);
        addButton(*buttons, IDCANCEL, AFX_IDS_PROPFRAME_CANCEL, QDialogButtonBox::RejectRole);
        apply_ = addButton(*buttons, ID_APPLY_NOW, AFX_IDS_PROPFRAME_APPLY, QDialogButtonBox::ApplyRole);
        ok_->setDefault(true);
        apply_->setEnabled(false);
        layout->addWidget(buttons);
        connect(ok_, &QPushButton::clicked, this, [this] {
            if (applyAll()) accept();
        });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(apply_, &QPushButton::clicked, this, [this] { applyAll(); });
    }

    ~PropertyFrame() override
    {
        for (const ComPtr<IPropertyPage>& page : pages_) {
            page->Deactivate();
            page->SetObjects(0, nullptr);
            page->SetPageSite(nullptr);
        }
    }

    // After the frame closed (accepted: with OK): Cancel gives each control
    // changed since its properties kept back. Each control is left modified
    // when it was before, or a change was kept. A control that cannot take
    // its properties back stays as it is; the first such failure is returned.
    HRESULT finish(bool accepted)
    {
        HRESULT result = S_OK;
        for (KeptControl& kept : controls_) {
            if (!accepted && kept.control->isModified()) {
                try {
                    loadFromPropertyBag(*kept.control, kept.properties);
                } catch (const AutomationException& e) {
                    if (SUCCEEDED(result)) result = e.code();
                }
            }
            kept.control->setModifiedFlag(kept.modified || kept.applied || kept.control->isModified());
        }
        return result;
    }

    // Adds the page as a new tab, hands it the objects and its site, and makes its window.
    void addPage(const ComPtr<IPropertyPage>& page, const std::vector<IUnknown*>& objects)
    {
        const ComPtr<PageSite> site = makeComObject<PageSite>([this] { updateApply(); });
        page->SetPageSite(site.get());
        page->SetObjects(static_cast<std::uint32_t>(objects.size()), objects.data());
        PROPPAGEINFO info;
        page->GetPageInfo(info);
        auto* tab = new QWidget;
        auto* tabLayout = new QVBoxLayout(tab);
        tabLayout->setContentsMargins(0, 0, 0, 0);
        tabs_->addTab(tab, QString::fromStdString(info.title));
        page->Activate(tab);
        pages_.push_back(page);
    }

private:
    QPushButton* addButton(QDialogButtonBox& box, int id, std::uint32_t textId, QDialogButtonBox::ButtonRole role)
    {
        QPushButton* button = box.addButton(resourceText(textId), role);
        button->setObjectName(QStringLiteral("id%1").arg(id));
        return button;
    }

    // Applies every page with a change; on the first that fails, shows it
    // and stops. Then the controls' present properties are the ones kept.
    bool applyAll()
    {
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            if (pages_[i]->IsPageDirty() != S_OK) continue;
            if (FAILED(pages_[i]->Apply())) {
                tabs_->setCurrentIndex(static_cast<int>(i));
                updateApply();
                return false;
            }
        }
        for (KeptControl& kept : controls_) {
            if (!kept.control->isModified()) continue;
            kept.properties = PropertyBag();
            saveToPropertyBag(*kept.control, kept.properties);
            kept.applied = true;
        }
        updateApply();
        return true;
    }

    void updateApply()
    {
        bool dirty = false;
        for (const ComPtr<IPropertyPage>& page : pages_) dirty = dirty || page->IsPageDirty() == S_OK;
        for (const KeptControl& kept : controls_) dirty = dirty || kept.control->isModified();
        apply_->setEnabled(dirty);
    }

    QTabWidget* tabs_ = new QTabWidget(this);
    QPushButton* ok_ = nullptr;
    QPushButton* apply_ = nullptr;
    std::vector<ComPtr<IPropertyPage>> pages_;
    std::vector<KeptControl> controls_;
};

}  // namespace

HRESULT OleCreatePropertyFrame(QWidget* parent, const std::string& caption,
                               const std::vector<ComPtr<IUnknown>>& objects, const std::vector<CLSID>& pages)
{
    std::vector<ComPtr<IPropertyPage>> made;
    for (const CLSID& clsid : pages) {
        ComPtr<IPropertyPage> page;
        if (const HRESULT result = createInstance(clsid, IPropertyPage::iid, page.putVoid()); FAILED(result))
            return result;
        made.push_back(page);
    }
    std::vector<IUnknown*> raw;
    for (const ComPtr<IUnknown>& object : objects) raw.push_back(object.get());
    PropertyFrame frame(parent, caption, raw);
    for (const ComPtr<IPropertyPage>& page : made) frame.addPage(page, raw);
    // Closing ends the pages' last changes (an edit left by the closing) before the controls are given back.
    return frame.finish(frame.exec() == QDialog::Accepted);
}
