#pragma once
// The framework's save-file dialog. File types come in the platform's filter
// form, "description|pattern|description|pattern|...|".

#include <QStringList>

#include <optional>
#include <string>

class QWidget;

// The dialog's name filters for a filter in the platform's form: each
// description with its pattern in parentheses, unless the description ends
// in it already ("Textdateien (*.txt)").
QStringList nameFilters(const std::string& filter);

// Asks for a file to save to, owned by `owner`: no file name to start with,
// `defaultExtension` added to a name typed without one, a question before an
// existing file is overwritten, and only a folder that exists. The chosen
// path in the narrow code page, or none when the user cancels.
std::optional<std::string> saveFileDialog(QWidget* owner, const std::string& filter,
                                          const std::string& defaultExtension);
