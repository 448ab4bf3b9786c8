#pragma once
#include "platform/ads/address_opener.hpp"

namespace kindling::web {

// A new browser tab, cut off from the game's page.
class WebAddressOpener : public AddressOpener {
 public:
  void Open(const std::string& address) override;
};

}  // namespace kindling::web
