/*
 * Offers Qt Designer the two embedded controls, the history chart and the alarm list, as one
 * plugin collection. The constructor fills widgets_ with one ControlWidgetPlugin each. Each plugin
 * is built from a description holding a class name, an include file, an icon resource, two
 * descriptive texts, a default size, a list of property names, and a factory that makes the
 * widget. customWidgets() hands that list to Designer.
 */
#include "taroxwidgetcollection.h"

#include "controlwidgetplugin.h"
#include "tarox/alarmlistwidget.h"
#include "tarox/historywidget.h"

// Both plugins get this collection as parent, so Qt's parent ownership deletes them with it; the
// list only holds the same pointers.
TaroxWidgetCollection::TaroxWidgetCollection(QObject* parent) : QObject(parent)
{
    // The icons are the controls' own toolbox bitmaps.
    widgets_.append(new ControlWidgetPlugin(
        {QStringLiteral("Tarox::HistoryWidget"), QStringLiteral("history"), QStringLiteral("tarox/historywidget.h"),
         QStringLiteral(":/tarox/designer/history.xpm"),
         QStringLiteral("Verlauf: Kurven der Datenpunkte eines Verlaufs"),
         QStringLiteral("Zeigt die Datenpunkte eines Verlaufs der Prozessdatenbank als Kurven in einem oder mehreren "
                        "Streifen, laufend (Online) oder für einen vergangenen Zeitraum, auch als Tabelle. "
                        "\"Eigenschaften...\" im Kontextmenü öffnet die Eigenschaftsseiten des Verlaufs."),
         QSize(480, 300),
         {QStringLiteral("Database"), QStringLiteral("History")},
         [](QWidget* parent) { return new Tarox::HistoryWidget(parent); }},
        this));
    // The alarm list names AlarmGroup, TimeFormat and UserFilter beside Database, and starts at
    // 480 by 200 instead of the history's 480 by 300.
    widgets_.append(new ControlWidgetPlugin(
        {QStringLiteral("Tarox::AlarmListWidget"), QStringLiteral("alarms"),
         QStringLiteral("tarox/alarmlistwidget.h"), QStringLiteral(":/tarox/designer/alarmlist.xpm"),
         QStringLiteral("Alarmliste: Alarme einer Alarmgruppe, neueste zuerst"),
         QStringLiteral("Listet die Alarmereignisse einer Alarmgruppe der Prozessdatenbank, neueste zuerst, und hält "
                        "die Liste aktuell; in der Detailansicht quittiert der Bediener. \"Eigenschaften...\" im "
                        "Kontextmenü öffnet die Eigenschaftsseiten der Liste."),
         QSize(480, 200),
         {QStringLiteral("Database"), QStringLiteral("AlarmGroup"), QStringLiteral("TimeFormat"),
          QStringLiteral("UserFilter")},
         [](QWidget* parent) { return new Tarox::AlarmListWidget(parent); }},
        this));
}

// Returns the list built once in the constructor, so every call gives the same plugin objects.
QList<QDesignerCustomWidgetInterface*> TaroxWidgetCollection::customWidgets() const { return widgets_; }
