#include "workerthread.h"

#include <QThread>

class WorkerThread::Thread final : public QThread {
public:
    explicit Thread(WorkerThread& owner) : owner_(owner) {}

protected:
    void run() override
    {
        if (owner_.InitInstance()) exec();
        owner_.ExitInstance();
        owner_.ended_.set();
    }

private:
    WorkerThread& owner_;
};

WorkerThread::WorkerThread() = default;

WorkerThread::~WorkerThread() = default;

bool WorkerThread::CreateThread()
{
    if (thread_) return false;
    ended_.reset();
    thread_ = std::make_unique<Thread>(*this);
    thread_->start();
    return true;
}

bool WorkerThread::PostQuitMessage()
{
    if (!thread_ || thread_->isFinished()) return false;
    // A quit asked for before the event loop runs ends it as soon as it starts.
    thread_->quit();
    return true;
}

bool WorkerThread::WaitForEnd(std::optional<std::chrono::milliseconds> timeout)
{
    return !thread_ || waitDispatching(ended_, timeout);
}

void WorkerThread::CloseThread()
{
    if (!thread_) return;
    thread_->wait();
    thread_.reset();
}
