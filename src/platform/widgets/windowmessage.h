#pragma once
// A message one window sends another, as the platform's numbered window
// messages: a control tells its dialog about a change (a colour button its
// pick, message 1125). A window that handles a sent message accepts the
// event; sendToAncestors hands it up the parent chain until one does. (The
// result of event() cannot tell: every QObject answers true for event types
// of its own, so a group box between a control and its dialog would end the
// chain.)

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdint>

constexpr unsigned WM_USER = 0x0400;

class WindowMessageEvent final : public QEvent {
public:
    WindowMessageEvent(unsigned msg, std::uintptr_t w, std::intptr_t l)
        : QEvent(type()), message(msg), wParam(w), lParam(l)
    {
    }

    static QEvent::Type type()
    {
        static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }

    const unsigned message;
    const std::uintptr_t wParam;
    const std::intptr_t lParam;
};

// Sends the message to the nearest ancestor of sender that handles it; false when none does.
inline bool sendToAncestors(QWidget& sender, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    for (QWidget* window = sender.parentWidget(); window; window = window->parentWidget()) {
        WindowMessageEvent event(message, wParam, lParam);
        event.ignore();
        QCoreApplication::sendEvent(window, &event);
        if (event.isAccepted()) return true;
    }
    return false;
}
