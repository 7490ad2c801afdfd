#pragma once
// `taroxhost run`: a main window hosting the history control.

#include <string>

#include "runoptions.h"

// Runs until the window is closed (or, with a screenshot file, until the
// window has painted and the file is written).
void runWindow(const std::string& modulePath, const RunOptions& options);
