#pragma once
// Qt Designer's form editor as the designer application sets it up (form
// editor core, its plugins, widget box, property editor, object inspector,
// action editor, integration), without the application's main window. Its
// plugins come from the library paths' designer/ folders, so the plugin in
// the build tree is loaded and initialized as Designer does it.

#include <QtDesigner/QDesignerActionEditorInterface>
#include <QtDesigner/QDesignerComponents>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerFormWindowManagerInterface>
#include <QtDesigner/QDesignerIntegration>
#include <QtDesigner/QDesignerObjectInspectorInterface>
#include <QtDesigner/QDesignerPropertyEditorInterface>
#include <QtDesigner/QDesignerWidgetBoxInterface>
#include <QtDesigner/QExtensionManager>

#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

#include <memory>

class FormEditor {
public:
    explicit FormEditor(const QString& pluginFolder)
    {
        // Designer looks in the designer/ folder of each library path.
        QCoreApplication::addLibraryPath(QFileInfo(pluginFolder).absolutePath());
        QDesignerComponents::initializeResources();
        core_.reset(QDesignerComponents::createFormEditor(nullptr));
        QDesignerComponents::initializePlugins(core_.get());
        core_->setTopLevel(&panels_);
        core_->setWidgetBox(QDesignerComponents::createWidgetBox(core_.get(), &panels_));
        core_->setPropertyEditor(QDesignerComponents::createPropertyEditor(core_.get(), &panels_));
        core_->setObjectInspector(QDesignerComponents::createObjectInspector(core_.get(), &panels_));
        core_->setActionEditor(QDesignerComponents::createActionEditor(core_.get(), &panels_));
        core_->setIntegration(new QDesignerIntegration(core_.get(), core_.get()));
    }

    QDesignerFormEditorInterface* core() const { return core_.get(); }

    // A form window holding the form's text, as Designer opens a .ui file.
    // It is not shown: the offscreen platform has no window manager that
    // Designer's window activation could rely on.
    QDesignerFormWindowInterface* open(const QByteArray& ui)
    {
        QDesignerFormWindowInterface* form = core_->formWindowManager()->createFormWindow(&panels_, Qt::Widget);
        form->setContents(QString::fromUtf8(ui));
        return form;
    }

private:
    std::unique_ptr<QDesignerFormEditorInterface> core_;
    // Parent of the panels and form windows, which go before the core.
    QWidget panels_;
};
