#pragma once
// The usage text of taroxhost and the answer to bad arguments.

#include <string>

// Prints the usage text on standard output (for --help); returns 0.
int printUsage();
// Prints "taroxhost: <problem>" and where the usage is on standard error;
// returns the exit code for bad arguments, 2.
int usageError(const std::string& problem);
