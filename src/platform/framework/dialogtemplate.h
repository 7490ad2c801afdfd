#pragma once
// Dialogs made from dialog templates: a template is a Qt Designer form in the
// resource set, found by its numeric id through the current resource handle.

#include <cstdint>
#include <memory>

class QDialog;
class QWidget;

// The dialog of template id, or nullptr when the template is missing or not a dialog.
std::unique_ptr<QDialog> loadDialog(std::uint32_t id, QWidget* parent);
