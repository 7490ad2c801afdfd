/*
 * Holds the process-wide current resource set in an atomic pointer and routes each load to it,
 * turning a missing set into an empty result.
 */
#include "platform/resources/resourcehandle.h"

#include "platform/resources/resourcemodule.h"

#include <atomic>

namespace tarox {

namespace {

// Only the pointer is atomic; the set is not owned here, so it must outlive its time as the
// current handle.
std::atomic<ResourceModule*> currentModule = nullptr;

} // namespace

ResourceModule* currentResourceHandle()
{
    return currentModule.load();
}

void setResourceHandle(ResourceModule* module)
{
    currentModule.store(module);
}

std::string loadString(std::uint32_t id)
{
    const ResourceModule* module = currentResourceHandle();
    // An absent string and a missing set both give "", so a caller cannot tell them apart from the
    // result.
    return module ? module->string(id).value_or(std::string()) : std::string();
}

QImage loadBitmap(std::uint32_t id)
{
    const ResourceModule* module = currentResourceHandle();
    return module ? module->bitmap(id) : QImage();
}

std::optional<Menu> loadMenu(std::uint32_t id)
{
    const ResourceModule* module = currentResourceHandle();
    return module ? module->menu(id) : std::nullopt;
}

QByteArray loadDialogTemplate(std::uint32_t id)
{
    const ResourceModule* module = currentResourceHandle();
    return module ? module->dialogTemplate(id) : QByteArray();
}

} // namespace tarox
