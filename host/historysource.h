#pragma once
// The data a host gives the history control: a history object of a process
// database file, taken from the reference database library.

#include <string>

#include "platform/automation/comptr.h"

// The history object named `historyName` in the database file; it keeps the
// database open while it lives. Raises HostError when the file is no process
// database or has no such history.
ComPtr<IDispatch> openHistory(const std::string& databasePath, const std::string& historyName);
