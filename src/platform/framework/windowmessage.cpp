#include "windowmessage.h"

#include "handover.h"

#include <QCoreApplication>
#include <QObject>

#include <mutex>
#include <unordered_map>

namespace {

// The live windows by handle. Posting holds the lock, so a window cannot be
// destroyed between being found and being posted to; Qt drops the events
// still queued for an object when it is destroyed.
struct WindowTable {
    std::mutex mutex;
    std::unordered_map<HWND, QObject*> windows;
    HWND next = 1;
};

WindowTable& table()
{
    static WindowTable instance;
    return instance;
}

}  // namespace

HWND registerWindow(QObject* window)
{
    WindowTable& t = table();
    std::lock_guard lock(t.mutex);
    const HWND handle = t.next++;
    t.windows.emplace(handle, window);
    return handle;
}

void unregisterWindow(HWND handle)
{
    WindowTable& t = table();
    std::lock_guard lock(t.mutex);
    t.windows.erase(handle);
}

bool PostMessage(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    WindowTable& t = table();
    std::lock_guard lock(t.mutex);
    const auto it = t.windows.find(window);
    if (it == t.windows.end()) return false;
    auto* event = new WindowMessageEvent(message, wParam, lParam);
    handOver(event);
    QCoreApplication::postEvent(it->second, event);
    return true;
}
