#pragma once
// The thread's OLE message filter: how a thread behaves while it waits for a
// call into another apartment (whether it shows the "server busy" dialog, and
// after how long a message arriving meanwhile counts as pending). The process
// database's objects are free-threaded, so no such wait happens here; the
// filter keeps its settings for the code that adjusts them around long calls.

#include <chrono>

class OleMessageFilter {
public:
    bool isBusyDialogEnabled() const { return busyDialog_; }
    void enableBusyDialog(bool enable) { busyDialog_ = enable; }
    std::chrono::milliseconds messagePendingDelay() const { return delay_; }
    void setMessagePendingDelay(std::chrono::milliseconds delay) { delay_ = delay; }

private:
    bool busyDialog_ = true;
    std::chrono::milliseconds delay_{5000};
};

// The filter registered for the calling thread, or null.
OleMessageFilter* threadMessageFilter();
// Registers a filter for the calling thread (null removes it); the caller keeps it alive.
void setThreadMessageFilter(OleMessageFilter* filter);

// While it lives: the thread's filter, if any, without the busy dialog and
// with the given message-pending delay. Both are restored when it ends, also
// when it ends through an exception.
class MessageFilterSettings {
public:
    explicit MessageFilterSettings(std::chrono::milliseconds delay);
    ~MessageFilterSettings();
    MessageFilterSettings(const MessageFilterSettings&) = delete;
    MessageFilterSettings& operator=(const MessageFilterSettings&) = delete;

private:
    OleMessageFilter* filter_;
    bool busyDialog_ = true;
    std::chrono::milliseconds delay_{};
};
