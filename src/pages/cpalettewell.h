#pragma once
// The colour grid behind the pages' colour buttons: 8 columns by 6 rows of
// fixed colours, and nothing else to choose from.

#include <cstdint>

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
