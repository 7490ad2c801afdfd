#pragma once
// Runs a check of resources once with the German set built into the module and
// once with the English satellite, each made the current resource handle in
// turn; the German set is current again afterwards.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/resources/resourcehandle.h"
#include "platform/resources/resourcemodule.h"
#include "support/guiapplication.h"

inline void forBothLanguages(const char* englishSatellite, const std::function<void()>& check)
{
    ensureApplication();
    std::string error;
    const auto english = tarox::ResourceModule::loadSatellite(englishSatellite, &error);
    ASSERT_TRUE(english) << error;
    for (tarox::ResourceModule* resources : {tarox::currentResourceHandle(), english.get()}) {
        SCOPED_TRACE(resources->name());
        tarox::setResourceHandle(resources);
        check();
    }
    ensureApplication();
}

// Runs a check with the English satellite as the current resource handle; the German set is current again afterwards.
inline void inEnglish(const char* englishSatellite, const std::function<void()>& check)
{
    std::string error;
    const auto english = tarox::ResourceModule::loadSatellite(englishSatellite, &error);
    ASSERT_TRUE(english) << error;
    tarox::ResourceModule* german = tarox::currentResourceHandle();
    tarox::setResourceHandle(english.get());
    check();
    tarox::setResourceHandle(german);
}
