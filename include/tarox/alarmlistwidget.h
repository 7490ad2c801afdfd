#pragma once
// The alarm list control as a Qt widget: the alarm events of one alarm group
// of a process database, newest first, kept up to date while it runs.
//
//     Tarox::AlarmListWidget alarms;
//     alarms.setDatabase("plant.db");
//     QObject::connect(&alarms, &Tarox::AlarmListWidget::newAlarm, [](const Tarox::Alarm& a) { ... });

#include <QDateTime>

#include "tarox/controlwidget.h"

namespace Tarox {

// An alarm event as the control announces it.
struct Alarm {
    QString id;  // newer events compare greater
    QDateTime time;
    int datapointId = 0;
    QString datapointName;
    int alarmValue = 0;  // positive: an upper limit violated, negative: a lower one
};

class TAROX_WIDGETS_EXPORT AlarmListWidget : public ControlWidget {
    Q_OBJECT
    Q_PROPERTY(QString AlarmGroup READ alarmGroup WRITE setAlarmGroup NOTIFY alarmGroupChanged)
    // Which states are listed: the control's filter code.
    Q_PROPERTY(int AlarmStateFilter READ alarmStateFilter WRITE setAlarmStateFilter NOTIFY alarmStateFilterChanged)
    // How far back the list reaches, in days.
    Q_PROPERTY(double MaximumAge READ maximumAge WRITE setMaximumAge NOTIFY maximumAgeChanged)
    Q_PROPERTY(QString TimeFormat READ timeFormat WRITE setTimeFormat NOTIFY timeFormatChanged)
    Q_PROPERTY(QString UserFilter READ userFilter WRITE setUserFilter NOTIFY userFilterChanged)
    Q_PROPERTY(bool FilterRowVisible READ filterRowVisible WRITE setFilterRowVisible NOTIFY filterRowVisibleChanged)
    Q_PROPERTY(int SortColumn READ sortColumn WRITE setSortColumn NOTIFY sortColumnChanged)
    Q_PROPERTY(bool SortAscending READ sortAscending WRITE setSortAscending NOTIFY sortAscendingChanged)
    Q_PROPERTY(bool ToolBarVisible READ toolBarVisible WRITE setToolBarVisible NOTIFY toolBarVisibleChanged)
    // The state of the running list, not part of a form.
    Q_PROPERTY(bool AnyAlarmPending READ anyAlarmPending NOTIFY anyAlarmPendingChanged DESIGNABLE false STORED false)
    Q_PROPERTY(QString SelectedAlarmEventID READ selectedAlarmEventId DESIGNABLE false STORED false)

public:
    explicit AlarmListWidget(QWidget* parent = nullptr);
    // With the control module at modulePath instead of the installed one.
    AlarmListWidget(const QString& modulePath, QWidget* parent);
    ~AlarmListWidget() override;

    QString alarmGroup() const;
    void setAlarmGroup(const QString& group);
    int alarmStateFilter() const;
    void setAlarmStateFilter(int filter);
    double maximumAge() const;
    void setMaximumAge(double days);
    QString timeFormat() const;
    void setTimeFormat(const QString& format);
    QString userFilter() const;
    void setUserFilter(const QString& filter);
    bool filterRowVisible() const;
    void setFilterRowVisible(bool visible);
    int sortColumn() const;
    void setSortColumn(int column);
    bool sortAscending() const;
    void setSortAscending(bool ascending);
    bool toolBarVisible() const;
    void setToolBarVisible(bool visible);
    bool anyAlarmPending() const;
    QString selectedAlarmEventId() const;

    // Per event type, 0 to 3.
    QColor textColor(int type) const;
    void setTextColor(int type, const QColor& color);
    QString eventFormat(int type) const;
    void setEventFormat(int type, const QString& format);
    QString textFormat(int type) const;
    void setTextFormat(int type, const QString& format);
    int symbol(int type) const;
    void setSymbol(int type, int symbol);

    void refresh();
    bool print();
    bool saveAs(const QString& file);
    // The details dialog of the selected event, where the user acknowledges it.
    bool showDetails();

signals:
    void alarmGroupChanged(const QString& group);
    void alarmStateFilterChanged(int filter);
    void maximumAgeChanged(double days);
    void timeFormatChanged(const QString& format);
    void userFilterChanged(const QString& filter);
    void filterRowVisibleChanged(bool visible);
    void sortColumnChanged(int column);
    void sortAscendingChanged(bool ascending);
    void toolBarVisibleChanged(bool visible);
    void anyAlarmPendingChanged(bool pending);
    void clicked();
    void doubleClicked();
    void newAlarm(const Tarox::Alarm& alarm);

private:
    void attachDatabase() override;
};

}  // namespace Tarox

Q_DECLARE_METATYPE(Tarox::Alarm)
