/*
 * Searches the registry's classes root for the COM classes served by one in-process module, and
 * for a named interface within a type library. classesOfModule walks every CLSID subkey and keeps
 * those whose InprocServer32 default value reaches the same file as the module. From each it
 * collects the program id, type name, type library and whether a Control subkey exists.
 * registeredInterface walks the Interface subkeys looking for a matching name and type library. A
 * root key that cannot be opened gives an empty result rather than an error.
 */
#include "classlist.h"

#include <algorithm>
#include <filesystem>

#include "platform/registry/regkey.h"

namespace {

// Returns the subkey's unnamed default value, or an empty string when the subkey cannot be opened
// or holds no string.
std::string defaultValue(const RegKey& parent, const std::string& sub)
{
    RegKey key;
    std::string value;
    if (key.openSub(parent, sub) == ERROR_SUCCESS) key.queryString("", &value);
    return value;
}

// Compares files by filesystem identity rather than by text, so different spellings of one path
// match. Any error, such as a missing file, counts as different.
bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

}  // namespace

std::vector<RegisteredClass> classesOfModule(const std::string& modulePath)
{
    std::vector<RegisteredClass> out;
    RegKey classes;
    if (classes.open(RegRoot::ClassesRoot, "CLSID") != ERROR_SUCCESS) return out;
    for (const auto& name : classes.subKeyNames()) {
        RegKey cls;
        const auto clsid = guidFromString(name);
        // Subkeys whose names do not parse as GUIDs are skipped, as are subkeys that cannot be
        // opened.
        if (!clsid || cls.openSub(classes, name) != ERROR_SUCCESS) continue;
        if (!sameFile(defaultValue(cls, "InprocServer32"), modulePath)) continue;
        RegisteredClass c{*clsid, defaultValue(cls, "ProgID"), {}, false, guidFromString(defaultValue(cls, "TypeLib"))};
        cls.queryString("", &c.typeName);
        RegKey control;
        c.isControl = control.openSub(cls, "Control") == ERROR_SUCCESS;
        out.push_back(std::move(c));
    }
    // Classes without a ProgID have an empty progId and therefore sort first.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.progId < b.progId; });
    return out;
}

std::optional<IID> registeredInterface(const GUID& typeLib, const std::string& name)
{
    RegKey interfaces;
    if (interfaces.open(RegRoot::ClassesRoot, "Interface") != ERROR_SUCCESS) return std::nullopt;
    for (const auto& key : interfaces.subKeyNames()) {
        RegKey itf;
        if (itf.openSub(interfaces, key) != ERROR_SUCCESS) continue;
        std::string itfName;
        itf.queryString("", &itfName);
        if (itfName != name || guidFromString(defaultValue(itf, "TypeLib")) != typeLib) continue;
        // The key name must itself parse as a GUID; otherwise the search goes on with the next
        // key.
        if (const auto iid = guidFromString(key)) return iid;
    }
    return std::nullopt;
}
