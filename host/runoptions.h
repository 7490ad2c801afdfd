#pragma once
// The options of `taroxhost run`.

#include <QString>
#include <QStringList>

#include "controloptions.h"

struct RunOptions {
    // The database is simulated live while the window is open; without
    // --history the window shows the demo plant's first history.
    ControlOptions control;
    QString alarmProps;    // the alarm list's property file, loaded before and saved after
    QString screenshot;    // a PNG of the window once it has painted; then the host ends
    bool design = false;   // start in design mode
};

// Reads the arguments after "run". Raises UsageError for a missing, unknown or malformed option.
RunOptions parseRunOptions(const QStringList& args);
