#pragma once
// `taroxhost register` and `taroxhost unregister`.

#include <string>

// Registers the module and lists its classes. Raises HostError on failure.
void runRegister(const std::string& modulePath);
// Removes the module's registration. Raises HostError on failure.
void runUnregister(const std::string& modulePath);
