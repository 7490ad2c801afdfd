#pragma once
// The options `taroxhost render` and `taroxhost run` share: the process
// database and history the control shows, its property file and the
// property values put on it.

#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "propertyassignment.h"

struct ControlOptions {
    std::string database;  // process database file, with
    std::string history;   // the name of one of its histories
    QString props;         // the control's property file, loaded before and saved after
    std::vector<PropertyAssignment> assignments;  // --set, in the order given
};

// The value of the option at args[i], moving i to it; raises UsageError when
// the option is the last argument.
const QString& optionValue(const QStringList& args, qsizetype& i);

// When args[i] is one of the shared options, reads it and its value into
// `options` (moving i past the value) and returns true.
bool takeControlOption(const QStringList& args, qsizetype& i, ControlOptions& options);

// Whether two names reach one file: by where they lead when both exist (links
// included), else by their absolute paths.
bool isSameFile(const QString& a, const QString& b);
