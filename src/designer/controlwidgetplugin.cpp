/*
 * Implements Designer's custom widget interface for one control, taken from a
 * ControlWidgetDescription. The widget box entries come straight from the description's fields,
 * domXml builds the form text a dropped widget starts from, and createWidget calls the
 * description's make function. initialize stores the form editor and registers the properties task
 * menu factory for the class. Once a live editor is stored, widgets are made out of user mode.
 */
#include "controlwidgetplugin.h"

#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QExtensionManager>

#include <QIcon>

#include "propertiestaskmenu.h"
#include "tarox/controlwidget.h"

ControlWidgetPlugin::ControlWidgetPlugin(ControlWidgetDescription description, QObject* parent)
    : QObject(parent), description_(std::move(description))
{
}

QString ControlWidgetPlugin::name() const { return description_.className; }

QString ControlWidgetPlugin::group() const { return QStringLiteral("Tarox"); }

QString ControlWidgetPlugin::toolTip() const { return description_.toolTip; }

QString ControlWidgetPlugin::whatsThis() const { return description_.whatsThis; }

QString ControlWidgetPlugin::includeFile() const { return description_.header; }

QIcon ControlWidgetPlugin::icon() const { return QIcon(description_.icon); }

bool ControlWidgetPlugin::isContainer() const { return false; }

QString ControlWidgetPlugin::domXml() const
{
    QString specifications;
    // Each listed property becomes one specification marked notr, e.g. "format" gives
    // name="format" notr="true" type="singleline".
    for (const QString& property : description_.untranslated)
        specifications +=
            QStringLiteral(R"(<stringpropertyspecification name="%1" notr="true" type="singleline"/>)").arg(property);
    // %1 appears twice, and the multi-argument arg fills both with the class name.
    return QStringLiteral(R"(<ui language="c++">
 <widget class="%1" name="%2">
  <property name="geometry"><rect><x>0</x><y>0</y><width>%3</width><height>%4</height></rect></property>
 </widget>
 <customwidgets>
  <customwidget>
   <class>%1</class>
   <propertyspecifications>%5</propertyspecifications>
  </customwidget>
 </customwidgets>
</ui>)")
        .arg(description_.className, description_.objectName, QString::number(description_.defaultSize.width()),
             QString::number(description_.defaultSize.height()), specifications);
}

QWidget* ControlWidgetPlugin::createWidget(QWidget* parent)
{
    Tarox::ControlWidget* widget = description_.make(parent);
    // core_ is a QPointer, so after the form editor is destroyed it reads null and new widgets are
    // made in user mode again.
    widget->setUserMode(core_.isNull());
    return widget;
}

bool ControlWidgetPlugin::isInitialized() const { return !core_.isNull(); }

void ControlWidgetPlugin::initialize(QDesignerFormEditorInterface* core)
{
    // A null or already stored editor is ignored, so repeated calls with one editor register the
    // factory only once.
    if (!core || core_ == core) return;
    core_ = core;
    QExtensionManager* manager = core->extensionManager();
    if (manager)
        manager->registerExtensions(new PropertiesTaskMenuFactory(description_.className, manager),
                                    Q_TYPEID(QDesignerTaskMenuExtension));
}
