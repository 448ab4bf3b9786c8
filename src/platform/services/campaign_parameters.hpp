#pragma once
#include <string>

namespace kindling {

// The campaign that brought the player, from the address the game was opened with: its
// utm_source, utm_medium, utm_campaign, utm_term and utm_content parameters as
// "utm_source=...&utm_campaign=..." (values percent-encoded, at most kMaxCampaignText
// characters); empty where there is no such address (the desktop, headless).
std::string CampaignParameters();

inline constexpr std::size_t kMaxCampaignText = 512;

}  // namespace kindling
