#pragma once
// One run of a dialog's data exchange: moves member values into the controls,
// or reads them back and validates them. The DDX_/DDV_ functions (ddx.h) work
// through it.

#include <QWidget>

#include <stdexcept>
#include <string>

class Dialog;
class QLineEdit;

// Thrown by Fail() to end a run; the dialog's UpdateData catches it.
struct DataExchangeFailure {};

class DataExchange {
public:
    DataExchange(Dialog& dialog, bool saveAndValidate) : m_bSaveAndValidate(saveAndValidate), dialog_(dialog) {}
    DataExchange(const DataExchange&) = delete;
    DataExchange& operator=(const DataExchange&) = delete;

    // True: read the controls into the members and validate; false: fill the controls.
    const bool m_bSaveAndValidate;

    // The control with the id, remembered as the one a failure puts the focus
    // on. A template without it (or with another kind of control) does not
    // match its dialog class: std::logic_error.
    template <class Control>
    Control* PrepareCtrl(int id)
    {
        auto* control = qobject_cast<Control*>(item(id));
        if (!control) throw std::logic_error(missingControl(id));
        lastControl_ = control;
        return control;
    }
    QLineEdit* PrepareEditCtrl(int id);

    // Ends the run as failed. When reading, the focus goes to the last
    // prepared control first, with an edit's text selected.
    [[noreturn]] void Fail();

private:
    QWidget* item(int id) const;
    std::string missingControl(int id) const;

    Dialog& dialog_;
    QWidget* lastControl_ = nullptr;
};
