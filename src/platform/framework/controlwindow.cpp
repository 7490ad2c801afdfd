#include "controlwindow.h"

#include <QResizeEvent>
#include <QTimerEvent>

#include "olecontrol.h"

ControlWindow::ControlWindow(OleControl& control, QWidget* parent) : QWidget(parent), control_(control) {}

void ControlWindow::setTimer(unsigned id, int milliseconds) { timers_[id].start(milliseconds, this); }

void ControlWindow::killTimer(unsigned id)
{
    if (const auto it = timers_.find(id); it != timers_.end()) it->second.stop();
}

bool ControlWindow::timerRunning(unsigned id) const
{
    const auto it = timers_.find(id);
    return it != timers_.end() && it->second.isActive();
}

void ControlWindow::killAllTimers()
{
    for (auto& [id, timer] : timers_) timer.stop();
}

void ControlWindow::timerEvent(QTimerEvent* event)
{
    for (const auto& [id, timer] : timers_) {
        if (timer.timerId() == event->timerId()) {
            control_.onTimer(id);
            return;
        }
    }
    QWidget::timerEvent(event);
}

void ControlWindow::resizeEvent(QResizeEvent* event)
{
    control_.onSize(event->size().width(), event->size().height());
}
