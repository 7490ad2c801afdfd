#pragma once
// A blob property: a 32-bit little-endian number of the bytes that follow, then
// archive data. It is made in a memory file (QBuffer) and read from one.

#include <QByteArray>

#include <functional>

#include "platform/framework/archive.h"

// Writes the archive data with write and puts their size in front.
QByteArray makeBlob(const std::function<void(Archive&)>& write);
// Reads the archive data after the leading number with read. The number itself
// is not checked and bytes after what read takes are ignored; data that end
// before read is done raise ArchiveException.
void readBlob(const QByteArray& blob, const std::function<void(Archive&)>& read);
