/*
 * Reads and writes a binary archive on a device: raw bytes, counts and strings with growing length
 * prefixes, and objects tagged by class. Writing numbers classes and objects in one sequence. A
 * new class takes an index and is written with its schema and name; each object then takes the
 * next index. Later objects of a known class refer back to that class's index. Reading mirrors
 * this in loaded_: one entry per class and one empty entry per object, so the indices stay in
 * step. Any short read throws endOfFile.
 */
#include "archive.h"

#include <algorithm>

#include "platform/automation/bstr.h"

namespace {

constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000;
constexpr std::uint16_t kWideMarker = 0xFFFE;
// Reads of unknown length are taken in pieces of this size.
constexpr std::uint64_t kReadPiece = 64 * 1024;

[[noreturn]] void truncated() { throw ArchiveException(ArchiveException::endOfFile, "unexpected end of archive data"); }

}  // namespace

void Archive::writeBytes(const void* data, std::size_t size)
{
    if (device_.write(static_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        throw ArchiveException(ArchiveException::badValue, "cannot write archive data: " +
                                                              device_.errorString().toStdString());
}

void Archive::readBytes(void* data, std::size_t size)
{
    // A short read, or a failed read returning -1, means the data ended early.
    if (device_.read(static_cast<char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size)) truncated();
}

QByteArray Archive::readBytes(std::uint64_t size)
{
    QByteArray bytes;
    // Reading in pieces means a damaged, huge length allocates no more than the data actually
    // there plus one piece.
    while (static_cast<std::uint64_t>(bytes.size()) < size) {
        const auto piece = std::min(kReadPiece, size - static_cast<std::uint64_t>(bytes.size()));
        const QByteArray part = device_.read(static_cast<qint64>(piece));
        if (static_cast<std::uint64_t>(part.size()) != piece) truncated();
        bytes += part;
    }
    return bytes;
}

void Archive::writeCount(std::uint32_t count)
{
    // Below 0xFFFF a count takes two bytes; otherwise the word 0xFFFF is followed by the full
    // 32-bit count, e.g. 70000.
    if (count < 0xFFFF) {
        write(static_cast<std::uint16_t>(count));
    } else {
        write(std::uint16_t{0xFFFF});
        write(count);
    }
}

std::uint32_t Archive::readCount()
{
    const auto count = read<std::uint16_t>();
    return count < 0xFFFF ? count : read<std::uint32_t>();
}

void Archive::writeString(std::string_view text)
{
    const auto length = text.size();
    if (length > 0xFFFFFFFFu)
        throw ArchiveException(ArchiveException::badValue, "string too long for an archive");
    // Lengths below 0xFF take one byte. Below 0xFFFE they take 0xFF and a word. Longer ones take
    // 0xFF, 0xFFFF and a dword. A length of 0xFFFE itself takes the dword form, since that word
    // marks a wide string on reading.
    if (length < 0xFF) {
        write(static_cast<std::uint8_t>(length));
    } else {
        write(std::uint8_t{0xFF});
        if (length < 0xFFFE) {
            write(static_cast<std::uint16_t>(length));
        } else {
            write(std::uint16_t{0xFFFF});
            write(static_cast<std::uint32_t>(length));
        }
    }
    writeBytes(text.data(), length);
}

std::uint32_t Archive::readStringLength(bool allowWide, bool* wide)
{
    const auto byteLength = read<std::uint8_t>();
    if (byteLength < 0xFF) return byteLength;
    const auto wordLength = read<std::uint16_t>();
    // After the marker comes a complete length prefix of UTF-16 units; allowWide false stops a
    // second marker from being taken as one.
    if (allowWide && wordLength == kWideMarker) {
        *wide = true;
        return readStringLength(false, wide);
    }
    return wordLength < 0xFFFF ? wordLength : read<std::uint32_t>();
}

std::string Archive::readString()
{
    bool wide = false;
    const std::uint64_t length = readStringLength(true, &wide);
    if (!wide) return readBytes(length).toStdString();
    // A wide string stores two little-endian bytes per character, converted back to ANSI below.
    const QByteArray bytes = readBytes(length * 2);
    std::u16string text(length, u'\0');
    for (std::uint64_t i = 0; i < length; ++i)
        text[i] = qFromLittleEndian<char16_t>(bytes.constData() + 2 * i);
    return toAnsi(text);
}

void Archive::writeObject(const SerialObject* object)
{
    if (!object) {
        write(std::uint16_t{0});
        return;
    }
    const RuntimeClass& cls = object->runtimeClass();
    const auto known = storedClasses_.find(&cls);
    if (known == storedClasses_.end()) {
        const std::string_view name = cls.name;
        write(kNewClassTag);
        write(cls.schema);
        write(static_cast<std::uint16_t>(name.size()));
        writeBytes(name.data(), name.size());
        storedClasses_.emplace(&cls, nextIndex_++);
    } else if (known->second < kBigObjectTag) {
        write(static_cast<std::uint16_t>(kClassTag + known->second));
    } else {
        write(kBigObjectTag);
        write(kBigClassTag + known->second);
    }
    ++nextIndex_;  // the object's own index
    object->store(*this);
}

std::unique_ptr<SerialObject> Archive::readObject()
{
    const auto tag = read<std::uint16_t>();
    if (tag == 0) return nullptr;

    LoadedEntry entry;
    if (tag == kNewClassTag) {
        const auto schema = read<std::uint16_t>();
        const auto nameLength = read<std::uint16_t>();
        const QByteArray name = readBytes(nameLength);
        const RuntimeClass* cls = findRuntimeClass(std::string_view(name.constData(), name.size()));
        if (!cls)
            throw ArchiveException(ArchiveException::badClass,
                                   "class \"" + name.toStdString() + "\" is not registered");
        entry = {cls, schema};
        loaded_.push_back(entry);
    } else {
        std::uint32_t index = 0;
        if (tag == kBigObjectTag) {
            const auto big = read<std::uint32_t>();
            // A big tag without its high bit yields index 0, which is rejected below.
            index = (big & kBigClassTag) ? big - kBigClassTag : 0;
        } else if (tag & kClassTag) {
            index = tag - kClassTag;
        }
        // Objects are owned by the collection that reads them, so a second
        // reference to an object already read is not accepted.
        if (index == 0 || index >= loaded_.size() || !loaded_[index].cls)
            throw ArchiveException(ArchiveException::badIndex,
                                   "object reference 0x" + QByteArray::number(tag, 16).toStdString() +
                                       " names no class read before");
        entry = loaded_[index];
    }
    // Matches the writer's ++nextIndex_, so class indices read later line up.
    loaded_.push_back({nullptr, 0});  // the object's own index
    auto object = entry.cls->create();
    object->load(*this, entry.schema);
    return object;
}
