#include "syncevent.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

void SyncEvent::set()
{
    std::lock_guard lock(mutex_);
    set_ = true;
    changed_.notify_all();
    if (waker_) waker_();
}

void SyncEvent::reset()
{
    std::lock_guard lock(mutex_);
    set_ = false;
}

bool SyncEvent::takeLocked()
{
    if (!set_) return false;
    if (reset_ == Reset::Auto) set_ = false;
    return true;
}

bool SyncEvent::wait(std::optional<std::chrono::milliseconds> timeout)
{
    std::unique_lock lock(mutex_);
    if (timeout)
        changed_.wait_for(lock, *timeout, [this] { return set_; });
    else
        changed_.wait(lock, [this] { return set_; });
    return takeLocked();
}

bool waitDispatching(SyncEvent& event, std::optional<std::chrono::milliseconds> timeout)
{
    const QCoreApplication* app = QCoreApplication::instance();
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!app || !dispatcher || QThread::currentThread() != app->thread()) return event.wait(timeout);

    // The thread's events are dispatched, each round waiting for the next
    // event; the setter wakes the dispatcher (thread-safe, nothing is
    // allocated or queued) and the deadline is a timer of its own. The waker
    // is installed and removed under the event's lock.
    QTimer deadline;
    deadline.setSingleShot(true);
    if (timeout) deadline.start(*timeout);
    {
        std::lock_guard lock(event.mutex_);
        if (event.takeLocked()) return true;
        event.waker_ = [dispatcher] { dispatcher->wakeUp(); };
    }
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        std::lock_guard lock(event.mutex_);
        const bool done = event.takeLocked();
        if (done || (timeout && !deadline.isActive())) {
            event.waker_ = nullptr;
            return done;
        }
    }
}
