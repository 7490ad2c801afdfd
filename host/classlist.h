#pragma once
// The classes a module has registered, as the classes root lists them.

#include <optional>
#include <string>
#include <vector>

#include "platform/automation/guid.h"

struct RegisteredClass {
    CLSID clsid;
    std::string progId;
    std::string typeName;
    bool isControl = false;
    std::optional<GUID> typeLib;  // the type library describing the class
};

// Every class whose in-process server is the module at modulePath, sorted by program id.
std::vector<RegisteredClass> classesOfModule(const std::string& modulePath);

// The interface of that name in the type library, as the classes root lists
// it; none when no such interface is registered.
std::optional<IID> registeredInterface(const GUID& typeLib, const std::string& name);
