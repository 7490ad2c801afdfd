#pragma once
// The popup grid of a colour button: cells of colours in rows and columns,
// optionally with a button below them that opens the colour dialog for any
// other colour. A derived well gives the grid's size and its colours.
// Clicking a cell (or choosing in the dialog) reports the colour and closes
// the popup.

#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gdi/gditypes.h"

class QPushButton;

// String resource of the extra button: "More colours...".
constexpr std::uint32_t IDS_COLOURWELL_MORE = 0xF1E5;

struct PaletteEntry {
    COLORREF color = 0;
    std::uint8_t flags = 0;
};

class PopupColourWell : public QWidget {
public:
    PopupColourWell();

    // Columns (width) and rows (height) of the grid.
    virtual QSize GridSize() const = 0;
    // The colours of count cells from first on, row by row.
    virtual void FillColours(int first, int count, PaletteEntry* entries) const = 0;

    // The extra button for further colours; shown unless switched off.
    void setMoreColoursButton(bool shown);
    bool hasMoreColoursButton() const { return moreShown_; }

    // Opens below anchor (screen coordinates), kept on the screen; picked gets the chosen colour.
    void popup(const QRect& anchor, std::function<void(COLORREF)> picked);
    // The cell's rectangle in the popup, and the colour it offers.
    QRect cellRect(int cell) const;
    COLORREF cellColour(int cell) const;
    int cellCount() const;
    // Chooses the cell as a click on it does.
    void pick(int cell);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void choose(COLORREF colour);
    // Lays out the grid and the extra button for the derived well's size.
    void layOut();

    std::vector<PaletteEntry> colours_;
    QPushButton* more_;
    bool moreShown_ = true;
    std::function<void(COLORREF)> picked_;
};
