#pragma once
// The options of `taroxhost render`.

#include <optional>

#include <QSize>
#include <QString>
#include <QStringList>

#include "controloptions.h"
#include "platform/automation/types.h"

struct RenderOptions {
    enum class Control { History, AlarmList };
    Control kind = Control::History;  // --control history | alarmlist
    QString out;                  // .png or .pdf
    QSize size{1600, 900};        // target rectangle in device pixels
    int dpi = 96;                 // pixels per inch of the image, resolution of the PDF
    ControlOptions control;       // database, history, property file, --set values
    std::optional<DATE> end;      // end of a historic window (local time)
    std::optional<double> range;  // window length in days
    std::optional<bool> online;   // the control's Online property
};

// Reads the arguments after "render". Raises UsageError for a missing,
// unknown or malformed option or for options that exclude each other.
RenderOptions parseRenderOptions(const QStringList& args);
