/*
 * Keeps a process-wide, mutex-guarded table from operation name to a countdown and a result. Check
 * counts an entry down and, when the count runs out, removes the entry and raises its result after
 * the lock is released.
 */
#include "procdb/faults.h"

#include "platform/automation/automationexception.h"

namespace procdb {

Faults& Faults::instance()
{
    static Faults faults;
    return faults;
}

void Faults::arm(const std::string& operation, int nth, HRESULT result)
{
    std::lock_guard lock(mutex_);
    armed_[operation] = {nth, result};
}

void Faults::clear()
{
    std::lock_guard lock(mutex_);
    armed_.clear();
}

void Faults::check(std::string_view operation)
{
    HRESULT result = S_OK;
    {
        std::lock_guard lock(mutex_);
        const auto it = armed_.find(operation);
        // With nth 3, calls leave 2 and then 1 and return, and the third call reaches 0 and fails;
        // nth 0 or below fails on the next call.
        if (it == armed_.end() || --it->second.callsLeft > 0) return;
        result = it->second.result;
        armed_.erase(it);
    }
    throw AutomationException(result, "Injected fault in " + std::string(operation) + ".", "procdb");
}

}  // namespace procdb
