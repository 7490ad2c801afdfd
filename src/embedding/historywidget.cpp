/*
 * Wraps the history chart control as a Qt widget on top of ControlWidget. Most properties map one
 * to one to the control's properties by name through read() and write(). The per-strip and
 * per-datapoint ones pass the strip or datapoint index as their single index. The history name is
 * handled differently: the widget keeps it in history_ and hands it to the control together with
 * the database. That hand-over happens at once when a database is open, or through
 * attachDatabase() when the host opens one. render() draws the chart into a QPainter through the
 * control's Render method, for a given end time and span of days.
 */
#include "tarox/historywidget.h"

#include <QPainter>

#include "controlhost.h"
#include "historysource.h"
#include "platform/automation/oledate.h"
#include "platform/gdi/dchandle.h"
#include "platform/gdi/devicecontext.h"
#include "variantconversion.h"

namespace Tarox {

namespace {

// The ProgID by which the host finds, registers and makes the chart control.
constexpr const char* kProgId = "Tarox.HistoryCtrl.1";

}  // namespace

// An empty module path makes the host use the module installed beside the library.
HistoryWidget::HistoryWidget(QWidget* parent) : HistoryWidget(QString(), parent) {}

HistoryWidget::HistoryWidget(const QString& modulePath, QWidget* parent) : ControlWidget(kProgId, modulePath, parent) {}

HistoryWidget::~HistoryWidget() = default;

QString HistoryWidget::history() const { return history_; }

void HistoryWidget::setHistory(const QString& name)
{
    // Setting the same name again changes nothing and emits no signal.
    if (name == history_) return;
    // Without an open database the name is only stored. attachDatabase() hands it over once
    // openDatabase() has installed a database.
    if (!host().database()) {
        // Handed to the control once a database is open.
        history_ = name;
    } else if (!host().attemptVoid(QStringLiteral("cannot show the history \"%1\"").arg(name),
                                   [&] { assignHistory(name); })) {
        // A failed hand-over leaves history_ unchanged and emits nothing; the error is in
        // lastError().
        return;
    }
    emit historyChanged(name);
}

void HistoryWidget::attachDatabase()
{
    // An empty name is not passed on. A throw from assignHistory() makes the host restore the
    // previous database and report the failure.
    if (!history_.isEmpty()) assignHistory(history_);
}

void HistoryWidget::assignHistory(const QString& name)
{
    ::assignHistory(host().control(), host().database(), host().databaseName().toStdString(), name.toStdString());
    // Set only after the control accepted the history, so a refused name leaves history_ as it
    // was.
    history_ = name;
}

int HistoryWidget::timeSpan() const { return read(QStringLiteral("TimeSpan")).toInt(); }
void HistoryWidget::setTimeSpan(int span) { write(QStringLiteral("TimeSpan"), span); }
HistoryWidget::TimeUnit HistoryWidget::timeSpanUnit() const
{
    // The control's number is cast straight to TimeUnit, and setTimeSpanUnit writes it back as an
    // integer.
    return static_cast<TimeUnit>(read(QStringLiteral("TimeSpanUnit")).toInt());
}
void HistoryWidget::setTimeSpanUnit(TimeUnit unit) { write(QStringLiteral("TimeSpanUnit"), int(unit)); }
bool HistoryWidget::online() const { return read(QStringLiteral("Online")).toBool(); }
void HistoryWidget::setOnline(bool online) { write(QStringLiteral("Online"), online); }
int HistoryWidget::stripCount() const { return read(QStringLiteral("StripCount")).toInt(); }
void HistoryWidget::setStripCount(int count) { write(QStringLiteral("StripCount"), count); }
bool HistoryWidget::legend() const { return read(QStringLiteral("Legend")).toBool(); }
void HistoryWidget::setLegend(bool shown) { write(QStringLiteral("Legend"), shown); }
bool HistoryWidget::showXGrid() const { return read(QStringLiteral("ShowXGrid")).toBool(); }
void HistoryWidget::setShowXGrid(bool shown) { write(QStringLiteral("ShowXGrid"), shown); }
bool HistoryWidget::showYGrid() const { return read(QStringLiteral("ShowYGrid")).toBool(); }
void HistoryWidget::setShowYGrid(bool shown) { write(QStringLiteral("ShowYGrid"), shown); }
bool HistoryWidget::showToolBar() const { return read(QStringLiteral("ShowToolbar")).toBool(); }
void HistoryWidget::setShowToolBar(bool shown) { write(QStringLiteral("ShowToolbar"), shown); }
bool HistoryWidget::displayAsTable() const { return read(QStringLiteral("DisplayAsTable")).toBool(); }
void HistoryWidget::setDisplayAsTable(bool table) { write(QStringLiteral("DisplayAsTable"), table); }
bool HistoryWidget::autoScale() const { return read(QStringLiteral("AutoScale")).toBool(); }
void HistoryWidget::setAutoScale(bool on) { write(QStringLiteral("AutoScale"), on); }
double HistoryWidget::scaleMin() const { return read(QStringLiteral("ScaleMin")).toDouble(); }
void HistoryWidget::setScaleMin(double value) { write(QStringLiteral("ScaleMin"), value); }
double HistoryWidget::scaleMax() const { return read(QStringLiteral("ScaleMax")).toDouble(); }
void HistoryWidget::setScaleMax(double value) { write(QStringLiteral("ScaleMax"), value); }
QDateTime HistoryWidget::endTime() const { return read(QStringLiteral("EndTime")).toDateTime(); }
void HistoryWidget::setEndTime(const QDateTime& end) { write(QStringLiteral("EndTime"), end); }
// Held in days, so 0.5 means twelve hours.
double HistoryWidget::timeRange() const { return read(QStringLiteral("TimeRange")).toDouble(); }
void HistoryWidget::setTimeRange(double days) { write(QStringLiteral("TimeRange"), days); }
// Read-only; the count comes from the control on each call.
int HistoryWidget::datapointCount() const { return read(QStringLiteral("DatapointCount")).toInt(); }

// The strip number goes as the single index; a failed read gives 0 after the error is reported.
int HistoryWidget::stripHeight(int strip) const { return read(QStringLiteral("StripHeight"), {strip}).toInt(); }
void HistoryWidget::setStripHeight(int strip, int height) { write(QStringLiteral("StripHeight"), height, {strip}); }
bool HistoryWidget::stripIsDigital(int strip) const
{
    return read(QStringLiteral("StripIsDigital"), {strip}).toBool();
}
void HistoryWidget::setStripIsDigital(int strip, bool digital)
{
    write(QStringLiteral("StripIsDigital"), digital, {strip});
}
QString HistoryWidget::stripLabel(int strip) const { return read(QStringLiteral("StripLabel"), {strip}).toString(); }
void HistoryWidget::setStripLabel(int strip, const QString& label)
{
    write(QStringLiteral("StripLabel"), label, {strip});
}
double HistoryWidget::stripMinValue(int strip) const
{
    return read(QStringLiteral("StripMinValue"), {strip}).toDouble();
}
void HistoryWidget::setStripMinValue(int strip, double value)
{
    write(QStringLiteral("StripMinValue"), value, {strip});
}
double HistoryWidget::stripMaxValue(int strip) const
{
    return read(QStringLiteral("StripMaxValue"), {strip}).toDouble();
}
void HistoryWidget::setStripMaxValue(int strip, double value)
{
    write(QStringLiteral("StripMaxValue"), value, {strip});
}
bool HistoryWidget::stripAutoScale(int strip) const
{
    return read(QStringLiteral("StripAutoScale"), {strip}).toBool();
}
void HistoryWidget::setStripAutoScale(int strip, bool on) { write(QStringLiteral("StripAutoScale"), on, {strip}); }
QString HistoryWidget::datapointName(int index) const
{
    return read(QStringLiteral("DatapointName"), {index}).toString();
}
QString HistoryWidget::datapointProperty(int index) const
{
    return read(QStringLiteral("DatapointProperty"), {index}).toString();
}
QString HistoryWidget::datapointLabel(int index) const
{
    return read(QStringLiteral("DatapointLabel"), {index}).toString();
}
void HistoryWidget::setDatapointLabel(int index, const QString& label)
{
    write(QStringLiteral("DatapointLabel"), label, {index});
}
int HistoryWidget::datapointStrip(int index) const { return read(QStringLiteral("DatapointStrip"), {index}).toInt(); }
void HistoryWidget::setDatapointStrip(int index, int strip) { write(QStringLiteral("DatapointStrip"), strip, {index}); }
QColor HistoryWidget::datapointColor(int index) const
{
    const QVariant color = read(QStringLiteral("DatapointColor"), {index});
    // An invalid read gives an invalid QColor instead of the colour of 0.
    return color.isValid() ? colorOfOle(color.toInt()) : QColor();
}
void HistoryWidget::setDatapointColor(int index, const QColor& color)
{
    write(QStringLiteral("DatapointColor"), color, {index});
}
int HistoryWidget::datapointLineType(int index) const
{
    return read(QStringLiteral("DatapointLineType"), {index}).toInt();
}
void HistoryWidget::setDatapointLineType(int index, int type)
{
    write(QStringLiteral("DatapointLineType"), type, {index});
}
int HistoryWidget::datapointLineWidth(int index) const
{
    return read(QStringLiteral("DatapointLineWidth"), {index}).toInt();
}
void HistoryWidget::setDatapointLineWidth(int index, int width)
{
    write(QStringLiteral("DatapointLineWidth"), width, {index});
}

bool HistoryWidget::render(QPainter& painter, const QRect& target)
{
    // Uses the period the control shows now; TimeRange is only read when EndTime was readable.
    const QVariant end = read(QStringLiteral("EndTime"));
    const QVariant range = end.isValid() ? read(QStringLiteral("TimeRange")) : QVariant();
    // If either read fails, the result is false and Render is never called; the read's error is in
    // lastError().
    return range.isValid() && render(painter, target, end.toDateTime(), range.toDouble());
}

bool HistoryWidget::render(QPainter& painter, const QRect& target, const QDateTime& end, double days)
{
    return host().attemptVoid(QStringLiteral("cannot render the chart"), [&] {
        // A device context made from the painter for the control to draw into; it lives only for
        // this call.
        DeviceContext dc(painter);
        const ControlHost& h = host();
        // Render takes the device context handle, the end as an automation date, the span in days,
        // then the target's x, y, width and height, in that order.
        h.control().invokeMethod(h.control().idOfName(u"Render"),
                                 {Variant(handleOfDeviceContext(dc)), Variant::fromDate(qDateTimeToDate(end)),
                                  Variant(days), Variant(target.x()), Variant(target.y()), Variant(target.width()),
                                  Variant(target.height())});
    });
}

bool HistoryWidget::saveToCsv(const QString& file, const QDateTime& end, double days)
{
    // The file, end and span go in that order. The result reflects this call alone, because the
    // host clears lastError() on success.
    call(QStringLiteral("SaveToCsv"), {file, end, days});
    return !lastError();
}

// The result is ignored, but a failure still lands in lastError() and errorOccurred.
void HistoryWidget::aboutBox() { call(QStringLiteral("AboutBox")); }

}  // namespace Tarox
