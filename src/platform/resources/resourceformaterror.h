#pragma once

#include <stdexcept>
#include <string>

namespace tarox {

// A resource source file that does not follow its format. The message names
// the offending line; line() gives it as a number (counted from 1).
class ResourceFormatError : public std::runtime_error {
public:
    ResourceFormatError(int line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}

    int line() const { return line_; }

private:
    int line_;
};

} // namespace tarox
