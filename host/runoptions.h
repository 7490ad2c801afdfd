#pragma once
// The options of `taroxhost run`.

#include <QString>
#include <QStringList>

#include <string>

struct RunOptions {
    std::string database;  // process database file, simulated live while the window is open
    std::string history;   // the history shown (default: the database's first)
    QString props;         // the control's property file, loaded before and saved after
    QString screenshot;    // a PNG of the window once it has painted; then the host ends
    bool design = false;   // start in design mode
};

// Reads the arguments after "run". Raises UsageError for a missing, unknown or malformed option.
RunOptions parseRunOptions(const QStringList& args);
