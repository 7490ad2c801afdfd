#pragma once
// A worker thread with its own event loop (Qt's event dispatcher on a
// standard thread, joined when closed), as the framework's thread class runs one: InitInstance on the new thread, then its event loop until it is
// asked to quit, then ExitInstance. The object outlives its thread, so it can
// be started again once the ended thread is closed.

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/framework/syncevent.h"

class QAbstractEventDispatcher;

class WorkerThread {
public:
    WorkerThread();
    // The thread must be closed first (CloseThread): its ExitInstance belongs to the derived object.
    virtual ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts the thread; false while a thread of this object exists (running or not closed yet).
    bool CreateThread();
    // A thread of this object exists, running or ended but not closed.
    bool started() const { return thread_.joinable(); }
    // Asks the thread's event loop to end; false when no thread runs.
    bool PostQuitMessage();
    // Waits for the thread to end, at most timeout (none: without limit),
    // dispatching the calling thread's events meanwhile; true when it has ended.
    bool WaitForEnd(std::optional<std::chrono::milliseconds> timeout);
    // Forgets the ended thread, so that the object can start another.
    void CloseThread();

protected:
    // On the new thread before its event loop; false ends the thread at once.
    virtual bool InitInstance() = 0;
    // On the thread after its event loop.
    virtual void ExitInstance() = 0;

private:
    void run();

    std::thread thread_;
    SyncEvent ended_{SyncEvent::Reset::Manual};
    // The worker's event dispatcher while its loop runs, and whether a quit was asked for; guarded by loopMutex_.
    std::mutex loopMutex_;
    QAbstractEventDispatcher* dispatcher_ = nullptr;
    bool quitAsked_ = false;
    bool finished_ = false;
};
