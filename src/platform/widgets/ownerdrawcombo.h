#pragma once
// An owner-drawn drop-down list: attached to a combo box of a dialog, it
// draws every item itself, in the open list and in the closed box, and gives
// all items one height it measures once. The items hold no strings, only
// their item data.

#include <QComboBox>
#include <QPointer>

#include <cstdint>

#include "platform/gdi/gditypes.h"

class DeviceContext;

// What DrawItem is told: the item (-1: the empty field of a box without a
// selection), its state, its rectangle and data, and the context to draw in,
// whose background colour is the field's or the list's.
struct DRAWITEMSTRUCT {
    int itemID = -1;
    unsigned itemState = 0;
    RECT rcItem;
    std::intptr_t itemData = 0;
    DeviceContext* dc = nullptr;
};

constexpr unsigned ODS_SELECTED = 0x0001;

class OwnerDrawComboBox : public QObject {
public:
    OwnerDrawComboBox();
    ~OwnerDrawComboBox() override;

    // Takes over the drawing of combo.
    void Attach(QComboBox& combo);
    QComboBox* combo() const { return combo_; }

    // Appends an item with the data; returns its index.
    int AddItem(std::intptr_t data);
    std::intptr_t GetItemData(int index) const;
    // The selected item, -1 for none; SetCurSel(-1) clears the selection.
    int GetCurSel() const;
    void SetCurSel(int index);

    // The height of every item in pixels.
    virtual int MeasureItem() = 0;
    virtual void DrawItem(const DRAWITEMSTRUCT& item) = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Delegate;

    // Paints the closed box: its frame, and the selected item in its field.
    void paintClosed();

    QPointer<QComboBox> combo_;
};
