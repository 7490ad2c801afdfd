#pragma once
// The stock colour page both controls list after their own pages: the
// colour properties every selected object has (BackColor, ForeColor), each
// chosen from the colour grid. Unlike the controls' own pages it applies
// with the frame's Apply and OK, to every selected object. Its class id is
// CLSID_StockColorPage (platform/framework/stockpageids.h).

#include <cstdint>
#include <map>
#include <vector>

#include "platform/automation/types.h"
#include "platform/framework/propertypage.h"
#include "platform/widgets/colourbutton.h"

class StockColourPage final : public PropertyPage {
public:
    enum : int {
        IDD = 5290,
        IDC_PROPERTY = 100,
        IDC_COLOR = 101,
    };
    static constexpr std::uint32_t IDS_CAPTION = 5290;

    StockColourPage();

    HRESULT Apply() override;

protected:
    void OnInitDialog() override;
    void OnCommand(int id, int code) override;
    bool OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;

private:
    struct ColourProperty {
        DISPID id;
        const char* name;
        OLE_COLOR colour;  // the first object's, or the one chosen
    };
    // The selected property's colour on the button.
    void ShowSelected();
    ColourProperty* Selected();

    std::vector<ColourProperty> m_properties;
    std::map<DISPID, OLE_COLOR> m_chosen;  // picked and not yet applied
    ColourButton m_color;
};
