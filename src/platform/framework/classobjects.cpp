/*
 * Holds the process-wide map from class id to class factory behind one mutex, because registration
 * and creation may come from different threads.
 */
#include "classobjects.h"

#include <unordered_map>
#include <mutex>

namespace {

struct ClassTable {
    std::mutex mutex;
    std::unordered_map<CLSID, IClassFactory*, GuidHash> objects;
};

ClassTable& table()
{
    // A function-local static, so the table is built on first use whatever the order of static
    // initialisation.
    static ClassTable instance;
    return instance;
}

}  // namespace

void registerClassObject(REFCLSID clsid, IClassFactory* factory)
{
    ClassTable& t = table();
    const std::lock_guard lock(t.mutex);
    t.objects[clsid] = factory;
}

HRESULT createInstance(REFCLSID clsid, REFIID riid, void** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    IClassFactory* factory = nullptr;
    {
        ClassTable& t = table();
        const std::lock_guard lock(t.mutex);
        const auto found = t.objects.find(clsid);
        if (found == t.objects.end()) return REGDB_E_CLASSNOTREG;
        factory = found->second;
    }
    // Called after the lock is released, so a creator that itself registers or creates classes
    // does not deadlock on the non-recursive mutex.
    return factory->CreateInstance(nullptr, riid, object);
}
