#include "workerthread.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>

WorkerThread::WorkerThread() = default;

WorkerThread::~WorkerThread() = default;

bool WorkerThread::CreateThread()
{
    if (thread_.joinable()) return false;
    ended_.reset();
    quitAsked_ = false;
    thread_ = std::thread([this] { run(); });
    return true;
}

void WorkerThread::run()
{
    if (InitInstance()) {
        // Qt gives a thread it did not start an event dispatcher of its own on demand.
        QEventLoop loop;
        {
            std::lock_guard lock(loopMutex_);
            dispatcher_ = QAbstractEventDispatcher::instance();
        }
        for (;;) {
            {
                std::lock_guard lock(loopMutex_);
                if (quitAsked_) {
                    dispatcher_ = nullptr;
                    break;
                }
            }
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    ExitInstance();
    std::lock_guard lock(loopMutex_);
    finished_ = true;
    ended_.set();
}

bool WorkerThread::PostQuitMessage()
{
    std::lock_guard lock(loopMutex_);
    if (!thread_.joinable() || finished_) return false;
    // Seen before the loop's next wait, so a quit asked for before the loop runs ends it as soon as it starts.
    quitAsked_ = true;
    if (dispatcher_) dispatcher_->wakeUp();
    return true;
}

bool WorkerThread::WaitForEnd(std::optional<std::chrono::milliseconds> timeout)
{
    return !thread_.joinable() || waitDispatching(ended_, timeout);
}

void WorkerThread::CloseThread()
{
    if (!thread_.joinable()) return;
    thread_.join();
    finished_ = false;
}
