/*
 * Native builds have no page address to read a campaign from.
 */
#include "platform/services/campaign_parameters.hpp"

namespace kindling {

std::string CampaignParameters() { return {}; }

}  // namespace kindling
