#pragma once
#include <string>
#include <string_view>

namespace kindling {

// Opens a web address in the system browser. A driver that can registers one in Current.
class AddressOpener {
 public:
  static inline AddressOpener* Current = nullptr;

  virtual void Open(const std::string& address) = 0;

 protected:
  ~AddressOpener() = default;
};

// Only plain http and https addresses go out; anything else, or no opener, is logged and dropped.
// Returns whether the address was handed on.
bool OpenAddress(std::string_view address);

}  // namespace kindling
