#pragma once
// Dialogs made from dialog templates: a template is a Qt Designer form in the
// resource set, found by its numeric id through the current resource handle.
// A control of a template carries its numeric id in its object name: control
// 206 is named "id206".

#include <cstdint>
#include <functional>
#include <memory>

class QDialog;
class QObject;
class QWidget;

// Makes the window a form's top-level dialog becomes, as a child of parent;
// lets a dialog class put its own QDialog subclass in place of the plain one.
using DialogWindowFactory = std::function<QDialog*(QWidget* parent)>;

// The dialog of template id, or nullptr when the template is missing or not a dialog.
std::unique_ptr<QDialog> loadDialog(std::uint32_t id, QWidget* parent, const DialogWindowFactory& makeWindow = {});

// The control of dialog with the id, or nullptr.
QWidget* dialogItem(const QWidget& dialog, int id);
// The id of a control, or 0 when its name carries none.
int dialogItemId(const QObject& control);
