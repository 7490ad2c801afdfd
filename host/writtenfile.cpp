/*
 * Prints "wrote FILE (WHAT)", flushed at once; the size form gives "1600x900".
 */
#include "writtenfile.h"

#include <cstdio>

void reportWritten(const QString& file, const std::string& what)
{
    std::printf("wrote %s (%s)\n", file.toLocal8Bit().constData(), what.c_str());
    std::fflush(stdout);
}

void reportWritten(const QString& file, QSize size)
{
    reportWritten(file, std::to_string(size.width()) + "x" + std::to_string(size.height()));
}
