#pragma once
// The two ways a command of taroxhost fails: bad arguments (exit code 2,
// with a pointer to the usage text) and a failure while running (exit code
// 1). Each carries a one-line message.

#include <stdexcept>

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
