/*
 * Writes and removes class and type library keys under the classes root through RegKey.
 * Registration chains setKeyValue calls with &&, so it stops at the first failure and leaves the
 * keys already written. Unregistration treats a missing key as already removed.
 */
#include "classregistration.h"

#include <cstdio>
#include <filesystem>

#include "platform/automation/guid.h"
#include "platform/registry/regkey.h"
#include "platform/resources/resourcehandle.h"

namespace {

// The proxy of dispatch interfaces: calls go through IDispatch.
constexpr const char* kDispatchProxy = "{00020420-0000-0000-C000-000000000046}";
// The platform key under which a type library's file is named.
constexpr const char* kTypeLibPlatform = "linux64";

// Writes the default value (or a named one) of a key, creating the key.
bool setKeyValue(const std::string& path, const std::string& name, const std::string& value)
{
    RegKey key;
    // create opens the key or makes it; an empty name writes the key's default value.
    return key.create(RegRoot::ClassesRoot, path) == ERROR_SUCCESS && key.setString(name, value) == ERROR_SUCCESS;
}

bool createKey(const std::string& path)
{
    RegKey key;
    return key.create(RegRoot::ClassesRoot, path) == ERROR_SUCCESS;
}

// Removes a key tree from the classes root; a key that is not there counts as removed.
bool removeTree(const std::string& path)
{
    RegKey root;
    // The classes root itself is opened so that a whole subtree can be deleted beneath it.
    if (root.open(RegRoot::ClassesRoot, "") != ERROR_SUCCESS) return false;
    const RegStatus status = root.deleteSubKeyTree(path);
    // ERROR_FILE_NOT_FOUND counts as success, which makes removal repeatable.
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace

std::string registryVersion(const std::string& version)
{
    unsigned major = 0, minor = 0;
    // Parts sscanf cannot parse stay 0: "1.12" gives 1 and 12, printed as "1.c"; "2" gives "2.0".
    std::sscanf(version.c_str(), "%u.%u", &major, &minor);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%x.%x", major, minor);
    return buf;
}

bool registerClass(const ClassDescription& d, const std::string& modulePath)
{
    const std::string clsid = guidToString(d.clsid);
    const std::string typeName = tarox::loadString(d.typeNameId);
    const std::string key = "CLSID\\" + clsid;
    // Written in this order: the class name, the in-process server with its threading model, then
    // the program id in both directions.
    bool ok = setKeyValue(key, "", typeName) && setKeyValue(key + "\\InprocServer32", "", modulePath) &&
              setKeyValue(key + "\\InprocServer32", "ThreadingModel", "Apartment") &&
              setKeyValue(key + "\\ProgID", "", d.progId) && setKeyValue(d.progId, "", typeName) &&
              setKeyValue(d.progId + "\\CLSID", "", clsid);
    // Only controls get the control mark, toolbox bitmap, MiscStatus (default "0", with the flags
    // in decimal under aspect "1"), type library and version keys.
    if (ok && d.kind == ClassKind::Control) {
        ok = createKey(key + "\\Control") &&
             setKeyValue(key + "\\ToolboxBitmap32", "", modulePath + ", " + std::to_string(d.toolboxBitmapId)) &&
             setKeyValue(key + "\\MiscStatus", "", "0") &&
             setKeyValue(key + "\\MiscStatus\\1", "", std::to_string(d.miscStatus)) &&
             setKeyValue(key + "\\TypeLib", "", guidToString(d.typeLib)) &&
             setKeyValue(key + "\\Version", "", d.typeLibVersion);
    }
    return ok;
}

bool unregisterClass(const ClassDescription& d)
{
    const bool classRemoved = removeTree("CLSID\\" + guidToString(d.clsid));
    const bool progIdRemoved = removeTree(d.progId);
    return classRemoved && progIdRemoved;
}

bool registerTypeLib(const TypeLibDescription& lib, const std::string& modulePath)
{
    const std::string libid = guidToString(lib.libid);
    // The version key uses the hexadecimal form, while the interfaces' "Version" value below keeps
    // lib.version as given.
    const std::string key = "TypeLib\\" + libid + "\\" + registryVersion(lib.version);
    const std::string folder = std::filesystem::path(modulePath).parent_path().string();
    // Under locale "0" the platform subkey names the module file; HELPDIR names the module's
    // folder.
    bool ok = setKeyValue(key, "", lib.helpString) && setKeyValue(key + "\\0\\" + kTypeLibPlatform, "", modulePath) &&
              setKeyValue(key + "\\FLAGS", "", "0") && setKeyValue(key + "\\HELPDIR", "", folder);
    for (const auto& itf : lib.interfaces) {
        const std::string ikey = "Interface\\" + guidToString(itf.iid);
        // Once ok is false, the remaining interfaces are not written.
        ok = ok && setKeyValue(ikey, "", itf.name) && setKeyValue(ikey + "\\ProxyStubClsid32", "", kDispatchProxy) &&
             setKeyValue(ikey + "\\TypeLib", "", libid) && setKeyValue(ikey + "\\TypeLib", "Version", lib.version);
    }
    return ok;
}

bool unregisterTypeLib(const TypeLibDescription& lib)
{
    const std::string libKey = "TypeLib\\" + guidToString(lib.libid);
    const std::string versionKey = libKey + "\\" + registryVersion(lib.version);
    RegKey version;
    // Probing the locale-0 key first makes unregistration fail, before anything is removed, when
    // this version is not registered.
    if (version.open(RegRoot::ClassesRoot, versionKey + "\\0") != ERROR_SUCCESS) return false;
    version.close();
    bool ok = removeTree(versionKey);
    // removeTree comes before && ok, so every interface is attempted even after an earlier
    // failure.
    for (const auto& itf : lib.interfaces) ok = removeTree("Interface\\" + guidToString(itf.iid)) && ok;
    // The library's key goes when no other version is left under it.
    RegKey rest;
    // The library key is removed only when everything above succeeded and no version subkeys
    // remain under it.
    if (ok && rest.open(RegRoot::ClassesRoot, libKey) == ERROR_SUCCESS && rest.subKeyNames().empty()) {
        rest.close();
        ok = removeTree(libKey);
    }
    return ok;
}
