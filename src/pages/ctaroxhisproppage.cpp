/*
 * Edits the attribute records of one history control's datapoints directly on the control, not
 * through automation. HistoryControlOf gives the control only when it is the page's single object;
 * otherwise the list is disabled and changes are ignored. The list holds one checkable item per
 * m_valueInfos entry, with the entry's index stored in UserRole. SelectedAttributes maps the
 * current item back to its record. OnSelect copies that record into the controls, and OnChange
 * writes one field back, then rebuilds the chart when the legend is on, marks the control
 * modified, announces DISPID_LEGEND and repaints.
 */
#include "pages/ctaroxhisproppage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>

#include "history/taroxhisctrl.h"
#include "pages/cpalettewell.h"
#include "pages/historypagecontrol.h"
#include "platform/framework/ddx.h"

namespace {

// The dispatch id announced as changed after every edit.
constexpr DISPID DISPID_LEGEND = 4;

// The list text of a datapoint: its text (or name) and, in brackets, its property.
QString DatapointText(const CTaroxHisCtrl::VALUE_INFO& info)
{
    // Prefers the text to the name, and the property name to PropertyNameOf. With an empty text, a
    // name "Pump" and an empty property name, this gives "Pump (" plus PropertyNameOf(propId) plus
    // ")".
    const std::string& title = info.text.empty() ? info.name : info.text;
    const std::string property =
        info.propertyName.empty() ? CTaroxHisCtrl::PropertyNameOf(info.propId) : info.propertyName;
    return QString::fromStdString(title + " (" + property + ")");
}

}  // namespace

CTaroxHisPropPage::CTaroxHisPropPage() : PropertyPage(IDD, IDS_CAPTION) {}

QComboBox* CTaroxHisPropPage::StripCombo() const { return qobject_cast<QComboBox*>(GetDlgItem(IDC_STRIP)); }

QListWidget* CTaroxHisPropPage::Datapoints() const { return qobject_cast<QListWidget*>(GetDlgItem(IDC_DATAPOINTS)); }

void CTaroxHisPropPage::FillStripCombo()
{
    QComboBox* combo = StripCombo();
    combo->clear();
    if (const CTaroxHisCtrl* control = HistoryControlOf(GetObjectArray())) {
        // Lists strips from last to first, showing one-based text with zero-based data; 3 strips
        // give "3", "2", "1" with data 2, 1, 0.
        for (int strip = control->GetStripCount() - 1; strip >= 0; --strip)
            combo->addItem(QString::number(strip + 1), strip);
    }
    // Clearing drops the selection, so the exchange reselects m_strip.
    UpdateData(false);
}

void CTaroxHisPropPage::DoDataExchange(DataExchange& dx)
{
    DDX_Text(dx, IDC_LEGENDTEXT, m_legendText);
    auto* combo = dx.PrepareCtrl<QComboBox>(IDC_STRIP);
    // No item saves -1. When loading, findData gives -1 for a strip that is not listed, which
    // leaves nothing selected.
    if (dx.m_bSaveAndValidate) m_strip = combo->currentIndex() < 0 ? -1 : combo->currentData().toInt();
    else combo->setCurrentIndex(combo->findData(m_strip));
}

void CTaroxHisPropPage::OnInitDialog()
{
    m_lineStyle.Attach(*qobject_cast<QComboBox*>(GetDlgItem(IDC_LINETYPE)));
    FillStripCombo();
    PropertyPage::OnInitDialog();
    CTaroxHisCtrl* control = HistoryControlOf(GetObjectArray());
    // Starts with the control's background colour, or 0 with no control; OnSelect replaces it with
    // the record's colour.
    AttachColourButton(m_color, *window(), IDC_COLOR, control ? control->backColor() : 0);
    m_lineStyle.Fill();
    auto* width = qobject_cast<QLineEdit*>(GetDlgItem(IDC_LINEWIDTH));
    // Allows digits only, including an empty text.
    width->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), width));
    m_lineWidthSpin.Attach(*qobject_cast<QSpinBox*>(GetDlgItem(IDC_LINEWIDTH_SPIN)), *width);
    m_lineWidthSpin.SetRange(0, kMaxLineWidth);
    QListWidget* list = Datapoints();
    list->clear();
    // OnSelect is skipped here, so the fields keep the member values.
    if (!control || control->m_valueInfos.empty()) {
        list->setEnabled(false);
        return;
    }
    FillDatapoints(*control);
    list->setEnabled(true);
    {
        // The row is selected silently and then shown once, explicitly, through OnSelect.
        const QSignalBlocker quiet(list);
        list->setCurrentRow(0);
    }
    OnSelect();
}

void CTaroxHisPropPage::FillDatapoints(CTaroxHisCtrl& control)
{
    QListWidget* list = Datapoints();
    const QSignalBlocker quiet(list);
    for (std::size_t i = 0; i < control.m_valueInfos.size(); ++i) {
        const CTaroxHisCtrl::VALUE_INFO& info = *control.m_valueInfos[i];
        const CAttributes* record = control.FindAttributes(info.name, info.propId, false);
        auto* item = new QListWidgetItem(DatapointText(info));
        // The entry index kept in UserRole maps an item back to its VALUE_INFO.
        item->setData(Qt::UserRole, static_cast<int>(i));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Unchecked when the datapoint has no record.
        item->setCheckState(record && record->inStrip ? Qt::Checked : Qt::Unchecked);
        list->addItem(item);
    }
}

void CTaroxHisPropPage::OnSetActive()
{
    // Recounts the strips each time the page becomes active, since the combo holds only what it
    // counted at its last fill.
    FillStripCombo();
}

CAttributes* CTaroxHisPropPage::SelectedAttributes(CTaroxHisCtrl& control) const
{
    const QListWidgetItem* item = Datapoints()->currentItem();
    if (!item) return nullptr;
    const auto index = static_cast<std::size_t>(item->data(Qt::UserRole).toInt());
    // An index outside m_valueInfos gives null.
    if (index >= control.m_valueInfos.size()) return nullptr;
    const CTaroxHisCtrl::VALUE_INFO& info = *control.m_valueInfos[index];
    return control.FindAttributes(info.name, info.propId, false);
}

void CTaroxHisPropPage::OnSelect()
{
    CTaroxHisCtrl* control = HistoryControlOf(GetObjectArray());
    const CAttributes* record = control ? SelectedAttributes(*control) : nullptr;
    // With no record, the fields keep what they showed.
    if (!record) return;
    m_legendText = record->label;
    m_color.SetColour(record->color);
    // A line type outside the CCBLineStyle range shows no selection.
    m_lineStyle.SetCurSel(record->lineType >= 0 && record->lineType < CCBLineStyle::kLineTypes ? record->lineType : -1);
    // The width is set straight into the edit; it is not part of the exchange.
    qobject_cast<QLineEdit*>(GetDlgItem(IDC_LINEWIDTH))->setText(QString::number(record->lineWidth));
    m_strip = record->stripIndex;
    UpdateData(false);
}

void CTaroxHisPropPage::OnCommand(int id, int code)
{
    const bool chosen = code == CBN_SELENDOK && (id == IDC_LINETYPE || id == IDC_STRIP);
    const bool left = code == EN_KILLFOCUS && (id == IDC_LINEWIDTH || id == IDC_LEGENDTEXT);
    if (chosen || left || (code == CLBN_CHKCHANGE && id == IDC_DATAPOINTS)) OnChange(id);
    else if (code == LBN_SELCHANGE && id == IDC_DATAPOINTS) OnSelect();
    else if (code == CBN_DROPDOWN && id == IDC_STRIP) FillStripCombo();
    else PropertyPage::OnCommand(id, code);
}

bool CTaroxHisPropPage::OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    return OnColourPicked(message, wParam, lParam, [this](int id, COLORREF colour) { OnChange(id, colour); });
}

void CTaroxHisPropPage::OnChange(int id, COLORREF colour)
{
    CTaroxHisCtrl* control = HistoryControlOf(GetObjectArray());
    if (!window() || !GetDlgItem(id) || !control) return;
    CAttributes* record = SelectedAttributes(*control);
    if (!record) return;
    switch (id) {
    case IDC_STRIP:
        // A strip of -1 (nothing selected) leaves the record's strip unchanged.
        if (UpdateData(true) && m_strip >= 0) record->stripIndex = static_cast<std::int16_t>(m_strip);
        break;
    case IDC_LINEWIDTH: {
        bool number = false;
        // Empty or non-numeric text stores 0. Typed widths are not capped at kMaxLineWidth.
        const int width = qobject_cast<QLineEdit*>(GetDlgItem(IDC_LINEWIDTH))->text().trimmed().toInt(&number);
        record->lineWidth = number ? width : 0;
        break;
    }
    // Reads the check of the current item.
    case IDC_DATAPOINTS: record->inStrip = Datapoints()->currentItem()->checkState() == Qt::Checked; break;
    case IDC_LINETYPE: record->lineType = m_lineStyle.GetCurSel(); break;
    case IDC_LEGENDTEXT:
        if (UpdateData(true)) record->label = m_legendText;
        break;
    case IDC_COLOR: record->color = colour; break;
    default: return;
    }
    // The chart is rebuilt only while the legend is shown.
    if (control->m_legend) {
        if (control->m_chart) control->BuildChart();
        control->setModifiedFlag();
    }
    // Every handled id reaches this point; an unknown id returned above without marking or
    // repainting.
    control->boundPropertyChanged(DISPID_LEGEND);
    control->setModifiedFlag();
    control->invalidateControl();
}
