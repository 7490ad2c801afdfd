#pragma once
// The history trend control as a Qt widget: the time course of a history's
// datapoints in one or more strips, live or for a period of the past.
//
//     Tarox::HistoryWidget history;
//     history.setDatabase("plant.db");
//     history.setHistory("Boiler");
//     history.setOnline(true);

#include <QDateTime>

#include "tarox/controlwidget.h"

class QPainter;

namespace Tarox {

class TAROX_WIDGETS_EXPORT HistoryWidget : public ControlWidget {
    Q_OBJECT
    // The history of the database shown, by name.
    Q_PROPERTY(QString History READ history WRITE setHistory NOTIFY historyChanged)
    Q_PROPERTY(int TimeSpan READ timeSpan WRITE setTimeSpan NOTIFY timeSpanChanged)
    Q_PROPERTY(Tarox::HistoryWidget::TimeUnit TimeSpanUnit READ timeSpanUnit WRITE setTimeSpanUnit NOTIFY
                   timeSpanUnitChanged)
    Q_PROPERTY(bool Online READ online WRITE setOnline NOTIFY onlineChanged)
    Q_PROPERTY(int StripCount READ stripCount WRITE setStripCount NOTIFY stripCountChanged)
    Q_PROPERTY(bool Legend READ legend WRITE setLegend NOTIFY legendChanged)
    Q_PROPERTY(bool ShowXGrid READ showXGrid WRITE setShowXGrid NOTIFY showXGridChanged)
    Q_PROPERTY(bool ShowYGrid READ showYGrid WRITE setShowYGrid NOTIFY showYGridChanged)
    Q_PROPERTY(bool ShowToolBar READ showToolBar WRITE setShowToolBar NOTIFY showToolBarChanged)
    Q_PROPERTY(bool DisplayAsTable READ displayAsTable WRITE setDisplayAsTable NOTIFY displayAsTableChanged)
    Q_PROPERTY(bool AutoScale READ autoScale WRITE setAutoScale NOTIFY autoScaleChanged)
    Q_PROPERTY(double ScaleMin READ scaleMin WRITE setScaleMin NOTIFY scaleMinChanged)
    Q_PROPERTY(double ScaleMax READ scaleMax WRITE setScaleMax NOTIFY scaleMaxChanged)
    // The end of the time window and its length in days: where the user has
    // paged to, not part of a form.
    Q_PROPERTY(QDateTime EndTime READ endTime WRITE setEndTime NOTIFY endTimeChanged DESIGNABLE false STORED false)
    Q_PROPERTY(double TimeRange READ timeRange WRITE setTimeRange NOTIFY timeRangeChanged DESIGNABLE false STORED false)
    Q_PROPERTY(int DatapointCount READ datapointCount NOTIFY datapointCountChanged DESIGNABLE false STORED false)

public:
    enum TimeUnit { Days = 0, Hours = 1, Minutes = 2, Seconds = 3 };
    Q_ENUM(TimeUnit)

    explicit HistoryWidget(QWidget* parent = nullptr);
    // With the control module at modulePath instead of the installed one.
    HistoryWidget(const QString& modulePath, QWidget* parent);
    ~HistoryWidget() override;

    QString history() const;
    void setHistory(const QString& name);
    int timeSpan() const;
    void setTimeSpan(int span);
    TimeUnit timeSpanUnit() const;
    void setTimeSpanUnit(TimeUnit unit);
    bool online() const;
    void setOnline(bool online);
    int stripCount() const;
    void setStripCount(int count);
    bool legend() const;
    void setLegend(bool shown);
    bool showXGrid() const;
    void setShowXGrid(bool shown);
    bool showYGrid() const;
    void setShowYGrid(bool shown);
    bool showToolBar() const;
    void setShowToolBar(bool shown);
    bool displayAsTable() const;
    void setDisplayAsTable(bool table);
    bool autoScale() const;
    void setAutoScale(bool on);
    double scaleMin() const;
    void setScaleMin(double value);
    double scaleMax() const;
    void setScaleMax(double value);
    QDateTime endTime() const;
    void setEndTime(const QDateTime& end);
    double timeRange() const;
    void setTimeRange(double days);
    int datapointCount() const;

    // Strips and datapoints count from 1.
    int stripHeight(int strip) const;
    void setStripHeight(int strip, int height);
    bool stripIsDigital(int strip) const;
    void setStripIsDigital(int strip, bool digital);
    QString stripLabel(int strip) const;
    void setStripLabel(int strip, const QString& label);
    double stripMinValue(int strip) const;
    void setStripMinValue(int strip, double value);
    double stripMaxValue(int strip) const;
    void setStripMaxValue(int strip, double value);
    bool stripAutoScale(int strip) const;
    void setStripAutoScale(int strip, bool on);
    QString datapointName(int index) const;
    QString datapointProperty(int index) const;
    QString datapointLabel(int index) const;
    void setDatapointLabel(int index, const QString& label);
    int datapointStrip(int index) const;
    void setDatapointStrip(int index, int strip);
    QColor datapointColor(int index) const;
    void setDatapointColor(int index, const QColor& color);
    int datapointLineType(int index) const;
    void setDatapointLineType(int index, int type);
    int datapointLineWidth(int index) const;
    void setDatapointLineWidth(int index, int width);

    // Draws the chart of the current time window into `target` of the painter's device.
    bool render(QPainter& painter, const QRect& target);
    // Draws the chart of the window of `days` ending at `end`.
    bool render(QPainter& painter, const QRect& target, const QDateTime& end, double days);
    // Writes the values of the window of `days` ending at `end` as a tab-separated file.
    bool saveToCsv(const QString& file, const QDateTime& end, double days);
    void aboutBox();

signals:
    void historyChanged(const QString& history);
    void timeSpanChanged(int span);
    void timeSpanUnitChanged(Tarox::HistoryWidget::TimeUnit unit);
    void onlineChanged(bool online);
    void stripCountChanged(int count);
    void legendChanged(bool shown);
    void showXGridChanged(bool shown);
    void showYGridChanged(bool shown);
    void showToolBarChanged(bool shown);
    void displayAsTableChanged(bool table);
    void autoScaleChanged(bool on);
    void scaleMinChanged(double value);
    void scaleMaxChanged(double value);
    void endTimeChanged(const QDateTime& end);
    void timeRangeChanged(double days);
    void datapointCountChanged(int count);

private:
    void attachDatabase() override;
    // Hands the named history of the open database to the control.
    void assignHistory(const QString& name);

    QString history_;
};

}  // namespace Tarox
