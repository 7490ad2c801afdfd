#pragma once
// Popup menus from menu resources, shown where the user asked for them.

#include <QPoint>

#include <functional>

#include "platform/resources/menu.h"

class QWidget;

// Shows `popup` at `screen` (centred on it horizontally) until the user
// chooses or dismisses it; returns the chosen command id, 0 for none.
unsigned trackPopupMenu(const tarox::MenuItem& popup, QPoint screen, QWidget* owner);

// Replaces the showing of popup menus (tests record them); returns the previous handler.
using PopupMenuHandler = std::function<unsigned(const tarox::MenuItem& popup, QPoint screen)>;
PopupMenuHandler setPopupMenuHandler(PopupMenuHandler handler);
