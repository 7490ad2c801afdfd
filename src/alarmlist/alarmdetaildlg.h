#pragma once
// The details of one datapoint's alarm, read live from the datapoint: its
// name, actual value, which limit is violated and that limit, the numbers as
// the history's table writes them for the datapoint's value type and with its
// unit; beside them the time of the alarm event chosen in the list. While the
// alarm is active and not acknowledged, the operator acknowledges it with a
// comment. Closing with a comment typed but not sent asks first.

#include <string>

#include "database/interfaces.h"
#include "platform/automation/comptr.h"
#include "platform/framework/dialog.h"

class QPlainTextEdit;

class CAlarmDetailDlg : public Dialog {
public:
    enum : int {
        IDD = 2002,
        IDC_NAME = 155,
        IDC_ALARMTEXT = 156,
        IDC_ALARMVALUE = 157,
        IDC_LIMITCAPTION = 158,
        IDC_ACTUALVALUE = 159,
        IDC_ACKNOWLEDGE = 160,
        IDC_LIMIT = 161,
        IDC_COMMENT = 162,
        IDC_ALARMTIME = 163,
    };

    explicit CAlarmDetailDlg(QWidget* parent);

    ComPtr<IDatapoint> m_datapoint;  // set by the opener before DoModal
    std::string m_alarmTime;         // the event's time as the list shows it, set by the opener

    std::string m_name;
    std::string m_actualValue;
    std::string m_alarmDescription;
    std::string m_limitCaption;
    std::string m_limit;
    std::string m_alarmText;

protected:
    void OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnCommand(int id, int code) override;
    void OnCancel() override;

private:
    // Reads the datapoint again and shows it; an error is reported and ends the refresh.
    void Refresh();
    void OnAcknowledge();
    // A value of the datapoint as text: numbers by the value type with the
    // unit, booleans in the user's language, texts as they are; empty when
    // it does not convert.
    std::string ValueText(const Variant& value) const;
    QPlainTextEdit* commentEdit() const;

    std::int32_t m_valueType = DPVT_REAL;  // how the datapoint's numbers are written
    std::string m_unit;
};
