#pragma once
// The history control's strips page: the list of strips (highest number on
// top), adding and deleting strips, and the selected strip's display
// (analog or digital), height, value range with its texts and axis title.
// Every change reaches the control at once.

#include <cstdint>
#include <string>

#include "platform/framework/propertypage.h"

class CStrip;
class CTaroxHisCtrl;
class QListWidget;

class CPpStrips final : public PropertyPage {
public:
    enum : int {
        IDD = 5214,
        IDC_STRIPS = 152,
        IDC_NEW = 155,
        IDC_DELETE = 156,
        IDC_AUTOSCALE = 220,
        IDC_MIN = 223,
        IDC_MAX = 224,
        IDC_LABEL = 225,
        IDC_ANALOG = 232,
        IDC_DIGITAL = 233,
        IDC_AUTOHEIGHT = 234,
        IDC_HEIGHT = 235,
    };
    static constexpr std::uint32_t IDS_CAPTION = 5209;
    static constexpr std::int32_t kDefaultFixedHeight = 100;  // millimetres

    CPpStrips();

    std::int32_t m_stripCount = 1;
    std::int32_t m_currentStrip = -1;
    bool m_autoScale = false;
    double m_lowerNumber = 0.0;
    double m_upperNumber = 0.0;
    std::string m_lowerText = "0";
    std::string m_upperText = "0";
    std::string m_label;
    std::int32_t m_digital = 0;  // radio index: 0 analog, 1 digital
    bool m_autoHeight = true;
    std::int32_t m_height = 0;   // millimetres

protected:
    void OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnCommand(int id, int code) override;

private:
    void OnSelect();
    void OnChange(int id);
    void OnNew();
    void OnDelete();

    // A bound edit both ways: its text when given, else its number.
    void ExchangeBound(DataExchange& dx, int id, double number, std::string& text);
    // The strip's range and texts from the page's two bound texts.
    void TakeBounds(CStrip& strip);
    // Rebuilds the chart, marks the control modified, announces that any property may have changed.
    void Applied(CTaroxHisCtrl& control);
    void EnableBounds();

    // The list: one item per strip, strip count down to 1 from the top.
    QListWidget* List() const;
    void FillList(std::int32_t count);
    int StripOfItem(int item) const;
    int ItemOfStrip(int strip) const;
    // The strip of the selected item; -1 when none is selected.
    int SelectedStrip() const;
    // Selects the item of the strip without a selection notification.
    void SelectStrip(int strip);
};
