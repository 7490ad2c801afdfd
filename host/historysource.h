#pragma once
// The data a host gives its controls: a history object of a process database
// file for the history control, the database object itself for the alarm
// list, both taken from the reference database library.

#include <functional>
#include <string>

#include "platform/automation/comptr.h"
#include "platform/automation/dispatchdriver.h"
#include "procdb/database.h"

// The database object of a file; raises HostError when it cannot be opened
// or is no process database.
ComPtr<procdb::Database> openDatabase(const std::string& databasePath,
                                      procdb::Access access = procdb::Access::ReadOnly);

// The database object of a file the controls show: opened for writing, as the
// alarm list acknowledges alarms in it and a simulator may write to it; a
// file that cannot be written is opened read-only, and `note` is told why.
// Raises HostError when it cannot be opened at all.
ComPtr<procdb::Database> openShownDatabase(const std::string& databasePath,
                                           const std::function<void(const std::string&)>& note);

// Assigns the history object named `historyName` in the database file to
// the control's History property (it keeps the database open while it
// lives). Raises HostError, naming the history, when the file is no process
// database, has no such history or the control refuses it.
void assignHistory(const DispatchDriver& control, const std::string& databasePath, const std::string& historyName);
// The same for a database opened already (from databasePath, which errors name).
void assignHistory(const DispatchDriver& control, const ComPtr<procdb::Database>& database,
                   const std::string& databasePath, const std::string& historyName);

// Gives every datapoint of the history control that has no colour (colour 0)
// the next colour of the controls' default colour sequence, in datapoint
// order, as the control colours the datapoints of a database record itself:
// a history names no colours, so its curves would all be black. Colours set
// already, or loaded from a property file, stay.
void colourUncolouredDatapoints(const DispatchDriver& control);

// Assigns the database object of the file to the control's Database property;
// raises HostError when the file is no process database or the control refuses it.
void assignDatabase(const DispatchDriver& control, const std::string& databasePath);
// Assigns a database object opened already (from databasePath, which errors name).
void assignDatabase(const DispatchDriver& control, const ComPtr<procdb::Database>& database,
                    const std::string& databasePath);
