#include "platform/widgets/colourbutton.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

constexpr int kInset = 4;  // pixels between the button's edge and its colour field

}  // namespace

ColourButton::ColourButton() = default;

ColourButton::~ColourButton()
{
    if (button_) button_->removeEventFilter(this);
}

void ColourButton::Attach(QPushButton& button, int id)
{
    button_ = &button;
    id_ = id;
    button.installEventFilter(this);
    connect(&button, &QPushButton::clicked, this, &ColourButton::openPopup);
}

void ColourButton::SetPopup(std::unique_ptr<PopupColourWell> popup)
{
    popup_ = std::move(popup);
}

void ColourButton::SetColour(COLORREF colour)
{
    colour_ = colour;
    if (button_) button_->update();
}

void ColourButton::openPopup()
{
    if (!popup_ || !button_) return;
    const QRect anchor(button_->mapToGlobal(QPoint(0, 0)), button_->size());
    popup_->popup(anchor, [this](COLORREF colour) { picked(colour); });
}

void ColourButton::picked(COLORREF colour)
{
    SetColour(colour);
    if (button_) sendToAncestors(*button_, WM_COLOURPICKED, static_cast<std::uintptr_t>(id_), static_cast<std::intptr_t>(colour));
}

bool ColourButton::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: while the button is being destroyed it is no longer a
    // QPushButton, and the guarded pointer must not be read as one.
    if (event->type() != QEvent::Paint || watched != button_) return QObject::eventFilter(watched, event);
    // The button's frame as the style draws it, with the colour instead of a text.
    QStylePainter painter(button_);
    QStyleOptionButton option;
    option.initFrom(button_);
    option.state |= button_->isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    const QRect field = button_->rect().adjusted(kInset, kInset, -kInset, -kInset);
    painter.fillRect(field, button_->isEnabled() ? toQColor(colour_) : button_->palette().color(QPalette::Window));
    painter.setPen(button_->palette().color(QPalette::Shadow));
    painter.drawRect(field.adjusted(0, 0, -1, -1));
    return true;
}
