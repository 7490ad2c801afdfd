/*
 * Base fixture for registry tests. SetUp points the registry store at its own temporary folder,
 * and TearDown points it at an empty path again, so no test sees another's files. Helpers give the
 * path of each root's .reg file and read or write files as raw bytes.
 */
#pragma once

#include "platform/registry/regfile.h"
#include "platform/registry/regstore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Points the registry at a fresh temporary folder for each test.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        registry::setFolder(folder());
    }
    void TearDown() override { registry::setFolder({}); }

    std::filesystem::path folder() const { return m_dir.path().toStdString(); }
    // The file of a root is its rootName followed by .reg, inside the test's folder.
    std::filesystem::path fileOf(RegRoot root) const { return folder() / (std::string(rootName(root)) + ".reg"); }

    static std::string readFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void writeFile(const std::filesystem::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

private:
    QTemporaryDir m_dir;
};
