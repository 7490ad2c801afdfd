// Posting window messages from any thread to a window that may be gone.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

#include <thread>
#include <tuple>
#include <vector>

#include "platform/framework/handover.h"
#include "platform/framework/windowmessage.h"
#include "support/qtapplication.h"

namespace {

// Registers itself under an HWND on construction and unregisters on destruction, and records every
// WindowMessageEvent it receives together with the thread that handled it.
class Receiver final : public QObject {
public:
    Receiver() : handle(registerWindow(this)) {}
    ~Receiver() override { unregisterWindow(handle); }

    bool event(QEvent* e) override
    {
        takeOver(e);
        // Other events go on to QObject's handling, so ordinary Qt events still work on this
        // object.
        if (e->type() != WindowMessageEvent::type()) return QObject::event(e);
        const auto& m = static_cast<const WindowMessageEvent&>(*e);
        received.emplace_back(m.message, m.wParam, m.lParam, std::this_thread::get_id());
        return true;
    }

    const HWND handle;
    std::vector<std::tuple<unsigned, WPARAM, LPARAM, std::thread::id>> received;
};

}  // namespace

TEST(WindowMessage, APostFromAnotherThreadArrivesOnTheWindowsThread)
{
    ensureQtApplication<QCoreApplication>();
    Receiver window;
    bool posted = false;
    std::thread([&] { posted = PostMessage(window.handle, WM_APP + 0x36, WPARAM(-3006), 42); }).join();
    EXPECT_TRUE(posted);
    EXPECT_TRUE(window.received.empty()) << "queued, not delivered on the posting thread";
    // Delivery happens only when this thread dispatches its posted events, never on the thread
    // that posted.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(window.received.size(), 1u);
    const auto& [message, wParam, lParam, thread] = window.received[0];
    EXPECT_EQ(message, WM_APP + 0x36);
    EXPECT_EQ(static_cast<std::intptr_t>(wParam), -3006);
    EXPECT_EQ(lParam, 42);
    EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST(WindowMessage, MessagesToADestroyedWindowAreDropped)
{
    ensureQtApplication<QCoreApplication>();
    auto* window = new Receiver;
    const HWND handle = window->handle;
    EXPECT_TRUE(PostMessage(handle, WM_APP, 1, 2));
    // The message queued before the delete must be dropped when events are dispatched, not
    // delivered to the freed object.
    delete window;  // with a message still queued
    QCoreApplication::sendPostedEvents();
    // Once the window is unregistered, posting to its handle fails, and so does posting to handle
    // 0.
    EXPECT_FALSE(PostMessage(handle, WM_APP, 1, 2));
    EXPECT_FALSE(PostMessage(0, WM_APP, 1, 2));
    Receiver next;
    // Handles are not reused, so a stale handle cannot reach a newer window.
    EXPECT_NE(next.handle, handle) << "a handle is not used again";
}
