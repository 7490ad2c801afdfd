#include "dialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>

#include "platform/framework/dialogtemplate.h"
#include "platform/widgets/windowmessage.h"

// The dialog's window: Escape and the close button go to OnCancel, messages
// of its controls to OnMessage, and the notifications Qt has no signal for
// (an edit or a combo box losing the focus, a drop-down list about to open)
// to OnCommand. A combo box opening its own list keeps the focus, as on the
// platform, so that focus-out is not passed on.
class Dialog::Window final : public QDialog {
public:
    Window(Dialog& owner, QWidget* parent) : QDialog(parent), owner_(owner) {}

    void reject() override { owner_.OnCancel(); }

    bool event(QEvent* event) override
    {
        if (event->type() == WindowMessageEvent::type()) {
            const auto& message = static_cast<const WindowMessageEvent&>(*event);
            const bool handled = owner_.OnMessage(message.message, message.wParam, message.lParam);
            owner_.OnNotified();
            event->setAccepted(handled);
            return handled;
        }
        return QDialog::event(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const int id = dialogItemId(*watched);
        if (event->type() == QEvent::FocusOut && qobject_cast<QLineEdit*>(watched)) owner_.notify(id, EN_KILLFOCUS);
        else if (event->type() == QEvent::FocusOut && qobject_cast<QComboBox*>(watched) &&
                 static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            owner_.notify(id, CBN_KILLFOCUS);
        else if (event->type() == QEvent::MouseButtonPress && qobject_cast<QComboBox*>(watched))
            owner_.notify(id, CBN_DROPDOWN);
        return QDialog::eventFilter(watched, event);
    }

private:
    Dialog& owner_;
};

Dialog::Dialog(std::uint32_t templateId, QWidget* parent) : templateId_(templateId), parent_(parent) {}

Dialog::~Dialog() { DestroyWindow(); }

std::unique_ptr<QDialog> Dialog::loadWindow(QWidget* parent)
{
    return loadDialog(templateId_, parent, [this](QWidget* p) { return new Window(*this, p); });
}

int Dialog::DoModal()
{
    const std::unique_ptr<QDialog> window = loadWindow(parent_);
    if (!window) return -1;
    window_ = window.get();
    connectControls();
    OnInitDialog();
    const int result = window->exec();
    window_ = nullptr;
    return result;
}

QDialog* Dialog::Create(QWidget* parent)
{
    std::unique_ptr<QDialog> window = loadWindow(parent);
    if (!window) return nullptr;
    // A child window inside its parent, not a window of its own.
    window->setWindowFlags(Qt::Widget);
    window_ = window.release();
    childWindow_ = true;
    connectControls();
    OnInitDialog();
    return window_;
}

void Dialog::DestroyWindow()
{
    if (childWindow_) delete window_.data();
    window_ = nullptr;
    childWindow_ = false;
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
    QDialog* window = window_;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const int id = dialogItemId(*control);
        if (id == 0) continue;
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            QObject::connect(button, &QAbstractButton::clicked, window, [this, id] { notify(id, BN_CLICKED); });
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            QObject::connect(edit, &QLineEdit::textChanged, window, [this, id] { notify(id, EN_CHANGE); });
            edit->installEventFilter(window);
        } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            // The user's choice only: filling or selecting by code notifies nothing, as on the platform.
            QObject::connect(combo, &QComboBox::activated, window, [this, id] {
                notify(id, CBN_SELCHANGE);
                notify(id, CBN_SELENDOK);
            });
            if (QLineEdit* text = combo->lineEdit())
                QObject::connect(text, &QLineEdit::textEdited, window, [this, id] { notify(id, CBN_EDITCHANGE); });
            combo->installEventFilter(window);
        } else if (auto* list = qobject_cast<QListWidget*>(control)) {
            QObject::connect(list, &QListWidget::currentRowChanged, window, [this, id] { notify(id, LBN_SELCHANGE); });
            // Only a change of an item's check box; the list's items carry no editable text.
            QObject::connect(list, &QListWidget::itemChanged, window, [this, id] { notify(id, CLBN_CHKCHANGE); });
        }
    }
}

void Dialog::notify(int id, int code)
{
    if (inDataExchange_) return;
    OnCommand(id, code);
    OnNotified();
}
