#pragma once
// Counts what keeps a module loaded: live objects, server locks and
// references to its class factories.

#include <cstdint>

namespace modulestate {

void objectCreated();
void objectDestroyed();
void lock();
void unlock();
// True when no object, lock or factory reference is alive.
bool canUnload();

}  // namespace modulestate
