/*
 * Installs the history control's settings callback: it copies the control's current settings into
 * the pages library's settings dialog, runs it modally and copies the edited values back.
 */
#include "module/historysettings.h"

#include "history/taroxhisctrl.h"
#include "pages/dlgsettings.h"
#include "platform/framework/dialogids.h"

void connectHistorySettingsDialog()
{
    CTaroxHisCtrl::settingsDialog() = [](CTaroxHisCtrl::SettingsValues& v) {
        CDlgSettings dialog;
        dialog.m_refreshInterval = v.refreshInterval;
        dialog.m_from = {v.from.value, v.from.valid};
        dialog.m_to = {v.to.value, v.to.valid};
        dialog.m_view = v.table ? 1 : 0;
        dialog.m_online = v.online;
        dialog.m_samplingInterval = v.samplingInterval;
        // Cancel, or OK without any change, answers false and leaves v as it was; fields are
        // written back only after a confirmed change.
        if (dialog.DoModal() != IDOK || !dialog.m_changed) return false;
        v.refreshInterval = dialog.m_refreshInterval;
        v.from = {dialog.m_from.date, dialog.m_from.valid};
        v.to = {dialog.m_to.date, dialog.m_to.valid};
        v.table = dialog.m_view == 1;
        v.online = dialog.m_online;
        return true;
    };
}
