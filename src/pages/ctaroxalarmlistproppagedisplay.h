#pragma once
// The alarm list's display page: the background colour, the time format with
// a preview of the present time in it, and for each of the four event types
// its text colour, event text, text and symbol. It knows its controls only by
// their automation interface: it shows the first object's values and writes
// every change at once to all of them.

#include <array>
#include <cstdint>
#include <string>

#include "platform/automation/types.h"
#include "platform/framework/propertypage.h"
#include "platform/widgets/colourbutton.h"
#include "platform/widgets/imagelist.h"

class QComboBox;

class CTaroxAlarmListPropPageDisplay final : public PropertyPage {
public:
    enum : int {
        IDD = 6606,
        IDC_EVENTTEXT = 160,
        IDC_TEXT = 161,
        IDC_TIMEFORMAT = 166,
        IDC_TYPES = 207,
        IDC_BACKCOLOR = 228,
        IDC_TEXTCOLOR = 229,
        IDC_SYMBOL = 236,
        IDC_PREVIEW = 238,
    };
    static constexpr std::uint32_t IDS_CAPTION = 5226;
    static constexpr std::uint32_t IDS_EVENT_TYPES = 5227;  // "Quittiert\nGegangen\noberer Alarm\nunterer Alarm"
    static constexpr std::uint32_t IDB_SYMBOLS = 6607;
    static constexpr int kSymbolWidth = 16;
    static constexpr int kTypes = 4;

    CTaroxAlarmListPropPageDisplay();

    OLE_COLOR m_backColor = 0;
    std::string m_timeFormat;
    std::array<OLE_COLOR, kTypes> m_textColors{};
    std::array<std::string, kTypes> m_eventTexts;
    std::array<std::string, kTypes> m_texts;
    std::array<std::int32_t, kTypes> m_symbols{};
    std::int32_t m_currentType = -1;  // the event type shown, -1 for none

protected:
    void OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnCommand(int id, int code) override;
    bool OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;

private:
    void ReadProperties();
    void FillSymbols();
    // The present time in the format of 166 (typed or chosen) in 238; empty when the format is refused.
    void UpdatePreview();
    // Another event type was selected: keeps what the fields hold for the old one and shows the new one's.
    void OnSelectType();
    // Writes the property the control id edits to every object.
    void OnChange(int id);

    QComboBox* TimeFormats() const;
    QComboBox* Symbols() const;

    ColourButton m_backColorButton;
    ColourButton m_textColorButton;
    ImageList m_symbolImages;
};
