#pragma once
// Class factories: one per creatable class of a module. A factory makes
// instances of its class and writes or removes the class's registry entries.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/automation/classfactoryinterface.h"
#include "platform/automation/comptr.h"

enum class ClassKind { Control, PropertyPage };

// What the registry learns about a class.
struct ClassDescription {
    CLSID clsid;
    std::string progId;
    std::uint32_t typeNameId = 0;     // string resource: the name hosts show
    ClassKind kind = ClassKind::Control;
    std::uint32_t toolboxBitmapId = 0;  // controls only
    std::uint32_t miscStatus = 0;       // controls only
    GUID typeLib;
    std::string typeLibVersion;        // "major.minor"
};

// A factory lives as long as its module; its reference count only keeps the
// module from unloading.
class ClassFactory : public IClassFactory {
public:
    // Makes a new object and queries it for riid; empty while the class is not available.
    using Creator = std::function<HRESULT(REFIID riid, void** object)>;

    ClassFactory(ClassDescription description, Creator creator);
    virtual ~ClassFactory() = default;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override;
    HRESULT LockServer(bool lock) override;

    const ClassDescription& description() const { return description_; }

    // Writes (true) or removes (false) the class's registry entries for the
    // module at modulePath; false when the registry refused.
    virtual bool updateRegistry(bool registering, const std::string& modulePath);

    // Runs once the registration or unregistration of every class has been
    // stored; what it writes cannot fail the registration.
    virtual void afterRegistryUpdate(bool /*registering*/) {}

private:
    ClassDescription description_;
    Creator creator_;
};
