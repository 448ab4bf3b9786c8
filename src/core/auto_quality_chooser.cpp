/*
 * Reports the current graphics quality step in the state dump.
 */
#include "core/auto_quality_chooser.hpp"

#include <nlohmann/json.hpp>

namespace kindling {

void AutoQualityChooser::Describe(nlohmann::json& out) const { out["qualityLevel"] = qualityLevel; }

}  // namespace kindling
