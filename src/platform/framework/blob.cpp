/*
 * Makes and reads blob properties by running an Archive over a QBuffer. makeBlob reserves four
 * zero bytes, lets write append the archive data after them, then fills in the size. readBlob
 * skips those four bytes and hands the rest to read.
 */
#include "blob.h"

#include <QBuffer>

namespace {
constexpr qint64 kSizeField = 4;
}

QByteArray makeBlob(const std::function<void(Archive&)>& write)
{
    QByteArray bytes(kSizeField, '\0');
    QBuffer file(&bytes);
    file.open(QIODevice::ReadWrite);
    file.seek(kSizeField);
    Archive ar(file, Archive::store);
    write(ar);
    // The size is patched in only after write has run, once the length is known. For example, 10
    // bytes of archive data give a 14-byte blob with 10 at its front.
    qToLittleEndian(static_cast<std::uint32_t>(bytes.size() - kSizeField), bytes.data());
    return bytes;
}

void readBlob(const QByteArray& blob, const std::function<void(Archive&)>& read)
{
    if (blob.size() < kSizeField)
        throw ArchiveException(ArchiveException::endOfFile, "blob shorter than its size field");
    QByteArray data = blob.mid(kSizeField);
    QBuffer file(&data);
    file.open(QIODevice::ReadOnly);
    Archive ar(file, Archive::load);
    read(ar);
}
