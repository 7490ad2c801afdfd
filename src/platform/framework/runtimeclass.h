#pragma once
// Run-time classes of serialisable objects: an archive writes an object's
// class by name and schema and, when reading, makes a new object of the class
// registered under that name.

#include <cstdint>
#include <memory>
#include <string_view>

class Archive;
class SerialObject;

struct RuntimeClass {
    const char* name;
    std::uint16_t schema;  // the schema this program writes
    std::unique_ptr<SerialObject> (*create)();
};

// The base of objects an archive can write and read.
class SerialObject {
public:
    virtual ~SerialObject() = default;

    virtual const RuntimeClass& runtimeClass() const = 0;
    // Writes the fields of the class's own schema.
    virtual void store(Archive& ar) const = 0;
    // Reads the fields of the given schema into an object that holds its defaults.
    virtual void load(Archive& ar, std::uint16_t schema) = 0;
};

// Registers a class under its name; a later registration of the same name replaces it.
void registerRuntimeClass(const RuntimeClass& cls);
// The class registered under name (case-sensitive), or nullptr.
const RuntimeClass* findRuntimeClass(std::string_view name);

// Registers a class when the program starts: one static object per class.
struct RuntimeClassRegistration {
    explicit RuntimeClassRegistration(const RuntimeClass& cls) { registerRuntimeClass(cls); }
};
