#pragma once
// The history control's display page: time window length and unit,
// background colour, legend, grid lines and the start-up view. Every change
// reaches the control at once.

#include <cstdint>

#include "platform/framework/propertypage.h"
#include "platform/widgets/colourbutton.h"

class CTaroxHisCtrl;
class QComboBox;

class CPpGeneral final : public PropertyPage {
public:
    enum : int {
        IDD = 5211,
        IDC_TABLE = 141,
        IDC_SPAN = 225,
        IDC_UNIT = 226,
        IDC_BACKCOLOR = 228,
        IDC_LEGEND = 230,
        IDC_HGRID = 231,
        IDC_VGRID = 232,
    };
    static constexpr std::uint32_t IDS_CAPTION = 5203;
    static constexpr std::uint32_t IDS_UNITS = 5206;  // "Tag\nStunde\nMinute\nSekunde"
    static constexpr std::uint32_t kMinSpan = 1;
    static constexpr std::uint32_t kMaxSpan = 1000;

    CPpGeneral();

    bool m_legend = true;
    bool m_table = false;
    bool m_vGrid = false;
    bool m_hGrid = false;
    std::uint32_t m_span = 1;

protected:
    void OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnCommand(int id, int code) override;
    bool OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;

private:
    // Applies the input id to the control, after reading and validating every field.
    void OnChange(int id, COLORREF colour = 0);
    void FillUnits(const CTaroxHisCtrl* control);

    ColourButton m_backColor;
};
