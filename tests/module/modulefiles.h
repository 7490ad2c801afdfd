#pragma once
// Files the module tests work with: the built module, its satellites, and a
// fresh registry folder per test.

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/freshregistry.h"

namespace fs = std::filesystem;

inline const fs::path kModule = TAROX_MODULE_PATH;
inline const fs::path kAltSatellite = TAROX_ALT_SATELLITE;

inline std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeFile(const fs::path& p, const std::string& text)
{
    std::ofstream(p, std::ios::binary) << text;
}
