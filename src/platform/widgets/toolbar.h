#pragma once
// A toolbar of image buttons identified by command ids: push buttons, check
// buttons, radio groups and separators, with images cut from one bitmap strip
// and tips from the string table. Commands go to one handler; states are set
// by command id, as the control's command-state updates ask.

#include <QToolBar>

#include <cstdint>
#include <functional>
#include <map>
#include <span>

class QAction;
class QActionGroup;

struct ToolBarButton {
    enum Kind { Push, Check, Radio, Separator };
    unsigned command = 0;
    int image = -1;     // index into the bitmap strip
    Kind kind = Push;
    bool groupStart = false;  // a radio button that starts a new group
};

class ToolBar : public QToolBar {
public:
    // Buttons start disabled; images are `imageWidth` pixels wide in `strip`.
    ToolBar(QWidget* parent, const QImage& strip, int imageWidth, std::span<const ToolBarButton> buttons,
            std::function<void(unsigned)> onCommand);

    // The command ids of the buttons, left to right (separators left out).
    std::vector<unsigned> commands() const;
    void setEnabled(unsigned command, bool enabled);
    void setChecked(unsigned command, bool checked);
    // Shows the button pressed (a popup of it is open) or releases it.
    void setPressed(unsigned command, bool pressed);
    // The button's rectangle on the screen; empty for an unknown command.
    QRect screenRect(unsigned command) const;
    QAction* action(unsigned command) const;

private:
    std::map<unsigned, QAction*> actions_;
};
