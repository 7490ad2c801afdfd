#pragma once
// The usage text of taroxhost.

#include <string>

// Prints `problem` (when given) and the usage text to stderr; returns the
// exit code for bad arguments, 2.
int usage(const std::string& problem = {});
