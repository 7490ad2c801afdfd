#pragma once
// A message one window sends another, as the platform's numbered window
// messages: a control tells its dialog about a change (a colour button its
// pick, message 1125). The receiving window's event() answers true when it
// handled the message; sendToAncestors hands it up the parent chain until one does.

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
        if (QCoreApplication::sendEvent(window, &event)) return true;
    }
    return false;
}
