#pragma once
// Registry entries of classes and type libraries under the classes root:
// "CLSID\{clsid}" with its server, program id, type library and, for
// controls, the control marks; "<ProgID>\CLSID"; "TypeLib\{libid}\<version>";
// "Interface\{iid}".

#include <string>
#include <vector>

#include "classfactory.h"

// Version "1.12" as the registry writes it: hexadecimal "1.c".
std::string registryVersion(const std::string& version);

bool registerClass(const ClassDescription& description, const std::string& modulePath);
// Removes the class's keys; keys that are already gone count as removed.
bool unregisterClass(const ClassDescription& description);

struct TypeLibInterface {
    IID iid;
    std::string name;
};

struct TypeLibDescription {
    GUID libid;
    std::string name;
    std::string helpString;
    std::string version;  // "major.minor"
    std::vector<TypeLibInterface> interfaces;
};

bool registerTypeLib(const TypeLibDescription& lib, const std::string& modulePath);
// Fails when the library is not registered in that version and locale 0.
bool unregisterTypeLib(const TypeLibDescription& lib);
