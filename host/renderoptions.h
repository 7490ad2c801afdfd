#pragma once
// The options of `taroxhost render`.

#include <optional>
#include <string>
#include <vector>

#include <QSize>
#include <QString>
#include <QStringList>

#include "platform/automation/types.h"
#include "propertyassignment.h"

struct RenderOptions {
    QString out;                  // .png or .pdf
    QSize size{1600, 900};        // target rectangle in device pixels
    int dpi = 96;                 // pixels per inch of the image, resolution of the PDF
    std::string database;         // process database file, with
    std::string history;          // the name of one of its histories
    std::optional<DATE> end;      // end of a historic window (local time)
    std::optional<double> range;  // window length in days
    std::optional<bool> online;   // the control's Online property
    std::vector<PropertyAssignment> assignments;
    QString props;                // the control's property file
};

// Reads the arguments after "render". Raises UsageError for a missing,
// unknown or malformed option or for options that exclude each other.
RenderOptions parseRenderOptions(const QStringList& args);
