#pragma once
// The module's class factories, one per creatable class.

#include <memory>
#include <vector>

#include "platform/framework/classfactory.h"

const std::vector<std::unique_ptr<ClassFactory>>& moduleFactories();
ClassFactory* findFactory(REFCLSID clsid);
