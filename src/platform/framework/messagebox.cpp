/*
 * Every AfxMessageBox call, by text or by string-resource id, goes to one replaceable handler kept
 * in a function-local static. The default handler shows a modal QMessageBox titled with the
 * running module's name and maps the button pressed back to IDOK or IDCANCEL.
 */
#include "messagebox.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

#include "platform/framework/controlmoduleapp.h"
#include "platform/framework/dialogids.h"
#include "platform/resources/resourcehandle.h"

namespace {

// Only the icon bits count: MB_OKCANCEL | MB_ICONINFORMATION (0x41) masks to 0x40 and gives
// Information, while MB_ICONEXCLAMATION and no icon at all both fall to Warning.
QMessageBox::Icon iconOf(unsigned type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONSTOP: return QMessageBox::Critical;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::Warning;
    }
}

// The module's name, as the platform titles its message boxes with the
// application's name; the host's name where no module runs.
QString title()
{
    const ControlModuleApp* app = ControlModuleApp::current();
    return app && !app->appName().empty() ? QString::fromStdString(app->appName())
                                          : QApplication::applicationDisplayName();
}

int showMessageBox(const std::string& text, unsigned type)
{
    const bool cancel = (type & MB_TYPEMASK) == MB_OKCANCEL;
    QMessageBox box(iconOf(type), title(), QString::fromStdString(text),
                    cancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, QApplication::activeWindow());
    // Any result but Cancel counts as IDOK, including a box that has no Cancel button.
    return box.exec() == QMessageBox::Cancel ? IDCANCEL : IDOK;
}

MessageBoxHandler& handler()
{
    static MessageBoxHandler current = showMessageBox;
    return current;
}

}  // namespace

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler replacement)
{
    return std::exchange(handler(), replacement ? std::move(replacement) : MessageBoxHandler(showMessageBox));
}

int AfxMessageBox(const std::string& text, unsigned type)
{
    return handler()(text, type);
}

int AfxMessageBox(std::uint32_t promptId, unsigned type)
{
    return AfxMessageBox(tarox::loadString(promptId), type);
}
