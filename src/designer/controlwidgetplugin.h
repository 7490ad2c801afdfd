#pragma once
// One control widget as Qt Designer offers it: its entry in the widget box
// (group "Tarox", icon, tips), the form text a dropped widget starts from,
// and the widget itself. Inside Designer (once initialize() was given the
// form editor) widgets are made in design mode, where the controls show their
// design-time samples and open no database; a form loader that never
// initializes the plugin (QUiLoader) gets running widgets.

#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>

#include <functional>

namespace Tarox {
class ControlWidget;
}

struct ControlWidgetDescription {
    QString className;   // as a form names it, e.g. "Tarox::HistoryWidget"
    QString objectName;  // the name a dropped widget is given
    QString header;      // as an application includes it
    QString icon;        // a resource path
    QString toolTip;
    QString whatsThis;
    QSize defaultSize;
    // The string properties that hold names or formats rather than text for
    // translators: Designer writes what is typed into them untranslatable.
    QStringList untranslated;
    std::function<Tarox::ControlWidget*(QWidget* parent)> make;
};

class ControlWidgetPlugin : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    ControlWidgetPlugin(ControlWidgetDescription description, QObject* parent);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override;
    QString domXml() const override;
    QWidget* createWidget(QWidget* parent) override;
    bool isInitialized() const override;
    // Registers the task menu "Eigenschaften..." of the widget with the form editor.
    void initialize(QDesignerFormEditorInterface* core) override;

private:
    ControlWidgetDescription description_;
    // Set while a form editor runs the plugin.
    QPointer<QDesignerFormEditorInterface> core_;
};
