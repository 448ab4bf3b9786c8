#pragma once
#include <string>
#include <vector>

namespace kindling {

// Starts a program found on PATH with exactly these arguments (argv[0] first) and does not
// wait for it; no shell sees them. False, with a log line, when it could not be started.
// Native builds only.
bool StartDetached(const std::vector<std::string>& argv);

}  // namespace kindling
