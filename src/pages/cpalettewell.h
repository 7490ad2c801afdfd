#pragma once
// The colour grid behind the pages' colour buttons: 8 columns by 6 rows of
// fixed colours, and nothing else to choose from.

#include <cstdint>
#include <functional>

#include "platform/automation/types.h"
#include "platform/widgets/colourbutton.h"

class QWidget;

class CPaletteWell final : public PopupColourWell {
public:
    QSize GridSize() const override;
    void FillColours(int first, int count, PaletteEntry* entries) const override;
};

// Sets up the dialog's push button id of window as a colour button with a
// CPaletteWell and no further colours, showing colour (an automation colour).
void AttachColourButton(ColourButton& button, QWidget& window, int id, OLE_COLOR colour);

// A colour button's pick among the messages of a page: runs picked with the
// button's id and the colour, and answers true; false for any other message.
bool OnColourPicked(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                    const std::function<void(int id, COLORREF colour)>& picked);
