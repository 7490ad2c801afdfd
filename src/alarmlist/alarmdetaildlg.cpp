/*
 * Shows one datapoint's alarm in a dialog and lets the operator acknowledge it. OnInitDialog reads
 * the name, value type and unit once and ignores failures. Refresh then reads the actual value,
 * alarm value, violated limit and alarm state into string members; DoDataExchange only copies
 * those strings to the labels. m_datapoint must be set before the dialog runs, since every step
 * calls it.
 */
#include "alarmlist/alarmdetaildlg.h"

#include <QLabel>
#include <QPlainTextEdit>

#include "database/dispids.h"
#include "database/valuetext.h"
#include "platform/automation/automationexception.h"
#include "platform/automation/errortext.h"
#include "platform/automation/variantchange.h"
#include "platform/framework/messagebox.h"
#include "platform/resources/resourcehandle.h"

namespace {

enum : std::uint32_t {
    IDS_UPPER_LIMIT = 2002,
    IDS_LOWER_LIMIT = 2003,
    IDS_UPPER_LIMIT_VIOLATED = 2004,
    IDS_LOWER_LIMIT_VIOLATED = 2005,
    IDS_COMMENT_NOT_SENT = 2013,
};

// A value as the system converts it to text, booleans in the user's language;
// empty when it does not convert.
std::string variantText(const Variant& value)
{
    Variant text;
    // VARIANT_LOCALBOOL makes a boolean come out as a word in the user's language.
    if (FAILED(VariantChangeType(&text, value, VARIANT_LOCALBOOL, VT_BSTR))) return {};
    return toAnsi(text.bstrVal());
}

void showError(HRESULT code) { AfxMessageBox(errorText(code), MB_ICONEXCLAMATION); }

}  // namespace

CAlarmDetailDlg::CAlarmDetailDlg(QWidget* parent) : Dialog(IDD, parent) {}

QPlainTextEdit* CAlarmDetailDlg::commentEdit() const { return qobject_cast<QPlainTextEdit*>(GetDlgItem(IDC_COMMENT)); }

void CAlarmDetailDlg::OnInitDialog()
{
    BSTR name;
    if (SUCCEEDED(m_datapoint->get_Name(&name))) m_name = toAnsi(name);
    // Like the name, the value type and the unit only help the display: a
    // failure leaves real numbers without a unit.
    ComPtr<IDispatch> typeObject;
    // DPVT_REAL here is only the out-parameter's starting value; m_valueType changes only when
    // both the type object and its value type are read.
    std::int16_t valueType = DPVT_REAL;
    if (SUCCEEDED(m_datapoint->get_Type(typeObject.put())))
        if (const auto type = typeObject.as<IDatapointType>(); type && SUCCEEDED(type->get_ValueType(&valueType)))
            m_valueType = valueType;
    Variant unit;
    if (SUCCEEDED(m_datapoint->get_Property(Variant(dbtable::Unit), &unit))) m_unit = variantText(unit);
    // Refresh runs after the base initialisation, since it writes to the dialog's controls and
    // enables them.
    Dialog::OnInitDialog();
    Refresh();
}

void CAlarmDetailDlg::DoDataExchange(DataExchange& dx)
{
    // Static texts only: they are shown, never read back.
    if (dx.m_bSaveAndValidate) return;
    const std::pair<int, const std::string*> fields[] = {
        {IDC_NAME, &m_name},   {IDC_ACTUALVALUE, &m_actualValue}, {IDC_ALARMVALUE, &m_alarmDescription},
        {IDC_LIMITCAPTION, &m_limitCaption}, {IDC_LIMIT, &m_limit}, {IDC_ALARMTEXT, &m_alarmText},
        {IDC_ALARMTIME, &m_alarmTime}};
    for (const auto& [id, text] : fields) dx.PrepareCtrl<QLabel>(id)->setText(QString::fromStdString(*text));
}

void CAlarmDetailDlg::Refresh()
{
    try {
        Variant actual;
        throwIfFailed(m_datapoint->get_ActualValue(&actual));
        m_actualValue = ValueText(actual);
        std::int16_t alarm = 0;
        throwIfFailed(m_datapoint->get_AlarmValue(&alarm));
        // The sign picks the limit: 0 is normal, a negative value (say -1) means the lower limit,
        // read from AlarmLoLimit, and a positive one means the upper limit.
        if (alarm == 0) {
            m_alarmDescription = "Normal";
            m_limitCaption.clear();
            m_limit.clear();
        } else {
            const bool lower = alarm < 0;
            m_alarmDescription = tarox::loadString(lower ? IDS_LOWER_LIMIT_VIOLATED : IDS_UPPER_LIMIT_VIOLATED);
            m_limitCaption = tarox::loadString(lower ? IDS_LOWER_LIMIT : IDS_UPPER_LIMIT);
            Variant limit;
            throwIfFailed(lower ? m_datapoint->get_AlarmLoLimit(&limit) : m_datapoint->get_AlarmHiLimit(&limit));
            m_limit = ValueText(limit);
        }
        m_alarmText.clear();
        // The texts are shown before the state is read, so if the state read fails the new values
        // are still on screen but the buttons stay as they were.
        UpdateData(false);
        char16_t state = 0;
        throwIfFailed(m_datapoint->get_AlarmState(&state));
        // Only state 'A' enables the comment box and the Acknowledge button.
        const bool active = state == u'A';
        GetDlgItem(IDC_COMMENT)->setEnabled(active);
        GetDlgItem(IDC_ACKNOWLEDGE)->setEnabled(active);
    } catch (const AutomationException& e) {
        showError(e.code());
    }
}

std::string CAlarmDetailDlg::ValueText(const Variant& value) const
{
    const VARTYPE vt = value.vt();
    Variant number;
    // Numbers are converted to double and formatted by value type; empty, null, boolean and text
    // values, and anything that does not convert, take the system's text. Example: VT_I4 42
    // becomes 42.0, formatted for the datapoint's value type, then followed by a space and the
    // unit.
    if (vt == VT_EMPTY || vt == VT_NULL || vt == VT_BOOL || vt == VT_BSTR ||
        FAILED(VariantChangeType(&number, value, 0, VT_R8)))
        return variantText(value);
    std::string text = formatValueOfType(number.dblVal(), m_valueType, 0.0);
    if (!text.empty() && !m_unit.empty()) text += ' ' + m_unit;
    return text;
}

void CAlarmDetailDlg::OnCommand(int id, int code)
{
    if (id == IDC_ACKNOWLEDGE && code == BN_CLICKED) OnAcknowledge();
    else Dialog::OnCommand(id, code);
}

void CAlarmDetailDlg::OnAcknowledge()
{
    QPlainTextEdit* comment = commentEdit();
    // The comment is sent even when it is empty. A failure is reported, but the modified mark is
    // still cleared and the dialog refreshed.
    const HRESULT result = m_datapoint->Acknowledge(comment->toPlainText().toStdU16String());
    if (FAILED(result)) showError(result);
    comment->document()->setModified(false);
    Refresh();
}

void CAlarmDetailDlg::OnCancel()
{
    const QPlainTextEdit* comment = commentEdit();
    // Asks only when the comment was edited since it was last sent and is not empty; choosing
    // Cancel in the box keeps the dialog open.
    if (comment->document()->isModified() && !comment->document()->isEmpty() &&
        AfxMessageBox(IDS_COMMENT_NOT_SENT, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL)
        return;
    Dialog::OnCancel();
}
