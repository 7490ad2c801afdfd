// The about box of the history control.

#include "history/taroxhisctrl.h"

#include <QDialog>

#include "platform/automation/automationexception.h"
#include "platform/framework/dialogtemplate.h"

namespace {

constexpr std::uint32_t IDD_ABOUTBOX_TAROXHIS = 5210;

}  // namespace

void CTaroxHisCtrl::AboutBox()
{
    const auto dialog = loadDialog(IDD_ABOUTBOX_TAROXHIS, window());
    // An empty result reaches the automation caller as E_FAIL instead of silently showing nothing.
    if (!dialog) throw AutomationException(E_FAIL, "dialog template 5210 is missing");
    // exec() is modal and returns when the box closes.
    dialog->exec();
}
