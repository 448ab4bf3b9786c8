#pragma once

namespace kindling {

// Reads the shipped services configuration (assets/config/services.json) once and installs it
// as ServicesConfig::Current for the rest of the run.
void UseShippedServicesConfig();

}  // namespace kindling
