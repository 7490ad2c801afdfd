#include "platform/framework/keystate.h"

#include "platform/framework/handover.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <set>

namespace {

class KeyWatcher : public QObject {
public:
    KeyWatcher() { QCoreApplication::instance()->installEventFilter(this); }

    bool isDown(Qt::Key key) const { return down_.contains(key); }

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        // The filter sees every event first, messages posted from other threads included.
        takeOver(event);
        switch (event->type()) {
        case QEvent::KeyPress:
            down_.insert(static_cast<QKeyEvent*>(event)->key());
            break;
        case QEvent::KeyRelease:
            if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) down_.erase(static_cast<QKeyEvent*>(event)->key());
            break;
        case QEvent::ApplicationDeactivate:
            down_.clear();
            break;
        default:
            break;
        }
        return QObject::eventFilter(target, event);
    }

private:
    std::set<int> down_;
};

}  // namespace

bool isKeyDown(Qt::Key key)
{
    if (!QCoreApplication::instance()) return false;
    // Made on the first call, on the application's thread, and kept as long as the application.
    static KeyWatcher* watcher = [] {
        auto* w = new KeyWatcher;
        w->setParent(QCoreApplication::instance());
        return w;
    }();
    return watcher->isDown(key);
}
