#pragma once
// What widgets and texts need in a test or benchmark program: one GUI
// application object, and the German resources as the module's current
// resource set.

#include <QApplication>

#include "platform/resources/resourcedata.h"
#include "platform/resources/resourcehandle.h"
#include "platform/resources/resourcemodule.h"
#include "support/qtapplication.h"

inline void ensureApplication()
{
    ensureQtApplication<QApplication>();
    static const auto german = [] {
        std::size_t size = 0;
        return tarox::ResourceModule::fromData(TaroxResourceData(&size), "de");
    }();
    tarox::setResourceHandle(german.get());
}
