#include <emscripten.h>

#include <string>

#include "platform/log/log.hpp"
#include "platform/services/address_opener.hpp"

// The address crosses into JavaScript only as an argument. A new tab, with no way back to
// this page from it.
// clang-format off
EM_JS(int, kindling_open_address, (const char* address), {
  try {
    window.open(UTF8ToString(address), "_blank", "noopener,noreferrer");
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

namespace kindling {
namespace {

class BrowserAddressOpener : public AddressOpener {
 public:
  bool Open(std::string_view address) override {
    if (!IsWebAddress(address)) {
      Log::Warning("not a web address; not opened");
      return false;
    }
    return kindling_open_address(std::string(address).c_str()) == 1;
  }
};

}  // namespace

AddressOpener& SystemAddressOpener() {
  static BrowserAddressOpener opener;
  return opener;
}

}  // namespace kindling
