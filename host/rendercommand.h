#pragma once
// `taroxhost render`: creates a history control through the module, sets it
// up through its dispatch interface and lets it draw itself into a PNG or PDF
// file with Render.

#include <string>

#include "renderoptions.h"

// Raises HostError (or AutomationException) on any failure.
void runRender(const std::string& modulePath, const RenderOptions& options);
