#include "propertyframe.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

#include "platform/automation/comobject.h"
#include "platform/framework/classobjects.h"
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

class PropertyFrame final : public QDialog {
public:
    PropertyFrame(QWidget* parent, const std::string& caption) : QDialog(parent)
    {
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

    // Applies every page with a change; on the first that fails, shows it and stops.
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
        updateApply();
        return true;
    }

    void updateApply()
    {
        bool dirty = false;
        for (const ComPtr<IPropertyPage>& page : pages_) dirty = dirty || page->IsPageDirty() == S_OK;
        apply_->setEnabled(dirty);
    }

    QTabWidget* tabs_ = new QTabWidget(this);
    QPushButton* ok_ = nullptr;
    QPushButton* apply_ = nullptr;
    std::vector<ComPtr<IPropertyPage>> pages_;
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
    PropertyFrame frame(parent, caption);
    for (const ComPtr<IPropertyPage>& page : made) frame.addPage(page, raw);
    frame.exec();
    return S_OK;
}
