#include "propertiestaskmenu.h"

#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QtDesigner/QExtensionManager>

#include <QAction>
#include <QMessageBox>
#include <QMetaProperty>

#include <utility>
#include <vector>

#include "tarox/controlwidget.h"

namespace {

// What a form keeps of a control widget: the values of the widget's own Qt
// properties that Designer writes to the .ui file, the full `settings` first.
using FormState = std::vector<std::pair<QByteArray, QVariant>>;

FormState formStateOf(const Tarox::ControlWidget& widget)
{
    FormState state;
    const QMetaObject* meta = widget.metaObject();
    for (int i = Tarox::ControlWidget::staticMetaObject.propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isWritable() && property.isDesignable() && property.isStored())
            state.emplace_back(property.name(), property.read(&widget));
    }
    return state;
}

void applyFormState(Tarox::ControlWidget& widget, const FormState& state)
{
    for (const auto& [name, value] : state) static_cast<QObject&>(widget).setProperty(name, value);
}

}  // namespace

PropertiesTaskMenu::PropertiesTaskMenu(Tarox::ControlWidget* widget, QObject* parent)
    : QObject(parent), widget_(widget), properties_(new QAction(QStringLiteral("Eigenschaften..."), this))
{
    connect(properties_, &QAction::triggered, this, &PropertiesTaskMenu::editProperties);
}

QAction* PropertiesTaskMenu::preferredEditAction() const { return properties_; }

QList<QAction*> PropertiesTaskMenu::taskActions() const { return {properties_}; }

void PropertiesTaskMenu::editProperties()
{
    const FormState before = formStateOf(*widget_);
    if (!widget_->showPropertyPages()) {
        QMessageBox::warning(widget_->window(), properties_->text(), widget_->lastError().message());
        return;
    }
    const FormState after = formStateOf(*widget_);
    QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(widget_);
    if (!form || after == before) return;
    // Designer's own value of each changed property, read while the widget
    // holds it: for text it keeps whether the form has the text translated.
    const auto* sheet = qt_extension<QDesignerPropertySheetExtension*>(form->core()->extensionManager(), widget_);
    std::vector<std::pair<QString, QVariant>> changes;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const QString name = QString::fromLatin1(after[i].first);
        if (after[i].second != before[i].second)
            changes.emplace_back(name, sheet ? sheet->property(sheet->indexOf(name)) : after[i].second);
    }
    // The widget goes back to where it was and the form's cursor makes the
    // change again, so the form is marked modified, each changed property is
    // written to the .ui file, and one undo step takes the change back.
    applyFormState(*widget_, before);
    form->beginCommand(properties_->text());
    for (const auto& [name, value] : changes) form->cursor()->setWidgetProperty(widget_, name, value);
    form->endCommand();
}

PropertiesTaskMenuFactory::PropertiesTaskMenuFactory(QString className, QExtensionManager* parent)
    : QExtensionFactory(parent), className_(std::move(className))
{
}

QObject* PropertiesTaskMenuFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    auto* widget = qobject_cast<Tarox::ControlWidget*>(object);
    if (!widget || iid != QLatin1String(Q_TYPEID(QDesignerTaskMenuExtension)) ||
        !object->inherits(className_.toLatin1().constData()))
        return nullptr;
    return new PropertiesTaskMenu(widget, parent);
}
