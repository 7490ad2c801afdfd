/*
 * Runs the strips page against the history control's strip vector. The list shows strips in
 * reverse, so StripOfItem and ItemOfStrip convert between a row and a strip index. OnSelect loads
 * the selected strip into the members and the dialog, OnChange writes edited fields back into that
 * strip, and OnNew and OnDelete grow or shrink the vector and the list together. m_currentStrip
 * names the strip the members hold, and OnNew and OnDelete keep m_stripCount equal to the number
 * of strips; edits to a strip end in Applied.
 */
#include "pages/cppstrips.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

#include "history/taroxhisctrl.h"
#include "pages/boundtext.h"
#include "pages/historypagecontrol.h"
#include "platform/framework/ddx.h"

namespace {

constexpr DISPID DISPID_UNKNOWN_PROPERTY = -1;  // any property may have changed

}  // namespace

CPpStrips::CPpStrips() : PropertyPage(IDD, IDS_CAPTION) {}

QListWidget* CPpStrips::List() const { return qobject_cast<QListWidget*>(GetDlgItem(IDC_STRIPS)); }

// The same formula both ways: with 3 strips, row 0 shows "3" and is strip 2, and row 2 is strip 0.
int CPpStrips::StripOfItem(int item) const { return m_stripCount - item - 1; }

int CPpStrips::ItemOfStrip(int strip) const { return m_stripCount - strip - 1; }

int CPpStrips::SelectedStrip() const
{
    const int item = List()->currentRow();
    return item < 0 ? -1 : StripOfItem(item);
}

void CPpStrips::SelectStrip(int strip)
{
    QListWidget* list = List();
    const QSignalBlocker quiet(list);
    list->setCurrentRow(ItemOfStrip(strip));
}

void CPpStrips::FillList(std::int32_t count)
{
    QListWidget* list = List();
    const QSignalBlocker quiet(list);
    list->clear();
    // The top row gets the highest number, matching ItemOfStrip.
    for (std::int32_t number = count; number >= 1; --number) list->addItem(QString::number(number));
}

void CPpStrips::OnInitDialog()
{
    const CTaroxHisCtrl* control = HistoryControlOf(GetObjectArray());
    if (control) m_stripCount = control->GetStripCount();
    // Without a control the list stays empty and OnSelect returns at once.
    FillList(control ? m_stripCount : 0);
    PropertyPage::OnInitDialog();
    // -1 forces OnSelect to load even when strip 0 is already selected.
    m_currentStrip = -1;
    OnSelect();
}

void CPpStrips::ExchangeBound(DataExchange& dx, int id, double number, std::string& text)
{
    QLineEdit* edit = dx.PrepareEditCtrl(id);
    if (!dx.m_bSaveAndValidate) {
        // Loading shows the text when there is one, else the number with up to 15 significant
        // digits; saving keeps the old text when the edit is empty, and number is never written.
        edit->setText(text.empty() ? QString::number(number, 'g', 15) : QString::fromStdString(text));
    } else if (!edit->text().isEmpty()) {
        text = edit->text().toStdString();
    }
}

void CPpStrips::DoDataExchange(DataExchange& dx)
{
    DDX_Text(dx, IDC_LABEL, m_label);
    DDX_Radio(dx, IDC_ANALOG, m_digital);
    DDX_Check(dx, IDC_AUTOSCALE, m_autoScale);
    // With auto scale on, the edits are blanked on load and not read on save, so the members keep
    // their last bounds.
    if (!m_autoScale) {
        ExchangeBound(dx, IDC_MIN, m_lowerNumber, m_lowerText);
        ExchangeBound(dx, IDC_MAX, m_upperNumber, m_upperText);
    } else if (!dx.m_bSaveAndValidate) {
        dx.PrepareEditCtrl(IDC_MIN)->clear();
        dx.PrepareEditCtrl(IDC_MAX)->clear();
    }
    DDX_Check(dx, IDC_AUTOHEIGHT, m_autoHeight);
    DDX_Text(dx, IDC_HEIGHT, m_height);
    // Runs after every exchange so the enabled edits follow the check boxes.
    EnableBounds();
}

void CPpStrips::EnableBounds()
{
    GetDlgItem(IDC_MIN)->setEnabled(!m_autoScale);
    GetDlgItem(IDC_MAX)->setEnabled(!m_autoScale);
    GetDlgItem(IDC_HEIGHT)->setEnabled(!m_autoHeight);
}

void CPpStrips::OnCommand(int id, int code)
{
    const bool click = code == BN_CLICKED &&
                       (id == IDC_AUTOSCALE || id == IDC_ANALOG || id == IDC_DIGITAL || id == IDC_AUTOHEIGHT);
    const bool left = code == EN_KILLFOCUS && (id == IDC_MIN || id == IDC_MAX || id == IDC_LABEL || id == IDC_HEIGHT);
    if (click || left) OnChange(id);
    else if (code == LBN_SELCHANGE && id == IDC_STRIPS) OnSelect();
    else if (code == BN_CLICKED && id == IDC_NEW) OnNew();
    else if (code == BN_CLICKED && id == IDC_DELETE) OnDelete();
    else PropertyPage::OnCommand(id, code);
}

void CPpStrips::OnSelect()
{
    const CTaroxHisCtrl* control = HistoryControlOf(GetObjectArray());
    if (!control || control->m_strips.empty()) return;
    int strip = SelectedStrip();
    // Without a selection, strip 0 is taken and selected.
    if (strip < 0) {
        strip = 0;
        SelectStrip(strip);
    }
    // The members already hold this strip; reloading would overwrite them from the control.
    if (strip == m_currentStrip) return;
    const CStrip& s = *control->m_strips[static_cast<std::size_t>(strip)];
    m_autoScale = s.autoScale;
    m_lowerNumber = s.minValue;
    m_upperNumber = s.maxValue;
    m_lowerText = s.lowText;
    m_upperText = s.highText;
    m_label = s.label;
    m_autoHeight = s.autoHeight;
    m_height = s.heightMm;
    m_digital = s.isDigital ? 1 : 0;
    // Pushes the loaded values to the dialog; m_currentStrip is set only afterwards.
    UpdateData(false);
    m_currentStrip = strip;
}

void CPpStrips::TakeBounds(CStrip& strip)
{
    // Digital strips keep a non-numeric bound as a state name, with 0 or 1 as its number; a
    // numeric bound becomes the number and clears the name. So "5" and "On" give min 5, max 1 and
    // highText "On".
    if (strip.isDigital) {
        const bool lowerNumeric = IsNumericText(m_lowerText);
        const bool upperNumeric = IsNumericText(m_upperText);
        strip.minValue = lowerNumeric ? TextToNumber(m_lowerText) : 0.0;
        strip.maxValue = upperNumeric ? TextToNumber(m_upperText) : 1.0;
        strip.lowText = lowerNumeric ? std::string() : m_lowerText;
        strip.highText = upperNumeric ? std::string() : m_upperText;
        return;
    }
    strip.lowText.clear();
    strip.highText.clear();
    // Analog strips take numbers only: "12.5x" gives 12.5 and "abc" gives 0; the page's numbers
    // follow.
    m_lowerNumber = strip.minValue = TextToNumber(m_lowerText);
    m_upperNumber = strip.maxValue = TextToNumber(m_upperText);
}

void CPpStrips::OnChange(int id)
{
    CTaroxHisCtrl* control = HistoryControlOf(GetObjectArray());
    // Nothing is applied without a loaded strip that still exists in the vector.
    if (!window() || !GetDlgItem(id) || !control || m_currentStrip < 0 ||
        static_cast<std::size_t>(m_currentStrip) >= control->m_strips.size())
        return;
    if (!UpdateData(true)) return;
    CStrip& strip = *control->m_strips[static_cast<std::size_t>(m_currentStrip)];
    switch (id) {
    case IDC_LABEL:
        // The label goes to the selected row's strip; the case then goes on to apply auto scale
        // and bounds to the current strip as well.
        if (const int selected = SelectedStrip(); selected >= 0)
            control->m_strips[static_cast<std::size_t>(selected)]->label = m_label;
        [[fallthrough]];
    case IDC_AUTOSCALE:
    case IDC_MIN:
    case IDC_MAX:
        strip.autoScale = m_autoScale;
        TakeBounds(strip);
        break;
    case IDC_ANALOG:
        strip.isDigital = false;
        strip.lowText.clear();
        strip.highText.clear();
        break;
    case IDC_DIGITAL:
        strip.isDigital = true;
        // Switching to digital turns auto scale off; TakeBounds keeps any state names, then the
        // range is fixed at 0 to 1.
        m_autoScale = false;
        m_lowerNumber = 0.0;
        m_upperNumber = 1.0;
        strip.autoScale = false;
        TakeBounds(strip);
        strip.minValue = 0.0;
        strip.maxValue = 1.0;
        // Numbers typed for the analog range are not the digital range: the
        // edits show 0 and 1, state names stay.
        if (strip.lowText.empty()) m_lowerText.clear();
        if (strip.highText.empty()) m_upperText.clear();
        UpdateData(false);
        break;
    case IDC_AUTOHEIGHT:
        strip.autoHeight = m_autoHeight;
        // Leaving auto height with no height set gives 100 mm, written straight into the edit.
        if (!m_autoHeight && m_height == 0) {
            m_height = kDefaultFixedHeight;
            strip.heightMm = m_height;
            qobject_cast<QLineEdit*>(GetDlgItem(IDC_HEIGHT))->setText(QString::number(m_height));
        }
        break;
    case IDC_HEIGHT: strip.heightMm = m_height; break;
    // Any other id only repaints, without marking the control modified.
    default: control->invalidateControl(); return;
    }
    Applied(*control);
}

void CPpStrips::Applied(CTaroxHisCtrl& control)
{
    // The chart is rebuilt only when one exists.
    if (control.m_chart) control.BuildChart();
    control.setModifiedFlag();
    control.boundPropertyChanged(DISPID_UNKNOWN_PROPERTY);
    control.invalidateControl();
}

void CPpStrips::OnNew()
{
    CTaroxHisCtrl* control = HistoryControlOf(GetObjectArray());
    if (!control) return;
    // A new default strip goes on top: row 0 with the new number, selected without notice, then
    // loaded by OnSelect.
    control->m_strips.push_back(std::make_unique<CStrip>());
    ++m_stripCount;
    if (control->m_chart) control->BuildChart();
    control->setModifiedFlag();
    control->boundPropertyChanged(DISPID_UNKNOWN_PROPERTY);
    {
        QListWidget* list = List();
        const QSignalBlocker quiet(list);
        list->insertItem(0, QString::number(m_stripCount));
    }
    SelectStrip(m_stripCount - 1);
    OnSelect();
}

void CPpStrips::OnDelete()
{
    CTaroxHisCtrl* control = HistoryControlOf(GetObjectArray());
    QListWidget* list = List();
    const int strip = control ? SelectedStrip() : -1;
    // This needs a control and a selection, and at least one strip always remains.
    if (strip < 0 || list->count() <= 1) return;
    const bool highest = strip == m_stripCount - 1;
    // A neighbour is selected before the row goes: deleting the top strip selects the one below
    // it, any other the one above, so a selection remains.
    SelectStrip(highest ? strip - 1 : strip + 1);
    {
        const QSignalBlocker quiet(list);
        delete list->takeItem(ItemOfStrip(strip));
    }
    // The records of the displayed series, taken while the strip still exists.
    std::vector<CAttributes*> displayed;
    for (int series = 0; series < control->m_displayedCount; ++series) {
        const CTaroxHisCtrl::VALUE_INFO* info = control->ValueInfoOfSeries(series);
        if (CAttributes* attributes = info ? control->FindAttributes(info->name, info->propId, false) : nullptr)
            displayed.push_back(attributes);
    }
    control->m_strips.erase(control->m_strips.begin() + strip);
    --m_stripCount;
    // Deleting the top strip needs no renumbering; otherwise the rows are relabelled, and with 3
    // strips and strip 0 deleted, row 1 is reselected, now strip 0 holding what was strip 1.
    if (!highest) {
        // The datapoints of the strips above the deleted one move down with
        // their strips; those of the deleted strip and hidden ones stay.
        for (CAttributes* attributes : displayed)
            if (attributes->stripIndex > strip) --attributes->stripIndex;
        FillList(m_stripCount);
        SelectStrip(strip);
    }
    Applied(*control);
    // -1 makes OnSelect reload even if the index is unchanged, since a different strip may now sit
    // there.
    m_currentStrip = -1;
    OnSelect();
}
