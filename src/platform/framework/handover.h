#pragma once
// Marks an object handed from one thread to another through a queue whose
// locking race checkers cannot see (Qt's event queue locks with futexes of
// its own). The sender calls handOver(p) before queueing p, the receiver
// calls takeOver(p) before its first look at it; in a build with ThreadSanitizer this
// tells the checker the order the queue guarantees, otherwise it costs nothing.

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

inline void handOver([[maybe_unused]] void* object)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(object);
#endif
}

inline void takeOver([[maybe_unused]] void* object)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(object);
#endif
}
