#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace kindling {

// An absolute http:// or https:// address split for a request. Nothing else is fetched: no other
// scheme, no user name or password in the address, no fragment sent.
struct HttpUrl {
  bool secure = false;
  std::string host;  // a name, an IPv4 address or a bracketed IPv6 address
  int port = 80;
  std::string target = "/";  // path and query
};

std::optional<HttpUrl> ParseHttpUrl(std::string_view url);

}  // namespace kindling
