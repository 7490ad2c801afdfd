#pragma once
// The Designer plugin and forms of the control widgets on the demo plant.
// The form tests/designer/plantform.ui names the database "plant.db"; it is
// loaded in the demo plant's folder, as an application loads a form naming a
// database beside it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUiLoader>

#include <memory>

#include "support/demoplant.h"
#include "support/freshregistry.h"
#include "support/qtapplication.h"
#include "tarox/alarmlistwidget.h"
#include "tarox/historywidget.h"

class DesignerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ensureQtApplication<QApplication>();
        demoPlantDatabase();
    }

    // The folder the plugin library lies in, as QUiLoader and Designer look for plugins.
    static QString pluginFolder() { return QFileInfo(QStringLiteral(TAROX_DESIGNER_PLUGIN)).absolutePath(); }

    static QByteArray plantForm()
    {
        QFile form(QStringLiteral(TAROX_PLANT_FORM));
        EXPECT_TRUE(form.open(QIODevice::ReadOnly)) << form.errorString().toStdString();
        return form.readAll();
    }

    // The current folder is the demo plant's while it lives.
    class InPlantFolder {
    public:
        InPlantFolder() { QDir::setCurrent(QFileInfo(demoPlantDatabase()).absolutePath()); }
        ~InPlantFolder() { QDir::setCurrent(previous_); }

    private:
        const QString previous_ = QDir::currentPath();
    };

    // A form's text loaded as an application loads it, with the plugin found in the build tree.
    static std::unique_ptr<QWidget> loadForm(const QByteArray& ui)
    {
        QUiLoader loader;
        loader.addPluginPath(pluginFolder());
        QByteArray text = ui;
        QBuffer buffer(&text);
        const InPlantFolder folder;
        std::unique_ptr<QWidget> form(loader.load(&buffer));
        EXPECT_TRUE(form) << loader.errorString().toStdString();
        return form;
    }

    FreshRegistry registry;
};
