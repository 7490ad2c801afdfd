#pragma once
// The public widgets on the demo plant, as an application uses them: made
// from the module in the build's binary folder, in a fresh registry folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "support/demoplant.h"
#include "support/freshregistry.h"
#include "support/qtapplication.h"

class WidgetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ensureQtApplication<QApplication>();
        demoPlantDatabase();
    }

    FreshRegistry registry;
    QTemporaryDir dir;
};
