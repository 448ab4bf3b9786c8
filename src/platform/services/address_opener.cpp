/*
 * Decides which texts count as web or file addresses and builds file addresses from paths.
 * ConfiguredAddress takes a web address as it stands and otherwise tries the text as a file name
 * under the shipped pages, with an empty string as its refusal.
 */
#include "platform/services/address_opener.hpp"

#include <cctype>

namespace kindling {

namespace {

// Nothing a receiving program could take for an option or a second argument.
bool PlainCharacters(std::string_view address) {
  for (const char c : address) {
    // As signed chars, UTF-8 bytes from 0x80 up would be negative and fail the 0x20 test;
    // unsigned, they pass.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`') return false;
  }
  return true;
}

}  // namespace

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
  return PlainCharacters(address);
}

std::string FileAddress(const std::filesystem::path& absolute) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "file://";
  for (const char c : absolute.generic_string()) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      // High digit first: a space, 0x20, becomes "%20".
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

bool IsFileAddress(std::string_view address) {
  return address.starts_with("file:///") && address.find("/../") == std::string_view::npos && PlainCharacters(address);
}

std::string ConfiguredAddress(std::string_view address) {
  if (IsWebAddress(address)) return std::string(address);
  // With no slash in the set and no leading dot, the name cannot climb out of the pages' folder.
  const bool fileName = !address.empty() && address.front() != '.' &&
                        address.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-_.") == std::string_view::npos;
  if (!fileName || AddressOpener::shippedPages.empty()) return {};
  return AddressOpener::shippedPages + std::string(address);
}

}  // namespace kindling
