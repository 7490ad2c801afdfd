#pragma once
// What a control widget holds: the module (loaded once per process and
// registered), the hosted control with its site, the listeners for its
// property changes and events, its process database, and the last error.
// Every call into the control goes through attempt(), which turns a failure
// into the widget's Error and reports it.

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hostedcontrol.h"
#include "platform/automation/dispatchdriver.h"
#include "procdb/database.h"
#include "tarox/error.h"

class CallbackSink;
class PropertyChangeSink;

namespace Tarox {

class ControlWidget;

class ControlHost {
public:
    // Receives the dispatch id of a changed property (DISPID_UNKNOWN: any may have changed).
    using ChangeHandler = std::function<void(DISPID)>;
    // Receives an event of the control by its dispatch id, with its arguments in call order.
    using EventHandler = std::function<void(DISPID, std::span<const Variant>)>;

    ControlHost(ControlWidget& widget, const std::string& progId, const QString& modulePath);
    ~ControlHost();

    bool valid() const { return static_cast<bool>(control_); }
    QString modulePath() const { return modulePath_; }
    const DispatchDriver& control() const { return control_; }
    const HostedControl& hosted() const { return hosted_; }

    // Runs a call into the control: its result, or none after storing and
    // reporting the failure as "<what>: <the control's description>".
    template <class F>
    auto attempt(const QString& what, F&& call) -> std::optional<decltype(call())>
    {
        try {
            requireValid();
            auto result = call();
            succeeded();
            return result;
        } catch (...) {
            failed(what);
            return std::nullopt;
        }
    }
    // The same for calls without a result; true when it succeeded.
    bool attemptVoid(const QString& what, const std::function<void()>& call);

    // Late-bound access by name, as the widget's property(), setProperty() and call() offer it.
    std::optional<QVariant> get(const QString& name, const QVariantList& indexes = {});
    bool put(const QString& name, const QVariant& value, const QVariantList& indexes = {});
    std::optional<QVariant> invoke(const QString& name, const QVariantList& args);

    void onPropertyChange(ChangeHandler handler) { changeHandler_ = std::move(handler); }
    // Subscribes to the control's events of the registered event interface of that name.
    void onEvents(const std::string& eventInterface, EventHandler handler);

    // Opens the process database of that name and lets `attach` hand it to
    // the control; the widget owns it from then on. When either fails, the
    // database shown before stays.
    bool openDatabase(const QString& name, const std::function<void()>& attach);
    QString databaseName() const { return databaseName_; }
    // Names the database without opening it (design mode); openDatabase(databaseName()) opens it later.
    void nameDatabase(const QString& name)
    {
        databaseName_ = name;
        succeeded();
    }
    const ComPtr<procdb::Database>& database() const { return database_; }

    bool userMode() const { return hosted_.site && hosted_.site->userMode(); }
    void setUserMode(bool userMode);

    const Error& lastError() const { return lastError_; }

    // The widget's Qt properties that the control announces changes of, by its dispatch ids; made on first use.
    std::optional<std::vector<std::pair<DISPID, int>>> notifiers;

private:
    // Raises the reason the control was not made.
    void requireValid() const;
    void succeeded() { lastError_ = {}; }
    // Makes the current exception the last error and reports it.
    void failed(const QString& what);
    void release();

    ControlWidget& widget_;
    QString modulePath_;
    std::string progId_;
    std::string loadError_;
    HostedControl hosted_;
    DispatchDriver control_;
    ComPtr<PropertyChangeSink> changeSink_;
    std::uint32_t changeCookie_ = 0;
    ComPtr<CallbackSink> eventSink_;
    IID eventIid_{};
    std::uint32_t eventCookie_ = 0;
    ChangeHandler changeHandler_;
    EventHandler eventHandler_;
    ComPtr<procdb::Database> database_;
    QString databaseName_;
    Error lastError_;
};

}  // namespace Tarox
