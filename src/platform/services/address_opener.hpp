#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace kindling {

// Opens a web address outside the game, in the system's browser or store. The apps install
// the platform's opener; headless there is none.
class AddressOpener {
 public:
  static inline AddressOpener* Current = nullptr;
  // The address of the folder of pages shipped with the game (ending in '/'): the site's own
  // folder in the browser, the assets folder as a file:// address beside the window. Set by the
  // apps; empty headless.
  static inline std::string shippedPages;

  // False when the address was refused or could not be handed on.
  virtual bool Open(std::string_view address) = 0;

 protected:
  ~AddressOpener() = default;
};

// An http or https address with a host and nothing a receiving program could take for an
// option or a second argument: no blanks, control characters or quotes.
bool IsWebAddress(std::string_view address);

// A local file's address, file:///..., with anything but letters, digits and "/-._~" escaped.
std::string FileAddress(const std::filesystem::path& absolute);
bool IsFileAddress(std::string_view address);

// An address as configured: a web address as it is, a plain file name ("privacy.html") as that
// page among the shipped ones; empty when it is neither, or no shipped pages are known.
std::string ConfiguredAddress(std::string_view address);

// The platform's opener: the desktop's opener program (started directly with the address as
// its one argument, never through a shell; web addresses and the shipped pages' file
// addresses), or a new tab in the browser.
AddressOpener& SystemAddressOpener();

}  // namespace kindling
