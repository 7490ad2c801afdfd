#pragma once
// The details of one datapoint's alarm, read live from the datapoint: its
// name, actual value, which limit is violated and that limit; while the alarm
// is active and not acknowledged, the operator acknowledges it with a comment.
// Closing with a comment typed but not sent asks first.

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
    };

    explicit CAlarmDetailDlg(QWidget* parent);

    ComPtr<IDatapoint> m_datapoint;  // set by the opener before DoModal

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
    QPlainTextEdit* commentEdit() const;
};
