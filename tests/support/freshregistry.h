#pragma once
// A new empty registry folder for one test: set for this process and, through
// the environment, for a module the test loads.

#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/registry/regstore.h"

class FreshRegistry {
public:
    FreshRegistry()
    {
        setenv("TAROX_REGISTRY_DIR", dir.path().toStdString().c_str(), 1);
        registry::setFolder(path());
    }
    ~FreshRegistry()
    {
        registry::setFolder({});
        unsetenv("TAROX_REGISTRY_DIR");
    }
    std::filesystem::path path() const { return dir.path().toStdString(); }
    std::filesystem::path file(const char* root) const { return path() / (std::string(root) + ".reg"); }

private:
    QTemporaryDir dir;
};
