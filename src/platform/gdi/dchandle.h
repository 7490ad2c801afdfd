#pragma once
// Device contexts as 32-bit handles, the form in which a host passes one
// through an automation call (the history control's Render). The handle
// table lives in the shared gdi library, so a host and the module it loads
// resolve the same handles.
//
// A handle names its context while the context lives: destroying a context
// drops its handle, so a stale handle resolves to nothing instead of to a
// dead object. Handles count up and are not given out again until the
// counter wraps around. The table is thread-safe; a context itself is used
// on the thread that made it.

#include <cstdint>

class DeviceContext;

// The context's handle (nonzero), made on the first call; the same handle
// for every later call while the context lives.
std::int32_t handleOfDeviceContext(DeviceContext& dc);

// The context a handle names; null for 0, an unknown or a stale handle.
DeviceContext* deviceContextFromHandle(std::int32_t handle);

// Forgets the context's handle, if it has one. The context's destructor calls it.
void dropDeviceContextHandle(const DeviceContext& dc);
