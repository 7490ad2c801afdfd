/*
 * Keeps two maps, context to handle and handle to context, under one mutex, so each lookup, handle
 * creation and drop is atomic. The public functions all forward to a single table that is never
 * destroyed.
 */
#include "platform/gdi/dchandle.h"

#include <limits>
#include <mutex>
#include <unordered_map>

namespace {

class HandleTable {
public:
    std::int32_t handleOf(DeviceContext& dc)
    {
        const std::lock_guard lock(mutex_);
        if (const auto it = handles_.find(&dc); it != handles_.end()) return it->second;
        const std::int32_t handle = nextFreeHandle();
        handles_.emplace(&dc, handle);
        contexts_.emplace(handle, &dc);
        return handle;
    }

    DeviceContext* contextOf(std::int32_t handle)
    {
        const std::lock_guard lock(mutex_);
        const auto it = contexts_.find(handle);
        return it == contexts_.end() ? nullptr : it->second;
    }

    void drop(const DeviceContext& dc)
    {
        const std::lock_guard lock(mutex_);
        const auto it = handles_.find(&dc);
        if (it == handles_.end()) return;
        // Both maps are erased together, so neither keeps a handle or context the other has
        // forgotten.
        contexts_.erase(it->second);
        handles_.erase(it);
    }

private:
    // Positive handles counting up; after the largest the count starts at 1
    // again, passing over handles still in use.
    std::int32_t nextFreeHandle()
    {
        do {
            // From last_ = 0 the first handle is 1; at the int32 maximum the count wraps to 1, so
            // 0 and negative handles are never handed out.
            last_ = last_ == std::numeric_limits<std::int32_t>::max() ? 1 : last_ + 1;
        } while (contexts_.contains(last_));
        return last_;
    }

    std::mutex mutex_;
    std::unordered_map<const DeviceContext*, std::int32_t> handles_;
    std::unordered_map<std::int32_t, DeviceContext*> contexts_;
    std::int32_t last_ = 0;
};

// Never destroyed, so contexts that outlive static destruction can still drop
// their handles.
HandleTable& table()
{
    static auto* const instance = new HandleTable;
    return *instance;
}

}  // namespace

std::int32_t handleOfDeviceContext(DeviceContext& dc) { return table().handleOf(dc); }

DeviceContext* deviceContextFromHandle(std::int32_t handle) { return table().contextOf(handle); }

void dropDeviceContextHandle(const DeviceContext& dc) { table().drop(dc); }
