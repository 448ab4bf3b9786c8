#pragma once
#include <string_view>

namespace kindling {

// Opens a web address outside the game, in the system's browser or store. The apps install
// the platform's opener; headless there is none.
class AddressOpener {
 public:
  static inline AddressOpener* Current = nullptr;

  // False when the address was refused or could not be handed on.
  virtual bool Open(std::string_view address) = 0;

 protected:
  ~AddressOpener() = default;
};

// An http or https address with a host and nothing a receiving program could take for an
// option or a second argument: no blanks, control characters or quotes.
bool IsWebAddress(std::string_view address);

// The platform's opener: the desktop's opener program (started directly with the address as
// its one argument, never through a shell), or a new tab in the browser.
AddressOpener& SystemAddressOpener();

}  // namespace kindling
