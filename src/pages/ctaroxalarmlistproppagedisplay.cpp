/*
 * Reads the alarm list's display properties from the first automation object into member copies,
 * shows them through data exchange, and writes each edit back to every object with PutToEach. Four
 * per-type slots hold a text colour, an event text, a text and a symbol, and m_currentType picks
 * which slot the controls show; DoDataExchange, OnSelectType and OnChange all index by it.
 * OnInitDialog must read the properties before the background button is attached, because the
 * button takes m_backColor. It also fills the combos and the type list before the base
 * OnInitDialog runs. Changes to the time format also refresh a preview of the present time.
 */
#include "pages/ctaroxalarmlistproppagedisplay.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStringList>

#include "alarmlist/alarmlistdispids.h"
#include "alarmlist/macroexpansion.h"
#include "pages/cpalettewell.h"
#include "pages/pageobjects.h"
#include "platform/automation/oledate.h"
#include "platform/framework/ddx.h"
#include "platform/gdi/translatecolor.h"
#include "platform/resources/resourcehandle.h"

using namespace alarmlistdisp;

namespace {

// The time formats offered, in order; any other may be typed.
constexpr const char* kTimeFormats[] = {"", "General Date", "Long Time", "Short Time", "yyyy-MM-dd hh:mm:ss"};

// Per-type properties take the event type as a 16-bit integer index, so type 2 is passed as an
// int16 Variant holding 2.
Variant typeIndex(int type) { return Variant(static_cast<std::int16_t>(type)); }

}  // namespace

CTaroxAlarmListPropPageDisplay::CTaroxAlarmListPropPageDisplay() : PropertyPage(IDD, IDS_CAPTION) {}

QComboBox* CTaroxAlarmListPropPageDisplay::TimeFormats() const
{
    return qobject_cast<QComboBox*>(GetDlgItem(IDC_TIMEFORMAT));
}

QComboBox* CTaroxAlarmListPropPageDisplay::Symbols() const { return qobject_cast<QComboBox*>(GetDlgItem(IDC_SYMBOL)); }

void CTaroxAlarmListPropPageDisplay::OnInitDialog()
{
    // A failing read is shown in a message box; the members read before it keep their values and
    // the rest keep their defaults.
    ReportingErrors([this] { ReadProperties(); });
    AttachColourButton(m_backColorButton, *window(), IDC_BACKCOLOR, m_backColor);
    // The colour 0 here is only a start; the exchange later shows the selected type's own colour.
    AttachColourButton(m_textColorButton, *window(), IDC_TEXTCOLOR, 0);
    for (const char* format : kTimeFormats) TimeFormats()->addItem(QString::fromLatin1(format));
    FillSymbols();
    auto* types = qobject_cast<QListWidget*>(GetDlgItem(IDC_TYPES));
    {
        // The blocker keeps filling the list and selecting its first row from emitting selection
        // signals while m_currentType is still -1.
        const QSignalBlocker quiet(types);
        types->addItems(QString::fromStdString(tarox::loadString(IDS_EVENT_TYPES)).split(QLatin1Char('\n')));
        types->setCurrentRow(0);
    }
    // Set by hand to match row 0, because the blocked signal never reached OnSelectType.
    m_currentType = 0;
    PropertyPage::OnInitDialog();
    // Runs after the base OnInitDialog, so it reads whatever format the combo shows at that point.
    UpdatePreview();
}

void CTaroxAlarmListPropPageDisplay::ReadProperties()
{
    const auto& objects = GetObjectArray();
    m_backColor = static_cast<OLE_COLOR>(GetFromFirst(objects, DISPID_BACKCOLOR, VT_I4).lVal());
    m_timeFormat = GetFromFirst(objects, DISPID_TIMEFORMAT, VT_BSTR).toAnsiString();
    // Reads all four properties for each type in turn, e.g. type 3 reads DISPID_TEXTCOLOR with
    // index 3. A throw ends the loop, so later types keep their defaults.
    for (int type = 0; type < kTypes; ++type) {
        const auto t = static_cast<std::size_t>(type);
        m_textColors[t] = static_cast<OLE_COLOR>(GetFromFirst(objects, DISPID_TEXTCOLOR, VT_I4, {typeIndex(type)}).lVal());
        m_eventTexts[t] = GetFromFirst(objects, DISPID_EVENTFORMAT, VT_BSTR, {typeIndex(type)}).toAnsiString();
        m_texts[t] = GetFromFirst(objects, DISPID_TEXTFORMAT, VT_BSTR, {typeIndex(type)}).toAnsiString();
        m_symbols[t] = GetFromFirst(objects, DISPID_SYMBOL, VT_I4, {typeIndex(type)}).lVal();
    }
}

void CTaroxAlarmListPropPageDisplay::FillSymbols()
{
    QComboBox* box = Symbols();
    m_symbolImages = ImageList(tarox::loadBitmap(IDB_SYMBOLS), kSymbolWidth);
    box->setIconSize(m_symbolImages.imageSize());
    // Each item has an icon and no text, so item i shows image i and the combo index is the symbol
    // number exchanged by DDX_CBIndex.
    for (int i = 0; i < m_symbolImages.count(); ++i) box->addItem(QIcon(m_symbolImages.image(i)), QString());
}

void CTaroxAlarmListPropPageDisplay::DoDataExchange(DataExchange& dx)
{
    if (dx.m_bSaveAndValidate) m_backColor = m_backColorButton.GetColour();
    else m_backColorButton.SetColour(translateColor(m_backColor));
    DDX_CBString(dx, IDC_TIMEFORMAT, m_timeFormat);
    // With no row selected, m_currentType is -1, so this guard keeps every array index in range.
    const bool typeShown = m_currentType >= 0 && m_currentType < kTypes;
    if (!dx.m_bSaveAndValidate) {
        // The controls are only enabled or disabled while showing values. The symbol combo is not
        // among them.
        for (const int id : {IDC_TEXTCOLOR, IDC_EVENTTEXT, IDC_TEXT}) GetDlgItem(id)->setEnabled(typeShown);
    }
    if (!typeShown) {
        // Saving with no type selected stores nothing in any slot.
        if (dx.m_bSaveAndValidate) return;
        // The edits are cleared through a local empty string, so no member slot is touched.
        std::string none;
        m_textColorButton.SetColour(0);
        DDX_Text(dx, IDC_EVENTTEXT, none);
        DDX_Text(dx, IDC_TEXT, none);
        return;
    }
    const auto t = static_cast<std::size_t>(m_currentType);
    if (dx.m_bSaveAndValidate) m_textColors[t] = m_textColorButton.GetColour();
    else m_textColorButton.SetColour(translateColor(m_textColors[t]));
    DDX_Text(dx, IDC_EVENTTEXT, m_eventTexts[t]);
    DDX_Text(dx, IDC_TEXT, m_texts[t]);
    if (Symbols()) DDX_CBIndex(dx, IDC_SYMBOL, m_symbols[t]);
}

void CTaroxAlarmListPropPageDisplay::UpdatePreview()
{
    // Uses the combo's current text rather than m_timeFormat, so the preview follows typing before
    // any exchange.
    const std::string format = TimeFormats()->currentText().toStdString();
    qobject_cast<QLabel*>(GetDlgItem(IDC_PREVIEW))->setText(QString::fromStdString(FormatTime(currentLocalDate(), format)));
}

void CTaroxAlarmListPropPageDisplay::OnCommand(int id, int code)
{
    // Typing in the format only refreshes the preview. The format is written on a selection change
    // or loss of focus, and the text edits when they lose focus.
    if (id == IDC_TIMEFORMAT && code == CBN_EDITCHANGE) UpdatePreview();
    else if (id == IDC_TYPES && code == LBN_SELCHANGE) OnSelectType();
    else if ((id == IDC_TIMEFORMAT && (code == CBN_SELCHANGE || code == CBN_KILLFOCUS)) ||
             (id == IDC_SYMBOL && code == CBN_SELCHANGE) ||
             (code == EN_KILLFOCUS && (id == IDC_EVENTTEXT || id == IDC_TEXT)))
        OnChange(id);
    else PropertyPage::OnCommand(id, code);
}

bool CTaroxAlarmListPropPageDisplay::OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    // A pick on either colour button reaches OnChange with that button's id. The picked colour is
    // ignored here because the exchange reads it back from the button.
    return OnColourPicked(message, wParam, lParam, [this](int id, COLORREF) { OnChange(id); });
}

void CTaroxAlarmListPropPageDisplay::OnSelectType()
{
    // Saving first, while m_currentType still names the old type, stores the fields in the old
    // slot before the new type's values are shown.
    UpdateData(true);
    // currentRow is -1 when nothing is selected, which disables the per-type fields on the next
    // exchange.
    m_currentType = qobject_cast<QListWidget*>(GetDlgItem(IDC_TYPES))->currentRow();
    UpdateData(false);
}

void CTaroxAlarmListPropPageDisplay::OnChange(int id)
{
    if (!window() || !GetDlgItem(id)) return;
    // The preview is refreshed even when validation then fails.
    if (id == IDC_TIMEFORMAT) UpdatePreview();
    // Exchanges every field into the members; if validation fails, nothing is written to the
    // objects.
    if (!UpdateData(true)) return;
    const auto& objects = GetObjectArray();
    const int type = m_currentType;
    const auto t = static_cast<std::size_t>(type);
    const bool typeShown = type >= 0 && type < kTypes;
    // Only the property that belongs to the changed control is written. An automation error is
    // shown in a message box, and objects after the failing one keep their old value.
    ReportingErrors([&] {
        switch (id) {
        case IDC_TIMEFORMAT: PutToEach(objects, DISPID_TIMEFORMAT, Variant::fromAnsi(m_timeFormat)); break;
        case IDC_BACKCOLOR:
            PutToEach(objects, DISPID_BACKCOLOR, Variant(static_cast<std::int32_t>(m_backColor)));
            break;
        case IDC_TEXTCOLOR:
            if (typeShown)
                PutToEach(objects, DISPID_TEXTCOLOR, Variant(static_cast<std::int32_t>(m_textColors[t])), {typeIndex(type)});
            break;
        case IDC_EVENTTEXT:
            if (typeShown) PutToEach(objects, DISPID_EVENTFORMAT, Variant::fromAnsi(m_eventTexts[t]), {typeIndex(type)});
            break;
        case IDC_TEXT:
            if (typeShown) PutToEach(objects, DISPID_TEXTFORMAT, Variant::fromAnsi(m_texts[t]), {typeIndex(type)});
            break;
        case IDC_SYMBOL:
            if (typeShown) PutToEach(objects, DISPID_SYMBOL, Variant(m_symbols[t]), {typeIndex(type)});
            break;
        default: break;
        }
    });
}
