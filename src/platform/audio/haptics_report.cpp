/*
 * Reads the count from whichever haptics are current, so a swap changes the number reported.
 */
#include "platform/audio/haptics_report.hpp"

#include <nlohmann/json.hpp>

#include "platform/audio/haptics.hpp"

namespace kindling {

void HapticsReport::Describe(nlohmann::json& out) const { out["pulses"] = Haptics::Current().Pulses(); }

}  // namespace kindling
