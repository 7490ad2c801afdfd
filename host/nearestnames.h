#pragma once
// Suggestions for a misspelt name.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The edit distance (insertions, deletions, substitutions) between two
// names, ignoring letter case.
std::size_t nameDistance(std::string_view a, std::string_view b);

// Up to `count` of `candidates`, nearest to `name` first; candidates at the
// same distance keep their order.
std::vector<std::string> nearestNames(std::string_view name, const std::vector<std::string>& candidates,
                                      std::size_t count);
