#pragma once
// The Qt Designer plugin: the history control and the alarm list as widgets
// of the widget box group "Tarox".

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

#include <QObject>

class TaroxWidgetCollection : public QObject, public QDesignerCustomWidgetCollectionInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QDesignerCustomWidgetCollectionInterface_iid)
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

public:
    explicit TaroxWidgetCollection(QObject* parent = nullptr);

    QList<QDesignerCustomWidgetInterface*> customWidgets() const override;

private:
    QList<QDesignerCustomWidgetInterface*> widgets_;
};
