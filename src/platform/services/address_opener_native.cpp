#include "platform/log/log.hpp"
#include "platform/services/address_opener.hpp"
#include "platform/services/detached_process.hpp"

namespace kindling {
namespace {

// The desktop's opener program, given the address as its one argument.
class DesktopAddressOpener : public AddressOpener {
 public:
  bool Open(std::string_view address) override {
    if (!IsWebAddress(address) && !IsFileAddress(address)) {
      Log::Warning("not a web or file address; not opened");
      return false;
    }
    return StartDetached({"xdg-open", std::string(address)});
  }
};

}  // namespace

AddressOpener& SystemAddressOpener() {
  static DesktopAddressOpener opener;
  return opener;
}

}  // namespace kindling
