/*
 * Settings dialog whose members the opener fills before running it. The mode radios set m_online
 * at once and switch which edits are enabled. Every edit or click on a handled control sets
 * m_changed. The exchange checks the refresh interval range.
 */
#include "pages/dlgsettings.h"

#include <QDateTime>
#include <QWidget>

#include "platform/automation/oledate.h"
#include "platform/framework/ddx.h"

namespace {

// The refresh interval's accepted range in seconds, checked by DDV_MinMaxUInt.
constexpr std::uint32_t kMinRefreshInterval = 5;
constexpr std::uint32_t kMaxRefreshInterval = 100000;

}  // namespace

CDlgSettings::CDlgSettings(QWidget* parent) : Dialog(IDD, parent)
{
    const DATE now = qDateTimeToDate(QDateTime::currentDateTime());
    m_from = DateTimeValue{now, true};
    m_to = DateTimeValue{now, true};
}

void CDlgSettings::OnInitDialog()
{
    Dialog::OnInitDialog();
    // Runs after the base OnInitDialog so the enabled state follows m_online as exchanged.
    EnableControls();
}

void CDlgSettings::DoDataExchange(DataExchange& dx)
{
    DDX_Text(dx, IDC_REFRESH_INTERVAL, m_refreshInterval);
    DDV_MinMaxUInt(dx, m_refreshInterval, kMinRefreshInterval, kMaxRefreshInterval);
    DDX_Text(dx, IDC_FROM, m_from);
    DDX_Text(dx, IDC_TO, m_to);
    // The mode radios count from "Online".
    std::int32_t mode = m_online ? 0 : 1;
    DDX_Radio(dx, IDC_ONLINE, mode);
    DDX_Radio(dx, IDC_GRAPH, m_view);
    DDX_Text(dx, IDC_SAMPLING_INTERVAL, m_samplingInterval);
    if (dx.m_bSaveAndValidate) m_online = mode == 0;
}

void CDlgSettings::OnCommand(int id, int code)
{
    // EN_CHANGE marks a change on every keystroke. The sampling interval edit is not watched.
    if (code == EN_CHANGE && (id == IDC_REFRESH_INTERVAL || id == IDC_FROM || id == IDC_TO)) OnChange();
    else if (code == BN_CLICKED && (id == IDC_GRAPH || id == IDC_TABLE)) OnChange();
    else if (code == BN_CLICKED && id == IDC_ONLINE) OnOnline();
    else if (code == BN_CLICKED && id == IDC_HISTORIC) OnHistoric();
    else Dialog::OnCommand(id, code);
}

void CDlgSettings::OnOnline()
{
    // Set directly, without an exchange, so the enabled edits follow the click at once.
    m_online = true;
    EnableControls();
    OnChange();
}

void CDlgSettings::OnHistoric()
{
    m_online = false;
    EnableControls();
    OnChange();
}

void CDlgSettings::OnChange()
{
    m_changed = true;
}

void CDlgSettings::EnableControls()
{
    GetDlgItem(IDC_REFRESH_INTERVAL)->setEnabled(m_online);
    GetDlgItem(IDC_FROM)->setEnabled(!m_online);
    GetDlgItem(IDC_TO)->setEnabled(!m_online);
}
