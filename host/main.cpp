// taroxhost: the container application of the control module.
//   taroxhost register   [--module FILE]   registers the module and lists its classes
//   taroxhost unregister [--module FILE]   removes the module's registration

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "classlist.h"
#include "moduleloader.h"
#include "platform/automation/errortext.h"
#include "platform/registry/regstore.h"

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: taroxhost register [--module FILE]\n"
                 "       taroxhost unregister [--module FILE]\n"
                 "The registry folder is $TAROX_REGISTRY_DIR (default ~/.config/tarox/registry).\n");
    return 2;
}

std::string defaultModulePath()
{
    return (std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "libtaroxhis.so").string();
}

int fail(const char* what, HRESULT h)
{
    std::fprintf(stderr, "taroxhost: %s failed: %s (0x%08X)\n", what, errorText(h).c_str(), static_cast<unsigned>(h));
    return 1;
}

void listClasses(const ModuleLoader& module)
{
    const auto classes = classesOfModule(module.path());
    std::printf("%zu classes registered in %s\n", classes.size(), registry::folder().c_str());
    for (const auto& c : classes) {
        IUnknown* object = nullptr;
        const HRESULT h = module.createInstance(c.clsid, IUnknown::iid, reinterpret_cast<void**>(&object));
        if (object) object->Release();
        std::printf("  %-34s %s  %-13s %-40s %s\n", c.progId.c_str(), guidToString(c.clsid).c_str(),
                    c.isControl ? "control" : "property page", c.typeName.c_str(),
                    SUCCEEDED(h) ? "creatable" : "not creatable yet");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) return usage();
    const QString command = args[1];
    std::string modulePath = defaultModulePath();
    for (qsizetype i = 2; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--module") && i + 1 < args.size()) {
            modulePath = args[++i].toStdString();
        } else {
            return usage();
        }
    }

    ModuleLoader module(modulePath);
    if (!module.loaded()) {
        std::fprintf(stderr, "taroxhost: cannot load %s: %s\n", modulePath.c_str(), module.error().c_str());
        return 1;
    }
    if (command == QLatin1String("register")) {
        if (const HRESULT h = module.registerServer(); FAILED(h)) return fail("registration", h);
        listClasses(module);
        return 0;
    }
    if (command == QLatin1String("unregister")) {
        if (const HRESULT h = module.unregisterServer(); FAILED(h)) return fail("unregistration", h);
        std::printf("unregistered %s\n", module.path().c_str());
        return 0;
    }
    return usage();
}
