#pragma once
// Sets the process's C runtime numeric locale (what printf writes, "3,14") to
// German for a scope, as a German desktop session does for the host, and
// restores the previous one after it. A machine without the compiled German
// locale gets its numeric part compiled from the system's locale sources
// (package "locales") into a temporary folder that LOCPATH points to.

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

class ScopedGermanNumbers {
public:
    ScopedGermanNumbers() : previous_(std::setlocale(LC_NUMERIC, nullptr))
    {
        if (std::setlocale(LC_NUMERIC, kName)) return;
        if (const char* path = std::getenv("LOCPATH")) previousPath_ = path;
        setenv("LOCPATH", compiledFolder().c_str(), 1);
        std::setlocale(LC_NUMERIC, kName);
    }
    ~ScopedGermanNumbers()
    {
        std::setlocale(LC_NUMERIC, previous_.c_str());
        if (previousPath_) setenv("LOCPATH", previousPath_->c_str(), 1);
        else unsetenv("LOCPATH");
    }
    ScopedGermanNumbers(const ScopedGermanNumbers&) = delete;
    ScopedGermanNumbers& operator=(const ScopedGermanNumbers&) = delete;

    // Whether printf now writes a decimal comma.
    static bool active() { return std::localeconv()->decimal_point == std::string(","); }

private:
    static constexpr const char* kName = "de_DE.UTF-8";

    // A folder with the German numeric locale, compiled once per process.
    static std::string compiledFolder()
    {
        static QTemporaryDir dir;
        static const bool compiled = [] {
            const QString source = dir.filePath("numeric.src");
            QFile file(source);
            if (!file.open(QIODevice::WriteOnly)) return false;
            file.write("LC_NUMERIC\ncopy \"de_DE\"\nEND LC_NUMERIC\n");
            file.close();
            // -c: the other categories are left out on purpose.
            QProcess::execute("localedef", {"-c", "-i", source, "-f", "UTF-8", dir.filePath(kName)});
            return true;
        }();
        return compiled ? dir.path().toStdString() : std::string();
    }

    std::string previous_;
    std::optional<std::string> previousPath_;
};
