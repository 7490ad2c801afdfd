#pragma once
// The QWidget of a control's window: runs its timers and hands window events
// to the control's handlers.

#include <QBasicTimer>
#include <QWidget>

#include <map>

#include "platform/framework/windowmessage.h"

class OleControl;

class ControlWindow : public QWidget {
public:
    ControlWindow(OleControl& control, QWidget* parent);
    ~ControlWindow() override;

    // The handle messages are posted to, from any thread.
    HWND handle() const { return handle_; }

    void setTimer(unsigned id, int milliseconds);
    void killTimer(unsigned id);
    bool timerRunning(unsigned id) const;
    void killAllTimers();

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    OleControl& control_;
    std::map<unsigned, QBasicTimer> timers_;
    const HWND handle_;
};
