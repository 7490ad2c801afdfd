#pragma once
// The history control's datapoints page: the datapoints the control shows,
// each with a check box for shown or hidden, and the selected one's legend
// text, colour, line type, line width and strip. Every change reaches the
// datapoint's record in the control at once.

#include <cstdint>
#include <string>

#include "pages/ccblinestyle.h"
#include "platform/framework/propertypage.h"
#include "platform/widgets/colourbutton.h"
#include "platform/widgets/updown.h"

class CAttributes;
class CTaroxHisCtrl;
class QComboBox;
class QListWidget;

class CTaroxHisPropPage final : public PropertyPage {
public:
    enum : int {
        IDD = 5212,
        IDC_STRIP = 148,
        IDC_LINEWIDTH = 160,
        IDC_LINEWIDTH_SPIN = 161,
        IDC_DATAPOINTS = 201,
        IDC_LINETYPE = 215,
        IDC_LEGENDTEXT = 217,
        IDC_COLOR = 228,
    };
    static constexpr std::uint32_t IDS_CAPTION = 5205;
    static constexpr int kMaxLineWidth = 20;  // as far as the arrows go; typing may exceed it

    CTaroxHisPropPage();

    std::string m_legendText;
    std::int32_t m_strip = 0;  // zero-based strip, -1 for none selected

protected:
    void OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnCommand(int id, int code) override;
    bool OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnSetActive() override;

private:
    void FillStripCombo();
    void FillDatapoints(CTaroxHisCtrl& control);
    void OnSelect();
    void OnChange(int id, COLORREF colour = 0);
    // The record of the selected datapoint; null when none is selected or it has none.
    CAttributes* SelectedAttributes(CTaroxHisCtrl& control) const;

    QComboBox* StripCombo() const;
    QListWidget* Datapoints() const;

    CCBLineStyle m_lineStyle;
    ColourButton m_color;
    UpDownControl m_lineWidthSpin;
};
