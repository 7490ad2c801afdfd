/*
 * A class factory whose reference count only tracks the module's lock count, since the factory
 * lives as long as its module. Instances come from the creator function; registry updates go to
 * the class registration functions with the stored description.
 */
#include "classfactory.h"

#include "classregistration.h"
#include "modulestate.h"

ClassFactory::ClassFactory(ClassDescription description, Creator creator)
    : description_(std::move(description)), creator_(std::move(creator))
{
}

HRESULT ClassFactory::QueryInterface(REFIID riid, void** object)
{
    if (!object) return E_POINTER;
    if (riid == IUnknown::iid || riid == IClassFactory::iid) {
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

std::uint32_t ClassFactory::AddRef()
{
    // The fixed counts (2 here, 1 in Release) reflect that the factory never deletes itself. Each
    // call only locks or unlocks the module, so AddRef and Release calls must be balanced.
    modulestate::lock();
    return 2;
}

std::uint32_t ClassFactory::Release()
{
    modulestate::unlock();
    return 1;
}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    // Aggregation is not supported, so a non-null outer is refused before the creator runs;
    // *object is already null.
    if (outer) return CLASS_E_NOAGGREGATION;
    // An empty creator means the class is not available now.
    if (!creator_) return CLASS_E_CLASSNOTAVAILABLE;
    return creator_(riid, object);
}

HRESULT ClassFactory::LockServer(bool lock)
{
    if (lock)
        modulestate::lock();
    else
        modulestate::unlock();
    return S_OK;
}

bool ClassFactory::updateRegistry(bool registering, const std::string& modulePath)
{
    return registering ? registerClass(description_, modulePath) : unregisterClass(description_);
}
