#pragma once

#include "platform/registry/regtree.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The text format of the store files, the one the platform's registry editor
// exports: a header line, one "[ROOT\path]" section per key, then its values as
//   @=...             the default value
//   "name"="text"     a string (REG_SZ) with \\ and \" escaped
//   "name"=dword:0000000a
//   "name"=hex:01,02  binary; hex(n): for every other type and for string data
//                     that is not one clean string; long lines go on after ",\"
// Files are UTF-8.

std::string_view rootName(RegRoot root);                      // "HKEY_CURRENT_USER"
std::optional<RegRoot> rootFromName(std::string_view name);   // without regard to case

struct RegFileError {
    size_t line = 0; // 1-based line of the entry at fault
    std::string reason;
};

// Reads the text of the file of `root`. On success fills `tree`; on failure
// leaves it alone and says where and why.
bool parseRegFile(std::string_view text, RegRoot root, RegTree* tree, RegFileError* error);

// The file text of `root`: keys in path order, values in name order, so the
// same content always gives the same bytes.
std::string writeRegFile(RegRoot root, const RegTree& tree);
