#pragma once
// Binary archive over a device (a file or a memory file, QBuffer): little-endian
// integers, IEEE doubles, counts, length-prefixed strings in the narrow code page
// and object references that name each class once and refer to it by index
// afterwards. Reading past the data or malformed data raises ArchiveException.

#include <QIODevice>

#include <QtEndian>

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/framework/archiveexception.h"
#include "platform/framework/runtimeclass.h"

class Archive {
public:
    enum Mode { load, store };

    Archive(QIODevice& device, Mode mode) : device_(device), mode_(mode) {}
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool isLoading() const { return mode_ == load; }

    template <class T>
        requires std::integral<T> || std::floating_point<T>
    void write(T value)
    {
        unsigned char bytes[sizeof(T)];
        if constexpr (std::floating_point<T>) {
            std::memcpy(bytes, &value, sizeof(T));
            if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian) std::reverse(bytes, bytes + sizeof(T));
        } else {
            qToLittleEndian(value, bytes);
        }
        writeBytes(bytes, sizeof(T));
    }

    template <class T>
        requires std::integral<T> || std::floating_point<T>
    T read()
    {
        unsigned char bytes[sizeof(T)];
        readBytes(bytes, sizeof(T));
        if constexpr (std::floating_point<T>) {
            if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian) std::reverse(bytes, bytes + sizeof(T));
            T value;
            std::memcpy(&value, bytes, sizeof(T));
            return value;
        } else {
            return qFromLittleEndian<T>(bytes);
        }
    }

    void writeBytes(const void* data, std::size_t size);
    void readBytes(void* data, std::size_t size);
    // Reads size bytes, growing the buffer only as data arrives, so a huge
    // length in damaged data fails at the end of the data, not in allocation.
    QByteArray readBytes(std::uint64_t size);

    // Collection counts: 16 bits below 0xFFFF, else 0xFFFF and 32 bits.
    void writeCount(std::uint32_t count);
    std::uint32_t readCount();

    // Strings: the length prefix (one byte below 255, else 0xFF and 16 bits
    // below 0xFFFE, else 0xFF 0xFFFF and 32 bits), then the bytes. Reading also
    // takes the wide form (0xFF 0xFFFE, the length again, two bytes a character).
    void writeString(std::string_view text);
    std::string readString();

    // Object references. A null object is written as 0.
    void writeObject(const SerialObject* object);
    // A new object of the class the archive names, read with the class's stored
    // schema; nullptr for a null reference.
    std::unique_ptr<SerialObject> readObject();
    // As readObject, but the object must be of class T (T::serialClass).
    template <class T>
    std::unique_ptr<T> readObject()
    {
        auto object = readObject();
        if (object && &object->runtimeClass() != &T::serialClass)
            throw ArchiveException(ArchiveException::badClass, std::string("expected an object of class ") +
                                                                   T::serialClass.name + ", found " +
                                                                   object->runtimeClass().name);
        return std::unique_ptr<T>(static_cast<T*>(object.release()));
    }

private:
    std::uint32_t readStringLength(bool allowWide, bool* wide);

    // One entry per index of the archive (index 0 unused): the class and its
    // schema for a class entry, nullptr for an object.
    struct LoadedEntry {
        const RuntimeClass* cls;
        std::uint16_t schema;
    };

    QIODevice& device_;
    Mode mode_;
    std::uint32_t nextIndex_ = 1;
    std::unordered_map<const RuntimeClass*, std::uint32_t> storedClasses_;
    std::vector<LoadedEntry> loaded_{LoadedEntry{nullptr, 0}};
};
