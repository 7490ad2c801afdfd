/*
 * Lets a subclass draw a QComboBox's items itself. Attach installs a delegate that sends each item
 * of the open list to DrawItem and MeasureItem, and an event filter that replaces the closed box's
 * paint event with paintClosed. Both paths fill a DRAWITEMSTRUCT with the item index, its
 * rectangle, its stored data and a DeviceContext over the active painter, whose background colour
 * is the palette's Base. Items carry no text; AddItem stores the caller's integer under
 * Qt::UserRole, where the delegate and GetItemData read it.
 */
#include "platform/widgets/ownerdrawcombo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include "platform/gdi/devicecontext.h"

namespace {

// QRect's right and bottom are inclusive, while RECT's lie one past, hence the + 1.
RECT toRect(const QRect& r) { return RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

}  // namespace

// Draws the items of the open list through the box's DrawItem.
class OwnerDrawComboBox::Delegate final : public QStyledItemDelegate {
public:
    Delegate(OwnerDrawComboBox& box, QObject* parent) : QStyledItemDelegate(parent), box_(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        DeviceContext dc(*painter);
        dc.setBkColor(fromQColor(option.palette.color(QPalette::Base)));
        DRAWITEMSTRUCT item;
        item.itemID = index.row();
        item.itemState = (option.state & QStyle::State_Selected) ? ODS_SELECTED : 0;
        item.rcItem = toRect(option.rect);
        item.itemData = index.data(Qt::UserRole).value<qintptr>();
        item.dc = &dc;
        box_.DrawItem(item);
    }

    // Only the height matters here: every item gets the one height MeasureItem returns.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {0, box_.MeasureItem()}; }

private:
    OwnerDrawComboBox& box_;
};

OwnerDrawComboBox::OwnerDrawComboBox() = default;

OwnerDrawComboBox::~OwnerDrawComboBox()
{
    // combo_ is a QPointer, null once the box is gone, so the filter is removed only from a box
    // that still exists.
    if (combo_) combo_->removeEventFilter(this);
}

void OwnerDrawComboBox::Attach(QComboBox& combo)
{
    combo_ = &combo;
    // The delegate is parented to the combo box, which deletes it with itself.
    combo.setItemDelegate(new Delegate(*this, &combo));
    combo.installEventFilter(this);
}

int OwnerDrawComboBox::AddItem(std::intptr_t data)
{
    combo_->addItem(QString(), QVariant::fromValue<qintptr>(data));
    return combo_->count() - 1;
}

std::intptr_t OwnerDrawComboBox::GetItemData(int index) const
{
    return combo_->itemData(index).value<qintptr>();
}

int OwnerDrawComboBox::GetCurSel() const { return combo_->currentIndex(); }

void OwnerDrawComboBox::SetCurSel(int index)
{
    // Any index out of range clears the selection, just as -1 does.
    combo_->setCurrentIndex(index >= 0 && index < combo_->count() ? index : -1);
}

bool OwnerDrawComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: while the combo box is being destroyed it is no longer a
    // QComboBox, and the guarded pointer must not be read as one.
    if (event->type() != QEvent::Paint || watched != combo_) return QObject::eventFilter(watched, event);
    paintClosed();
    // Returning true keeps the box from painting itself over the owner-drawn field.
    return true;
}

void OwnerDrawComboBox::paintClosed()
{
    QStylePainter painter(combo_);
    QStyleOptionComboBox option;
    option.initFrom(combo_);
    // The option carries no text, so the style draws only the frame and the arrow, and the field
    // is filled next.
    option.editable = false;
    option.frame = true;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = combo_->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo_);
    const QColor background = combo_->palette().color(QPalette::Base);
    painter.fillRect(field, background);
    DeviceContext dc(painter);
    dc.setBkColor(fromQColor(background));
    DRAWITEMSTRUCT item;
    item.itemID = combo_->currentIndex();
    item.rcItem = toRect(field);
    // With no selection, DrawItem gets itemID -1 and data 0.
    item.itemData = item.itemID >= 0 ? GetItemData(item.itemID) : 0;
    item.dc = &dc;
    DrawItem(item);
}
