/*
 * Judges an address by its text alone, without parsing or resolving it; the scheme prefixes match
 * in lower case only.
 */
#include "platform/services/address_opener.hpp"

namespace kindling {

bool IsWebAddress(std::string_view address) {
  std::string_view rest;
  if (address.starts_with("https://")) {
    rest = address.substr(8);
  } else if (address.starts_with("http://")) {
    rest = address.substr(7);
  } else {
    return false;
  }
  if (rest.empty() || rest.front() == '/' || rest.front() == ':' || rest.front() == '?' || rest.front() == '#') return false;
  for (const char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    // Without the unsigned cast, bytes from 0x80 up could compare as negative and be refused as
    // blanks.
    if (byte <= 0x20 || byte == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`') return false;
  }
  return true;
}

}  // namespace kindling
