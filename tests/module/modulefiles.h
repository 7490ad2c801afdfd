#pragma once
// Files the module tests work with: the built module, its satellites, and a
// fresh registry folder per test.

#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/registry/regstore.h"

namespace fs = std::filesystem;

inline const fs::path kModule = TAROX_MODULE_PATH;
inline const fs::path kAltSatellite = TAROX_ALT_SATELLITE;

// Points both this process's registry and the environment (read by a loaded
// module) at a new empty folder.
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
    fs::path path() const { return dir.path().toStdString(); }
    fs::path file(const char* root) const { return path() / (std::string(root) + ".reg"); }

private:
    QTemporaryDir dir;
};

inline std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeFile(const fs::path& p, const std::string& text)
{
    std::ofstream(p, std::ios::binary) << text;
}
