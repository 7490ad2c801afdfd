#include "runtimeclass.h"

#include <map>
#include <string>

namespace {

// Made on first use, so registrations from static objects of any library work.
std::map<std::string, const RuntimeClass*, std::less<>>& registeredClasses()
{
    static std::map<std::string, const RuntimeClass*, std::less<>> classes;
    return classes;
}

}  // namespace

void registerRuntimeClass(const RuntimeClass& cls) { registeredClasses()[cls.name] = &cls; }

const RuntimeClass* findRuntimeClass(std::string_view name)
{
    const auto& classes = registeredClasses();
    const auto it = classes.find(name);
    return it == classes.end() ? nullptr : it->second;
}
