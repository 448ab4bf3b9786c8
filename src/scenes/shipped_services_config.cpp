/*
 * Points the global services configuration at a function-local static, so the pointer stays valid
 * after the call returns.
 */
#include "scenes/shipped_services_config.hpp"

#include <string>

#include "platform/services/services_config.hpp"

namespace kindling {

void UseShippedServicesConfig() {
  static const ServicesConfig shipped = ServicesConfig::Load(std::string(KINDLING_ASSETS_DIR) + "/config/services.json");
  ServicesConfig::Current = &shipped;
}

}  // namespace kindling
