#pragma once
// The base of modal dialogs made from a dialog template. DoModal loads the
// template, runs OnInitDialog (which fills the controls through the data
// exchange) and a nested event loop until EndDialog. Clicks and text changes
// of the template's controls reach OnCommand by control id, except while the
// data exchange moves values, so filling the controls raises no notification.
// OK reads and validates the values and closes only when they are all good;
// Cancel, Escape and the window's close button close without reading.
// Create makes the same window as a child of another widget instead (the
// page of a property frame); it stays until DestroyWindow or its parent goes.

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <memory>

#include "platform/framework/dataexchange.h"
#include "platform/framework/dialogids.h"

class QWidget;

class Dialog {
public:
    Dialog(std::uint32_t templateId, QWidget* parent);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Shows the dialog and returns the result given to EndDialog (IDOK or
    // IDCANCEL), or -1 when the template is missing.
    int DoModal();
    // Makes the dialog's window as a child of parent, runs OnInitDialog and
    // returns it (nullptr when the template is missing); it is not shown.
    QDialog* Create(QWidget* parent);
    // Destroys a window made by Create.
    void DestroyWindow();
    // The window while it exists (made by DoModal or Create).
    QDialog* window() const { return window_; }

    std::uint32_t templateId() const { return templateId_; }
    // The control with the id while the dialog is open, else nullptr.
    QWidget* GetDlgItem(int id) const;

    // Fills the controls from the members (false), or reads and validates
    // them (true); false when a field failed.
    bool UpdateData(bool saveAndValidate = true);
    // Closes the open dialog; DoModal returns result.
    void EndDialog(int result);

protected:
    // Runs before the dialog shows; the base fills the controls.
    virtual void OnInitDialog();
    // Exchanges every field, in order; the base has none.
    virtual void DoDataExchange(DataExchange& dx);
    // A notification of a control: the base ends the dialog on clicks of IDOK and IDCANCEL.
    virtual void OnCommand(int id, int code);
    // A message sent to the dialog's window by one of its controls (see
    // platform/widgets/windowmessage.h); true when it was handled.
    virtual bool OnMessage(unsigned /*message*/, std::uintptr_t /*wParam*/, std::intptr_t /*lParam*/) { return false; }
    // Runs after each notification and message of a control was handled.
    virtual void OnNotified() {}
    // Closes with IDOK once UpdateData(true) succeeded.
    virtual void OnOK();
    // Closes with IDCANCEL.
    virtual void OnCancel();

private:
    class Window;

    std::unique_ptr<QDialog> loadWindow(QWidget* parent);
    void connectControls();
    void notify(int id, int code);

    const std::uint32_t templateId_;
    QPointer<QWidget> parent_;
    QPointer<QDialog> window_;
    bool childWindow_ = false;  // made by Create, deleted by DestroyWindow
    bool inDataExchange_ = false;
};
