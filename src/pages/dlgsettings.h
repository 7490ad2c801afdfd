#pragma once
// The history control's settings dialog: graph or table view, live or
// historic mode, the refresh interval of live mode, the period of historic
// mode, and the history's sampling interval (shown only). The opener fills
// the members, runs DoModal and, after IDOK with m_changed set, applies them.

#include <cstdint>

#include "platform/framework/datetimevalue.h"
#include "platform/framework/dialog.h"

class QWidget;

class CDlgSettings : public Dialog {
public:
    // The dialog template and its controls.
    enum : int {
        IDD = 5213,
        IDC_ONLINE = 203,
        IDC_HISTORIC = 204,
        IDC_REFRESH_INTERVAL = 206,
        IDC_FROM = 208,
        IDC_GRAPH = 209,
        IDC_TO = 210,
        IDC_TABLE = 211,
        IDC_SAMPLING_INTERVAL = 213,
    };

    explicit CDlgSettings(QWidget* parent = nullptr);

    std::uint32_t m_refreshInterval = 0;  // seconds, 5 to 100000
    DateTimeValue m_from;
    DateTimeValue m_to;
    std::int32_t m_view = 0;  // 0 graph, 1 table
    float m_samplingInterval = 0.0f;  // seconds
    bool m_online = true;
    // The user changed a field or clicked a radio button.
    bool m_changed = false;

protected:
    void OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnCommand(int id, int code) override;

private:
    void OnOnline();
    void OnHistoric();
    void OnChange();
    // The interval edit serves live mode only, the period edits historic mode only.
    void EnableControls();
};
