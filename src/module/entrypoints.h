#pragma once
// The four entry points of the control module, exported with C linkage.
// Hosts find them with dlsym; the types below match what they return.

#include "platform/automation/guid.h"
#include "platform/automation/hresult.h"

#define TAROX_EXPORT extern "C" __attribute__((visibility("default")))

TAROX_EXPORT HRESULT DllRegisterServer();
TAROX_EXPORT HRESULT DllUnregisterServer();
TAROX_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object);
TAROX_EXPORT HRESULT DllCanUnloadNow();

using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();
using DllGetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, void**);
using DllCanUnloadNowFn = HRESULT (*)();
