#pragma once

#include "platform/resources/menu.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <optional>
#include <string>

namespace tarox {

class ResourceModule;

// The module's current resource handle: the resource set every resource is
// loaded from. The module points it at its built-in set or at a satellite
// language module at start-up; it does not own the set. Every text a user
// sees is loaded through the functions below.
ResourceModule* currentResourceHandle();
void setResourceHandle(ResourceModule* module);

// Load from the current set. With no set, or without the resource, these give
// an empty string, a null image, no menu and a null array.
std::string loadString(std::uint32_t id);
QImage loadBitmap(std::uint32_t id);
std::optional<Menu> loadMenu(std::uint32_t id);
QByteArray loadDialogTemplate(std::uint32_t id);

} // namespace tarox
