/*
 * Checks an address by its prefix and characters before handing it to the registered opener.
 */
#include "platform/ads/address_opener.hpp"

#include "platform/log/log.hpp"

namespace kindling {

bool OpenAddress(std::string_view address) {
  const bool web = address.starts_with("https://") || address.starts_with("http://");
  if (!web || address.find_first_of(" \t\r\n\"'<>\\") != std::string_view::npos) {
    Log::Warning("not opening a link that is not a plain web address: " + std::string(address));
    return false;
  }
  if (!AddressOpener::Current) {
    Log::Info("no browser to open " + std::string(address));
    return false;
  }
  AddressOpener::Current->Open(std::string(address));
  return true;
}

}  // namespace kindling
