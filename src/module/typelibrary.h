#pragma once
// The module's type library: its identity and the interfaces it describes.

#include "platform/framework/classregistration.h"

const TypeLibDescription& taroxTypeLibrary();
