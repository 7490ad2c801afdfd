#include "syncevent.h"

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
    if (!app || QThread::currentThread() != app->thread()) return event.wait(timeout);

    // A nested event loop that the event's setter or the deadline ends. The
    // waker is installed and removed under the event's lock, so the setter
    // never posts to a loop that is gone.
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (timeout) deadline.start(*timeout);
    {
        std::lock_guard lock(event.mutex_);
        if (event.takeLocked()) return true;
        event.waker_ = [&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); };
    }
    bool done = false;
    for (;;) {
        loop.exec();
        std::lock_guard lock(event.mutex_);
        done = event.takeLocked();
        if (done || (timeout && !deadline.isActive())) {
            event.waker_ = nullptr;
            break;
        }
    }
    return done;
}
