#pragma once
// What a control's type information tells a host about its properties.

#include <string>
#include <vector>

#include "platform/automation/unknown.h"

// The names of the properties that can be written, in the order the type
// information lists them; empty when the control gives no type information.
std::vector<std::string> writablePropertyNames(IDispatch& control);
