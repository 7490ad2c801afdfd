#pragma once
// The task menu entry "Eigenschaften..." of a control widget in a Designer
// form: it opens the control's own property frame, then records what
// changed in the form, so the .ui file keeps it and Designer can undo it.
// The same action is the widget's double-click action.

#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionFactory>

#include <QObject>

class QAction;

namespace Tarox {
class ControlWidget;
}

class PropertiesTaskMenu : public QObject, public QDesignerTaskMenuExtension {
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)

public:
    PropertiesTaskMenu(Tarox::ControlWidget* widget, QObject* parent);

    QAction* preferredEditAction() const override;
    QList<QAction*> taskActions() const override;

private:
    void editProperties();

    Tarox::ControlWidget* widget_;
    QAction* properties_;
};

// Makes the task menu for the widgets of one class.
class PropertiesTaskMenuFactory : public QExtensionFactory {
    Q_OBJECT

public:
    PropertiesTaskMenuFactory(QString className, QExtensionManager* parent);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;

private:
    QString className_;
};
