#include "dialog.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QScopedValueRollback>

#include "platform/framework/dialogtemplate.h"

// The dialog's window: Escape and the close button go to OnCancel.
class Dialog::Window final : public QDialog {
public:
    Window(Dialog& owner, QWidget* parent) : QDialog(parent), owner_(owner) {}

    void reject() override { owner_.OnCancel(); }

private:
    Dialog& owner_;
};

Dialog::Dialog(std::uint32_t templateId, QWidget* parent) : templateId_(templateId), parent_(parent) {}

Dialog::~Dialog() = default;

int Dialog::DoModal()
{
    const std::unique_ptr<QDialog> window =
        loadDialog(templateId_, parent_, [this](QWidget* parent) { return new Window(*this, parent); });
    if (!window) return -1;
    window_ = window.get();
    connectControls();
    OnInitDialog();
    const int result = window->exec();
    window_ = nullptr;
    return result;
}

QWidget* Dialog::GetDlgItem(int id) const
{
    return window_ ? dialogItem(*window_, id) : nullptr;
}

bool Dialog::UpdateData(bool saveAndValidate)
{
    const QScopedValueRollback lockout(inDataExchange_, true);
    DataExchange dx(*this, saveAndValidate);
    try {
        DoDataExchange(dx);
    } catch (const DataExchangeFailure&) {
        return false;
    }
    return true;
}

void Dialog::EndDialog(int result)
{
    if (window_) window_->done(result);
}

void Dialog::OnInitDialog()
{
    UpdateData(false);
}

void Dialog::DoDataExchange(DataExchange&) {}

void Dialog::OnCommand(int id, int code)
{
    if (code != BN_CLICKED) return;
    if (id == IDOK) OnOK();
    else if (id == IDCANCEL) OnCancel();
}

void Dialog::OnOK()
{
    if (UpdateData(true)) EndDialog(IDOK);
}

void Dialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void Dialog::connectControls()
{
    for (QWidget* control : window_->findChildren<QWidget*>()) {
        const int id = dialogItemId(*control);
        if (id == 0) continue;
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            QObject::connect(button, &QAbstractButton::clicked, window_, [this, id] { notify(id, BN_CLICKED); });
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            QObject::connect(edit, &QLineEdit::textChanged, window_, [this, id] { notify(id, EN_CHANGE); });
    }
}

void Dialog::notify(int id, int code)
{
    if (!inDataExchange_) OnCommand(id, code);
}
