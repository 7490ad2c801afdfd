/*
 * Runs the display page: OnInitDialog copies the control's settings into the members and the
 * dialog, and OnCommand and OnMessage send each click, edit, unit choice or colour pick through
 * OnChange, which validates all fields and writes back the one that changed.
 */
#include "pages/cppgeneral.h"

#include <QComboBox>
#include <QStringList>

#include "history/taroxhisctrl.h"
#include "pages/cpalettewell.h"
#include "pages/historypagecontrol.h"
#include "platform/framework/ddx.h"
#include "platform/resources/resourcehandle.h"

CPpGeneral::CPpGeneral() : PropertyPage(IDD, IDS_CAPTION) {}

void CPpGeneral::OnInitDialog()
{
    const CTaroxHisCtrl* control = HistoryControlOf(GetObjectArray());
    if (control) {
        m_legend = control->m_legend;
        m_table = control->m_displayAsTable;
        // The vertical-grid box mirrors the control's X grid and the horizontal one its Y grid;
        // OnChange writes them back the same way.
        m_vGrid = control->m_showXGrid;
        m_hGrid = control->m_showYGrid;
        m_span = static_cast<std::uint32_t>(control->m_timeSpan);
    }
    PropertyPage::OnInitDialog();
    // Without a control the button shows the colour as it stands (black).
    AttachColourButton(m_backColor, *window(), IDC_BACKCOLOR, control ? control->backColor() : 0);
    FillUnits(control);
}

void CPpGeneral::FillUnits(const CTaroxHisCtrl* control)
{
    auto* units = qobject_cast<QComboBox*>(GetDlgItem(IDC_UNIT));
    // One entry per newline-separated text, with its index as data; the control's unit selects by
    // data, and an unknown unit or no control leaves nothing selected.
    const QStringList texts = QString::fromStdString(tarox::loadString(IDS_UNITS)).split(QLatin1Char('\n'));
    for (int unit = 0; unit < texts.size(); ++unit) units->addItem(texts[unit], unit);
    units->setCurrentIndex(control ? units->findData(control->m_timeSpanUnit) : -1);
}

void CPpGeneral::DoDataExchange(DataExchange& dx)
{
    DDX_Check(dx, IDC_LEGEND, m_legend);
    DDX_Check(dx, IDC_TABLE, m_table);
    DDX_Check(dx, IDC_VGRID, m_vGrid);
    DDX_Check(dx, IDC_HGRID, m_hGrid);
    DDX_Text(dx, IDC_SPAN, m_span);
    DDV_MinMaxUInt(dx, m_span, kMinSpan, kMaxSpan);
}

void CPpGeneral::OnCommand(int id, int code)
{
    const bool click = code == BN_CLICKED &&
                       (id == IDC_TABLE || id == IDC_LEGEND || id == IDC_HGRID || id == IDC_VGRID);
    // Check boxes act on a click, the span when its edit loses focus, and the unit on a confirmed
    // selection.
    if (click || (code == EN_KILLFOCUS && id == IDC_SPAN) || (code == CBN_SELENDOK && id == IDC_UNIT)) OnChange(id);
    else PropertyPage::OnCommand(id, code);
}

bool CPpGeneral::OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    return OnColourPicked(message, wParam, lParam, [this](int id, COLORREF colour) { OnChange(id, colour); });
}

void CPpGeneral::OnChange(int id, COLORREF colour)
{
    CTaroxHisCtrl* control = HistoryControlOf(GetObjectArray());
    if (!window() || !GetDlgItem(id) || !control) return;
    // An invalid span, say 0 or 1001, makes UpdateData fail, so while it stands no change reaches
    // the control, not even a colour pick or a check box.
    if (!UpdateData(true)) return;
    switch (id) {
    case IDC_TABLE: control->SetDisplayAsTableProperty(m_table); break;
    case IDC_SPAN: control->SetTimeSpan(static_cast<std::int32_t>(m_span)); break;
    case IDC_UNIT: {
        const auto* units = qobject_cast<QComboBox*>(GetDlgItem(IDC_UNIT));
        control->SetTimeSpanUnit(static_cast<std::int16_t>(units->currentData().toInt()));
        break;
    }
    case IDC_BACKCOLOR: control->setBackColor(colour); break;
    case IDC_LEGEND: control->SetLegend(m_legend); break;
    case IDC_HGRID: control->SetShowYGrid(m_hGrid); break;
    case IDC_VGRID: control->SetShowXGrid(m_vGrid); break;
    default: return;
    }
    // Only handled ids get here; others returned without marking the control modified.
    control->setModifiedFlag();
    control->invalidateControl();
}
