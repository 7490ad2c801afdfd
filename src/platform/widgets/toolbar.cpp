/*
 * Builds a fixed toolbar from a button table, cutting icons from one image strip and naming each
 * action by the string loaded for its command id. Every action is kept in a map by command id; the
 * setters and screenRect find buttons through it, and setEnabled and setChecked do nothing for an
 * unknown id. Triggered actions call the single handler with their command id.
 */
#include "platform/widgets/toolbar.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QPixmap>
#include <QToolButton>

#include "platform/resources/resourcehandle.h"
#include "platform/widgets/imagelist.h"

ToolBar::ToolBar(QWidget* parent, const QImage& strip, int imageWidth, std::span<const ToolBarButton> buttons,
                 std::function<void(unsigned)> onCommand)
    : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    // The strip is one row of images, so its height is the icon height.
    setIconSize(QSize(imageWidth, strip.height()));
    const ImageList images(strip, imageWidth);
    QActionGroup* group = nullptr;
    for (const ToolBarButton& b : buttons) {
        if (b.kind == ToolBarButton::Separator) {
            addSeparator();
            continue;
        }
        QAction* a = addAction(QIcon(images.image(b.image)), QString::fromStdString(tarox::loadString(b.command)));
        // Every button starts disabled until a state update enables it.
        a->setEnabled(false);
        a->setCheckable(b.kind != ToolBarButton::Push);
        if (b.kind == ToolBarButton::Radio) {
            // A radio joins the current exclusive group unless it is marked to start one or none
            // exists yet: radios A (start), B, C (start), D give groups {A, B} and {C, D}.
            if (b.groupStart || !group) group = new QActionGroup(this);
            group->addAction(a);
        }
        const unsigned command = b.command;
        // The handler and the id are captured by value.
        connect(a, &QAction::triggered, this, [onCommand, command] { onCommand(command); });
        // With a duplicate command id the map keeps the later action; the earlier one still
        // triggers but cannot be addressed.
        actions_[command] = a;
    }
}

std::vector<unsigned> ToolBar::commands() const
{
    std::vector<unsigned> ids;
    // actions() is in toolbar order and includes separators, which match no map entry and so add
    // nothing; each lookup is a linear search of the map.
    for (const QAction* a : actions()) {
        for (const auto& [id, action] : actions_)
            if (action == a) ids.push_back(id);
    }
    return ids;
}

void ToolBar::setEnabled(unsigned command, bool enabled)
{
    if (QAction* a = action(command)) a->setEnabled(enabled);
}

void ToolBar::setChecked(unsigned command, bool checked)
{
    if (QAction* a = action(command)) a->setChecked(checked);
}

void ToolBar::setPressed(unsigned command, bool pressed)
{
    // Only the button's drawn pressed state changes; the action's checked state does not.
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action(command)))) button->setDown(pressed);
}

QRect ToolBar::screenRect(unsigned command) const
{
    const QWidget* button = widgetForAction(action(command));
    // The top left corner is mapped to global coordinates, giving an anchor in the form
    // popupPosition takes.
    return button ? QRect(button->mapToGlobal(QPoint(0, 0)), button->size()) : QRect();
}

QAction* ToolBar::action(unsigned command) const
{
    const auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}
