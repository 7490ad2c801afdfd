// taroxhost: the container application of the control module.
//   taroxhost register   [--module FILE]       registers the module and lists its classes
//   taroxhost unregister [--module FILE]       removes the module's registration
//   taroxhost render --out FILE [options]      renders a history control (or an alarm list) into a PNG or PDF file
//   taroxhost run [options]                    a window hosting the history control and the alarm list
//   taroxhost --help                           prints the usage

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <QApplication>

#include "errormessage.h"
#include "hosterror.h"
#include "moduleloader.h"
#include "registercommand.h"
#include "rendercommand.h"
#include "renderoptions.h"
#include "runcommand.h"
#include "usage.h"

namespace {

// Rendering needs a GUI application (the control makes a hidden window), which
// runs headless on the offscreen platform when there is no display.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv, bool gui)
{
    if (!gui) return std::make_unique<QCoreApplication>(argc, argv);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return std::make_unique<QApplication>(argc, argv);
}

// Removes "--module FILE" from the arguments and returns FILE, or the default module.
std::string takeModulePath(QStringList& args)
{
    const qsizetype at = args.indexOf(QStringLiteral("--module"));
    if (at < 0) return defaultModulePath();
    if (at + 1 >= args.size()) throw UsageError("--module needs a value");
    const std::string path = args[at + 1].toStdString();
    args.remove(at, 2);
    return path;
}

void run(const QString& command, QStringList args)
{
    const std::string modulePath = takeModulePath(args);
    if (command == QLatin1String("render")) return runRender(modulePath, parseRenderOptions(args));
    if (command == QLatin1String("run")) return runWindow(modulePath, parseRunOptions(args));
    if (!args.isEmpty()) throw UsageError("unknown argument \"" + args.front().toStdString() + "\"");
    if (command == QLatin1String("register")) return runRegister(modulePath);
    if (command == QLatin1String("unregister")) return runUnregister(modulePath);
    throw UsageError("unknown command \"" + command.toStdString() + "\"");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return usageError("name a command: register, unregister, render or run");
    const std::string command = argv[1];
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h" || (i == 1 && arg == "help")) return printUsage();
    }
    // Qt turns bytes that are not UTF-8 into U+FFFD, so such a file name would
    // name another file: refuse it rather than write or read the wrong one.
    for (int i = 1; i < argc; ++i) {
        if (!QUtf8StringView(argv[i]).isValidUtf8())
            return usageError("argument " + std::to_string(i) + " is not UTF-8 text; file names and values must be UTF-8");
    }
    const auto app = makeApplication(argc, argv, command == "render" || command == "run");
    try {
        run(QString::fromStdString(command), QCoreApplication::arguments().mid(2));
        return 0;
    } catch (const UsageError& e) {
        return usageError(e.what());
    } catch (const AutomationException& e) {
        std::fprintf(stderr, "taroxhost: %s failed: %s\n", command.c_str(), describeError(e).c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "taroxhost: %s\n", e.what());
    }
    return 1;
}
