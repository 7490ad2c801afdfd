/*
 * Keeps one atomic count that each created object or lock raises and its end lowers; the module
 * may unload only at zero.
 */
#include "modulestate.h"

#include <atomic>

namespace {

std::atomic<std::int64_t> g_count{0};

}  // namespace

namespace modulestate {

void objectCreated() { ++g_count; }
void objectDestroyed() { --g_count; }
void lock() { ++g_count; }
void unlock() { --g_count; }
bool canUnload() { return g_count.load() == 0; }

}  // namespace modulestate
