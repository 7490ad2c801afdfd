/*
 * Supplies the fixed 48-colour palette for the pages' colour buttons, and the helpers that attach
 * such a button and route its pick message. The popup asks GridSize for 8 by 6 and FillColours for
 * the entries; a page wires its button with AttachColourButton and forwards its messages to
 * OnColourPicked.
 */
#include "pages/cpalettewell.h"

#include <QPushButton>

#include <array>

#include "platform/framework/dialogtemplate.h"
#include "platform/gdi/translatecolor.h"

namespace {

constexpr int kColumns = 8;
constexpr int kRows = 6;

// Red-green-blue values, one grid row per line.
constexpr std::array<std::uint32_t, kColumns * kRows> kColours = {
    0xFF8080, 0xFFFF80, 0x80FF80, 0x00FF80, 0x80FFFF, 0x0080FF, 0xFF80C0, 0xFF80FF,
    0xFF0000, 0xFFFF00, 0x80FF00, 0x00FF40, 0x00FFFF, 0x0080C0, 0x8080C0, 0xFF00FF,
    0x804040, 0xFF8040, 0x00FF00, 0x008080, 0x004080, 0x8080FF, 0x800040, 0xFF0080,
    0x800000, 0xFF8000, 0x008000, 0x008040, 0x0000FF, 0x0000A0, 0x800080, 0x8000FF,
    0x400000, 0x804000, 0x004000, 0x004040, 0x000080, 0x000040, 0x400040, 0x400080,
    0x000000, 0x808000, 0x808040, 0x808080, 0x408080, 0xC0C0C0, 0x400040, 0xFFFFFF,
};

// The table is written as 0xRRGGBB; the shifts bring red, green and blue in turn to the low byte
// for RGB.
COLORREF fromRgbHex(std::uint32_t rgb) { return RGB(int(rgb >> 16), int(rgb >> 8), int(rgb)); }

}  // namespace

QSize CPaletteWell::GridSize() const { return {kColumns, kRows}; }

void CPaletteWell::FillColours(int first, int count, PaletteEntry* entries) const
{
    // A first + count beyond 48 makes at() throw std::out_of_range.
    for (int i = 0; i < count; ++i)
        entries[i] = PaletteEntry{fromRgbHex(kColours.at(static_cast<std::size_t>(first + i))), 0};
}

void AttachColourButton(ColourButton& button, QWidget& window, int id, OLE_COLOR colour)
{
    // Attaches only when the id is a push button; the popup and the colour are set in any case.
    if (auto* push = qobject_cast<QPushButton*>(dialogItem(window, id))) button.Attach(*push, id);
    auto well = std::make_unique<CPaletteWell>();
    well->setMoreColoursButton(false);
    button.SetPopup(std::move(well));
    button.SetColour(translateColor(colour));
}

bool OnColourPicked(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                    const std::function<void(int id, COLORREF colour)>& picked)
{
    if (message != WM_COLOURPICKED) return false;
    picked(static_cast<int>(wParam), static_cast<COLORREF>(lParam));
    return true;
}
