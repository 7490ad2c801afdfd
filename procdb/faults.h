#pragma once
// Fault injection for tests of callers' error paths: a test arms a named
// operation so that its n-th call from now fails with a chosen result.
// Every operation of the server's objects checks its name on entry; the
// names are "<Object>.<Operation>", for example "History.GetValues",
// "Table.Open", "Datapoint.Property", "AlarmEvent.MoveNext" (the full list is
// in the design notes). Process-wide and thread-safe.

#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/automation/hresult.h"

namespace procdb {

class Faults {
public:
    static Faults& instance();

    // The nth call of operation from now (1: the next one) fails with result.
    // Arming a name again replaces its earlier fault.
    void arm(const std::string& operation, int nth, HRESULT result);
    void clear();

    // Called by each operation on entry; raises AutomationException when
    // this call is the armed one, which also disarms it.
    void check(std::string_view operation);

private:
    struct Armed {
        int callsLeft;
        HRESULT result;
    };
    std::mutex mutex_;
    std::map<std::string, Armed, std::less<>> armed_;
};

inline void checkFault(std::string_view operation) { Faults::instance().check(operation); }

}  // namespace procdb
