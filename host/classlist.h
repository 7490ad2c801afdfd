#pragma once
// The classes a module has registered, as the classes root lists them.

#include <string>
#include <vector>

#include "platform/automation/guid.h"

struct RegisteredClass {
    CLSID clsid;
    std::string progId;
    std::string typeName;
    bool isControl = false;
};

// Every class whose in-process server is the module at modulePath, sorted by program id.
std::vector<RegisteredClass> classesOfModule(const std::string& modulePath);
