#pragma once
// Tells the user on standard output which file a command wrote.

#include <string>

#include <QSize>
#include <QString>

// "wrote FILE (WHAT)".
void reportWritten(const QString& file, const std::string& what);
// "wrote FILE (WIDTHxHEIGHT)" for an image or page of that size in pixels.
void reportWritten(const QString& file, QSize size);
