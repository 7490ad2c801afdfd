#pragma once

#include "platform/registry/regtypes.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The keys and values of one root in memory. Key and value names compare
// without regard to case and keep the case they were created with.

struct RegValue {
    std::string name; // as created; "" is the key's default value
    RegType type = REG_NONE;
    std::vector<uint8_t> data;
};

struct RegNode {
    std::string path;                       // backslash-separated below the root, as created; "" for the root
    std::map<std::string, RegValue> values; // by folded name
};

// Orders key paths component by component (the separator sorts before every
// other character), so a key's subtree follows it without a gap and the file
// lists every key right before its subkeys.
struct KeyPathLess {
    bool operator()(std::string_view a, std::string_view b) const;
};

// Every key of a root, by folded path; the root itself is the entry "".
using RegTree = std::map<std::string, RegNode, KeyPathLess>;

RegTree emptyTree();

// The case-insensitive form of a key path or value name.
std::string foldName(std::string_view name);

// A key path is empty (the root) or names separated by single backslashes; each
// name is 1 to 255 characters of valid UTF-8 without line breaks.
bool isValidKeyPath(std::string_view path);
// A value name is valid UTF-8 without line breaks, at most 16383 characters.
bool isValidValueName(std::string_view name);

std::string joinKeyPath(std::string_view parent, std::string_view child);

const RegNode* findKey(const RegTree& tree, std::string_view path);
RegNode* findKey(RegTree& tree, std::string_view path);
// Finds or creates the key and every missing level above it; `path` must be valid.
RegNode& createKey(RegTree& tree, std::string_view path);
// Removes the key with all its subkeys; false when there is no such key.
bool eraseKeyTree(RegTree& tree, std::string_view path);

// Names of the direct subkeys, in case-insensitive order.
std::vector<std::string> subKeyNames(const RegTree& tree, const RegNode& key);
