/*
 * Builds a QMenu from a menu resource tree and runs it modally, returning the chosen command id. A
 * process-wide handler, when set, replaces the showing entirely.
 */
#include "platform/widgets/popupmenu.h"

#include <QAction>
#include <QMenu>

namespace {

// Recurses into submenus; each command's id is stored as the action's data, which showMenu reads
// back.
void fill(QMenu& menu, const tarox::MenuItem& popup)
{
    for (const tarox::MenuItem& item : popup.popup) {
        if (item.separator) {
            menu.addSeparator();
        } else if (item.isPopup()) {
            fill(*menu.addMenu(QString::fromStdString(item.text)), item);
        } else {
            menu.addAction(QString::fromStdString(item.text))->setData(item.id);
        }
    }
}

unsigned showMenu(const tarox::MenuItem& popup, QPoint screen, QWidget* owner)
{
    QMenu menu(owner);
    fill(menu, popup);
    // Shifting left by half the menu's width centres it horizontally on the point.
    const QPoint at(screen.x() - menu.sizeHint().width() / 2, screen.y());
    const QAction* chosen = menu.exec(at);
    // A dismissed menu returns no action, giving 0.
    return chosen ? chosen->data().toUInt() : 0;
}

PopupMenuHandler& handler()
{
    // Created empty on first use; an empty handler means the real menu is shown.
    static PopupMenuHandler h;
    return h;
}

}  // namespace

unsigned trackPopupMenu(const tarox::MenuItem& popup, QPoint screen, QWidget* owner)
{
    // A set handler gets neither the owner nor a real menu.
    return handler() ? handler()(popup, screen) : showMenu(popup, screen, owner);
}

// The previous handler is returned so a caller can put it back.
PopupMenuHandler setPopupMenuHandler(PopupMenuHandler h) { return std::exchange(handler(), std::move(h)); }
