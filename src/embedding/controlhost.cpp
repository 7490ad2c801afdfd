/*
 * Loads the module that holds the control, registers it when needed, embeds the control, and
 * routes every later call, event and property change between it and the owning ControlWidget. The
 * constructor runs the setup in order. On any exception it releases what was made and keeps the
 * reason, so the host stays invalid and each attempt() repeats that reason. get(), put() and
 * invoke() turn Qt values into automation arguments and look the member up by name on each call.
 * Events and property changes arrive through sink objects advised on the control's connection
 * points, which release() unadvises before closing the control.
 */
#include "controlhost.h"

#include <dlfcn.h>

#include <QDebug>

#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "controlcreation.h"
#include "errormessage.h"
#include "historysource.h"
#include "hosterror.h"
#include "platform/automation/automationexception.h"
#include "platform/automation/bstr.h"
#include "platform/automation/callbacksink.h"
#include "platform/automation/connectionpoint.h"
#include "platform/automation/errortext.h"
#include "propertychangesink.h"
#include "tarox/controlwidget.h"
#include "variantconversion.h"

namespace Tarox {

namespace {

// The module installed beside this library (in the build tree, beside it in the same folder).
QString installedModulePath()
{
    // Finds the file this library was loaded from by the address of one of its own functions. If
    // that lookup fails, an empty path is returned.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&installedModulePath), &info) || !info.dli_fname) return {};
    return QString::fromStdString(
        (std::filesystem::path(info.dli_fname).parent_path() / "libtaroxhis.so").string());
}

// A module stays loaded for the rest of the process once a widget loaded it:
// the Qt objects and resources it made may outlive any one control.
const ModuleLoader& loadedModule(const std::string& path)
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<ModuleLoader>> modules;
    std::lock_guard lock(mutex);
    // Keyed by the absolute, normalised path, so relative and dotted spellings of one file share a
    // single loader. The mutex covers widgets made on several threads.
    const std::string key = std::filesystem::absolute(path).lexically_normal().string();
    auto& module = modules[key];
    // The loader stays in the static map until the process ends, so the returned reference remains
    // valid for every host.
    if (!module) module = std::make_unique<ModuleLoader>(key);
    // Checked on every call, including for a loader already found in the map.
    requireLoaded(*module);
    return *module;
}

// Registers the module when its class is not registered yet (a new user, a
// new registry folder, a module moved with its prefix).
void ensureRegistered(const ModuleLoader& module, const std::string& progId)
{
    try {
        // A HostError from the lookup is taken as "not registered yet". Other exceptions pass on
        // to the constructor's handler.
        registeredClass(module, progId);
    } catch (const HostError&) {
        registerModule(module);
    }
}

std::vector<Variant> variantsOf(const QVariantList& values)
{
    std::vector<Variant> out;
    out.reserve(static_cast<std::size_t>(values.size()));
    // The list order is kept, so indexes and arguments reach the control in the order given.
    for (const QVariant& value : values) out.push_back(toVariant(value));
    return out;
}

}  // namespace

ControlHost::ControlHost(ControlWidget& widget, const std::string& progId, const QString& modulePath)
    : widget_(widget), modulePath_(modulePath.isEmpty() ? installedModulePath() : modulePath), progId_(progId)
{
    try {
        const ModuleLoader& module = loadedModule(modulePath_.toStdString());
        ensureRegistered(module, progId);
        hosted_ = embedControl(module, progId, widget.objectName().toStdU16String(), true);
        control_ = DispatchDriver(hosted_.control.as<IDispatch>());
        // The sink forwards to changeHandler_, which the widget sets only after this constructor
        // returns; changes announced before that are dropped.
        changeSink_ = makeComObject<PropertyChangeSink>([this](DISPID id) {
            if (changeHandler_) changeHandler_(id);
        });
        throwIfFailed(connectionAdvise(control_.object(), IPropertyNotifySink::iid, changeSink_.get(), &changeCookie_));
    } catch (const std::exception& e) {
        // Kept for requireValid(), which repeats it in every later failed attempt.
        loadError_ = e.what();
        // Undoes whatever part of the setup succeeded; valid() is false from here on.
        release();
        lastError_ = Error(static_cast<quint32>(E_FAIL), QString::fromStdString(loadError_),
                           QStringLiteral("cannot make %1: %2").arg(QString::fromStdString(progId), QString::fromStdString(loadError_)));
    }
}

ControlHost::~ControlHost() { release(); }

// Runs both from a failed constructor and from the destructor. Zeroing the cookies and clearing
// control_ and hosted_ makes the second run do nothing.
void ControlHost::release()
{
    // The connections are unadvised before Close(), while control_ still points at the control.
    if (control_ && eventCookie_) connectionUnadvise(control_.object(), eventIid_, eventCookie_);
    if (control_ && changeCookie_) connectionUnadvise(control_.object(), IPropertyNotifySink::iid, changeCookie_);
    eventCookie_ = changeCookie_ = 0;
    if (hosted_.control) hosted_.control->Close();
    control_ = {};
    hosted_ = {};
    database_ = {};
}

void ControlHost::requireValid() const
{
    if (!valid()) throw HostError("the control was not made: " + loadError_);
}

bool ControlHost::attemptVoid(const QString& what, const std::function<void()>& call)
{
    return attempt(what, [&] {
               call();
               return true;
           })
        .has_value();
}

void ControlHost::failed(const QString& what)
{
    try {
        // Rethrows the exception being handled, so failed() may only be called from inside a catch
        // block, as attempt() does.
        throw;
    } catch (const AutomationException& e) {
        // When the control gives no description, the error text for its code is used instead.
        const std::string description = e.description().empty() ? errorText(e.code()) : e.description();
        lastError_ = Error(static_cast<quint32>(e.code()), QString::fromStdString(description),
                           what + QStringLiteral(": ") + QString::fromStdString(describeError(e)));
    } catch (const std::exception& e) {
        lastError_ = Error(static_cast<quint32>(E_FAIL), QString::fromStdString(e.what()),
                           what + QStringLiteral(": ") + QString::fromStdString(e.what()));
    }
    // Emitted after lastError_ is set, so a connected slot can already read the new error.
    emit widget_.errorOccurred(lastError_);
}

std::optional<QVariant> ControlHost::get(const QString& name, const QVariantList& indexes)
{
    return attempt(QStringLiteral("cannot read %1").arg(name), [&] {
        const auto args = variantsOf(indexes);
        return fromVariant(control_.invoke(control_.idOfName(name.toStdU16String()), DISPATCH_PROPERTYGET, args));
    });
}

bool ControlHost::put(const QString& name, const QVariant& value, const QVariantList& indexes)
{
    return attemptVoid(QStringLiteral("cannot set %1 to \"%2\"").arg(name, value.toString()), [&] {
        auto args = variantsOf(indexes);
        // The new value follows the indexes. TextColor with index 2 and a colour sends {2,
        // colour}.
        args.push_back(toVariant(value));
        control_.invoke(control_.idOfName(name.toStdU16String()), DISPATCH_PROPERTYPUT, args);
    });
}

std::optional<QVariant> ControlHost::invoke(const QString& name, const QVariantList& args)
{
    return attempt(QStringLiteral("cannot call %1").arg(name), [&] {
        return fromVariant(control_.invoke(control_.idOfName(name.toStdU16String()), DISPATCH_METHOD,
                                           variantsOf(args)));
    });
}

void ControlHost::onEvents(const std::string& eventInterface, EventHandler handler)
{
    // Stored before the attempt, so the handler is kept even when subscribing fails.
    eventHandler_ = std::move(handler);
    attemptVoid(QStringLiteral("cannot listen to the events of %1").arg(QString::fromStdString(progId_)), [&] {
        const ModuleLoader& module = loadedModule(modulePath_.toStdString());
        const auto typeLib = registeredClass(module, progId_).typeLib;
        // Without a registered type library there is no IID to find, which ends in the HostError
        // below.
        const auto iid = typeLib ? registeredInterface(*typeLib, eventInterface) : std::nullopt;
        if (!iid) throw HostError("the event interface " + eventInterface + " is not registered");
        eventIid_ = *iid;
        eventSink_ = makeComObject<CallbackSink>(eventIid_, [this](DISPID id, DISPPARAMS& params) {
            // The arguments arrive last first.
            std::vector<Variant> args(params.rgvarg, params.rgvarg + params.cArgs);
            // For an event fired with (alarm, flag), rgvarg holds {flag, alarm}; after reversing,
            // the handler gets {alarm, flag}.
            std::reverse(args.begin(), args.end());
            eventHandler_(id, args);
        });
        throwIfFailed(connectionAdvise(control_.object(), eventIid_, eventSink_.get(), &eventCookie_));
    });
}

bool ControlHost::openDatabase(const QString& name, const std::function<void()>& attach)
{
    return attemptVoid(QStringLiteral("cannot show the process database %1").arg(name), [&] {
        // The new database is installed before attach() runs, because attach() reads it through
        // database(). The one shown before is kept in previous.
        ComPtr<procdb::Database> previous = std::exchange(
            database_, openShownDatabase(name.toStdString(),
                                         [](const std::string& note) { qWarning("%s", note.c_str()); }));
        try {
            attach();
        } catch (...) {
            // A failed hand-over puts the previous database back and rethrows, so attemptVoid
            // reports the failure.
            database_ = std::move(previous);
            throw;
        }
        // Only set after both steps succeeded, so a failure leaves the name of the database still
        // shown.
        databaseName_ = name;
    });
}

void ControlHost::setUserMode(bool userMode)
{
    // Does nothing on a host whose control was not made.
    if (valid()) ::setUserMode(hosted_, userMode);
}

}  // namespace Tarox
