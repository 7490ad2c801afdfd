/*
 * A QWidget that passes Qt events on to its OleControl. The constructor registers the widget for a
 * window handle and the destructor unregisters it. Timers are QBasicTimers kept in a map by
 * control timer id. Paints go to OnDraw through a DeviceContext wrapped around a QPainter.
 */
#include "controlwindow.h"

#include <QContextMenuEvent>
#include <QDebug>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <exception>
#include <QTimerEvent>

#include "handover.h"
#include "olecontrol.h"
#include "platform/gdi/devicecontext.h"

ControlWindow::ControlWindow(OleControl& control, QWidget* parent)
    : QWidget(parent), control_(control), handle_(registerWindow(this))
{
    setMouseTracking(true);
}

ControlWindow::~ControlWindow() { unregisterWindow(handle_); }

bool ControlWindow::event(QEvent* event)
{
    // Messages are posted from other threads.
    takeOver(event);
    switch (event->type()) {
    case QEvent::Leave:
    case QEvent::Hide:
    // Leaving, hiding or deactivation all tell the control the mouse is gone; the event still goes
    // on to the checks below.
    case QEvent::WindowDeactivate: control_.onMouseGone(); break;
    default: break;
    }
    // Window messages are consumed here. Every other event goes to QWidget::event, which calls the
    // overridden handlers below.
    if (event->type() != WindowMessageEvent::type()) return QWidget::event(event);
    const auto& message = static_cast<const WindowMessageEvent&>(*event);
    control_.onMessage(message.message, message.wParam, message.lParam);
    return true;
}

void ControlWindow::mouseMoveEvent(QMouseEvent* event) { control_.onMouseMove(event->position().toPoint()); }

void ControlWindow::contextMenuEvent(QContextMenuEvent* event) { control_.onContextMenu(event->globalPos()); }

// operator[] creates the timer for a new id. Starting a running QBasicTimer restarts it with the
// new interval.
void ControlWindow::setTimer(unsigned id, int milliseconds) { timers_[id].start(milliseconds, this); }

void ControlWindow::killTimer(unsigned id)
{
    // An unknown id is ignored. A stopped timer keeps its entry, and the id can be started again.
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
    // Qt timer ids are matched to the control's ids; an event no stored timer owns goes to
    // QWidget.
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

void ControlWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    DeviceContext dc(painter);
    // A failing paint leaves the window as it is; the next paint tries again.
    try {
        // Passes the whole client rectangle and the region to repaint.
        control_.OnDraw(dc, toRECT(rect()), toRECT(event->rect()));
    } catch (const std::exception& e) {
        qWarning("control paint failed: %s", e.what());
    } catch (...) {
        qWarning("control paint failed");
    }
}
