#pragma once
// The process's table of class objects, as the system's class table: a
// module enters the factories of its classes, and a property frame makes the
// pages a control names through it.

#include "platform/automation/classfactoryinterface.h"

// No class object is entered for the class id.
constexpr HRESULT REGDB_E_CLASSNOTREG = hr(0x80040154);

// Enters (or replaces) the class object of clsid; it must live as long as the process.
void registerClassObject(REFCLSID clsid, IClassFactory* factory);
// Makes an object of clsid and queries it for riid; REGDB_E_CLASSNOTREG when
// no class object is entered for clsid.
HRESULT createInstance(REFCLSID clsid, REFIID riid, void** object);
