/*
 * Wraps the alarm list control as a Qt widget. The base ControlWidget loads and embeds the control
 * by its ProgID, and this class turns three of the control's events into Qt signals. Plain
 * properties go through read() and write(), which report failures through the host and give an
 * invalid value on error. Indexed properties pass the alarm type as their single index. The
 * methods returning bool call the control and then test lastError(), which the host clears on
 * success and sets on failure.
 */
#include "tarox/alarmlistwidget.h"

#include "controlhost.h"
#include "historysource.h"
#include "platform/automation/automationexception.h"
#include "variantconversion.h"

namespace Tarox {

namespace {

// The host looks up, registers and makes the class by this ProgID in the module it loads.
constexpr const char* kProgId = "Tarox.AlarmListCtrl.1";
// Resolved by name in the class's registered type library to find the interface the event sink
// advises.
constexpr const char* kEventInterface = "_DTaroxAlarmListEvents";

// The control's events by their dispatch ids.
constexpr DISPID kClick = -600;
constexpr DISPID kDblClick = -601;
// A new alarm carries the alarm event object as its first argument, which alarmOf() reads.
constexpr DISPID kNewAlarm = 1;

// A member of the alarm event object, or an invalid value when it has none.
QVariant memberOf(const DispatchDriver& event, std::u16string_view name)
{
    // A missing member or a failed read gives an invalid QVariant. The Alarm field then becomes an
    // empty string, a null date or 0, instead of the whole event being lost.
    try {
        return fromVariant(event.getProperty(event.idOfName(name)));
    } catch (const AutomationException&) {
        return {};
    }
}

// The alarm event the cursor is positioned on, read while the event is being fired.
Alarm alarmOf(const Variant& cursor)
{
    // The argument may come by reference, and deref() gives the value behind it. Anything but a
    // non-null dispatch object gives an empty Alarm.
    const Variant& object = cursor.deref();
    if (object.vt() != VT_DISPATCH || !object.pdispVal()) return {};
    const DispatchDriver event(ComPtr<IDispatch>(object.pdispVal()));
    return {memberOf(event, u"ID").toString(), memberOf(event, u"Time").toDateTime(),
            memberOf(event, u"DatapointID").toInt(), memberOf(event, u"Datapoint").toString(),
            memberOf(event, u"AlarmValue").toInt()};
}

}  // namespace

AlarmListWidget::AlarmListWidget(QWidget* parent) : AlarmListWidget(QString(), parent) {}

AlarmListWidget::AlarmListWidget(const QString& modulePath, QWidget* parent)
    : ControlWidget(kProgId, modulePath, parent)
{
    if (!isValid()) return;
    // Only subscribed when the control was made; an invalid widget has no events. The arguments
    // reach the lambda in call order, because the host reverses them.
    host().onEvents(kEventInterface, [this](DISPID id, std::span<const Variant> args) {
        switch (id) {
        case kClick: emit clicked(); break;
        case kDblClick: emit doubleClicked(); break;
        case kNewAlarm:
            // An event without arguments emits nothing, instead of an Alarm made from nothing.
            if (!args.empty()) emit newAlarm(alarmOf(args.front()));
            break;
        default: break;
        }
    });
}

AlarmListWidget::~AlarmListWidget() = default;

void AlarmListWidget::attachDatabase()
{
    // Called by the host's openDatabase() after the new database is stored, so host().database()
    // is already the one being opened. A throw here makes the host put back the previous database.
    assignDatabase(host().control(), host().database(), host().databaseName().toStdString());
}

QString AlarmListWidget::alarmGroup() const { return read(QStringLiteral("AlarmGroup")).toString(); }
void AlarmListWidget::setAlarmGroup(const QString& group) { write(QStringLiteral("AlarmGroup"), group); }
int AlarmListWidget::alarmStateFilter() const { return read(QStringLiteral("AlarmStateFilter")).toInt(); }
void AlarmListWidget::setAlarmStateFilter(int filter) { write(QStringLiteral("AlarmStateFilter"), filter); }
double AlarmListWidget::maximumAge() const
{
    // A span of days, which the control holds as a date: read as the number it is.
    const DispatchDriver& control = host().control();
    // Bypasses read() so that the automation type converts the value to a double itself; a span of
    // seven days comes back as 7.0. A failure is reported through the host and yields 0.0.
    return host()
        .attempt(QStringLiteral("cannot read MaximumAge"),
                 [&] {
                     Variant age = control.getProperty(control.idOfName(u"MaximumAge"));
                     throwIfFailed(age.changeType(VT_R8));
                     return age.dblVal();
                 })
        .value_or(0.0);
}
// Written as a number of days, the same unit maximumAge() returns.
void AlarmListWidget::setMaximumAge(double days) { write(QStringLiteral("MaximumAge"), days); }
QString AlarmListWidget::timeFormat() const { return read(QStringLiteral("TimeFormat")).toString(); }
void AlarmListWidget::setTimeFormat(const QString& format) { write(QStringLiteral("TimeFormat"), format); }
QString AlarmListWidget::userFilter() const { return read(QStringLiteral("UserFilter")).toString(); }
void AlarmListWidget::setUserFilter(const QString& filter) { write(QStringLiteral("UserFilter"), filter); }
bool AlarmListWidget::filterRowVisible() const { return read(QStringLiteral("FilterRowVisible")).toBool(); }
void AlarmListWidget::setFilterRowVisible(bool visible) { write(QStringLiteral("FilterRowVisible"), visible); }
int AlarmListWidget::sortColumn() const { return read(QStringLiteral("SortColumn")).toInt(); }
void AlarmListWidget::setSortColumn(int column) { write(QStringLiteral("SortColumn"), column); }
bool AlarmListWidget::sortAscending() const { return read(QStringLiteral("SortAscending")).toBool(); }
void AlarmListWidget::setSortAscending(bool ascending) { write(QStringLiteral("SortAscending"), ascending); }
bool AlarmListWidget::toolBarVisible() const { return read(QStringLiteral("ToolBarVisible")).toBool(); }
void AlarmListWidget::setToolBarVisible(bool visible) { write(QStringLiteral("ToolBarVisible"), visible); }
// Read-only: the value is fetched from the control on each call and has no setter.
bool AlarmListWidget::anyAlarmPending() const { return read(QStringLiteral("AnyAlarmPending")).toBool(); }
QString AlarmListWidget::selectedAlarmEventId() const
{
    return read(QStringLiteral("SelectedAlarmEventID")).toString();
}

QColor AlarmListWidget::textColor(int type) const
{
    const QVariant color = read(QStringLiteral("TextColor"), {type});
    // An invalid read, for example for an unknown type, gives an invalid QColor instead of the
    // colour of 0.
    return color.isValid() ? colorOfOle(color.toInt()) : QColor();
}
// The alarm type goes as the index before the colour, so the control receives TextColor(type) =
// color.
void AlarmListWidget::setTextColor(int type, const QColor& color) { write(QStringLiteral("TextColor"), color, {type}); }
QString AlarmListWidget::eventFormat(int type) const
{
    return read(QStringLiteral("EventFormat"), {type}).toString();
}
void AlarmListWidget::setEventFormat(int type, const QString& format)
{
    write(QStringLiteral("EventFormat"), format, {type});
}
QString AlarmListWidget::textFormat(int type) const { return read(QStringLiteral("TextFormat"), {type}).toString(); }
void AlarmListWidget::setTextFormat(int type, const QString& format)
{
    write(QStringLiteral("TextFormat"), format, {type});
}
int AlarmListWidget::symbol(int type) const { return read(QStringLiteral("Symbol"), {type}).toInt(); }
void AlarmListWidget::setSymbol(int type, int symbol) { write(QStringLiteral("Symbol"), symbol, {type}); }

void AlarmListWidget::refresh() { call(QStringLiteral("Refresh")); }

bool AlarmListWidget::print()
{
    call(QStringLiteral("Print"));
    // A successful call clears lastError() and a failed one sets it, so the result reflects this
    // Print call alone.
    return !lastError();
}

bool AlarmListWidget::saveAs(const QString& file)
{
    call(QStringLiteral("SaveAs"), {file});
    return !lastError();
}

bool AlarmListWidget::showDetails()
{
    call(QStringLiteral("ShowDetails"));
    return !lastError();
}

}  // namespace Tarox
