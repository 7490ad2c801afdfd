#pragma once
// Sets the user's locale (LC_ALL, which the automation layer reads) for a
// scope and restores the previous setting after it.

#include <cstdlib>
#include <optional>
#include <string>

class ScopedUserLocale {
public:
    explicit ScopedUserLocale(const char* locale)
    {
        if (const char* previous = std::getenv("LC_ALL")) previous_ = previous;
        setenv("LC_ALL", locale, 1);
    }
    ~ScopedUserLocale()
    {
        if (previous_) setenv("LC_ALL", previous_->c_str(), 1);
        else unsetenv("LC_ALL");
    }
    ScopedUserLocale(const ScopedUserLocale&) = delete;
    ScopedUserLocale& operator=(const ScopedUserLocale&) = delete;

private:
    std::optional<std::string> previous_;
};
