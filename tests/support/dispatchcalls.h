#pragma once
// Late-bound calls on an object by member name, as a host makes them, and the
// code of the automation error a call raises.

#include <functional>
#include <initializer_list>

#include "platform/automation/automationexception.h"
#include "platform/automation/dispatchdriver.h"

class DispatchCalls {
public:

    Variant get(const char16_t* name, std::initializer_list<Variant> indexes = {})
    {
        return driver.getProperty(driver.idOfName(name), indexes);
    }
    void put(const char16_t* name, const Variant& value, std::initializer_list<Variant> indexes = {})
    {
        driver.putProperty(driver.idOfName(name), value, indexes);
    }
    // The code of the automation error a call raises; S_OK when it raises none.
    static SCODE errorOf(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const AutomationException& e) {
            return e.code();
        }
        return S_OK;
    }

    DispatchDriver driver;  // the object called
};
