/*
 * Splits an http or https address into scheme, host, port and request target, or gives nothing
 * when a part is malformed. After the scheme, "host:8443?x=1#top" yields host "host", port 8443
 * and target "/?x=1".
 */
#include "platform/net/http_url.hpp"

#include <charconv>

namespace kindling {

std::optional<HttpUrl> ParseHttpUrl(std::string_view url) {
  HttpUrl out;
  if (url.starts_with("http://")) {
    url.remove_prefix(7);
  } else if (url.starts_with("https://")) {
    url.remove_prefix(8);
    out.secure = true;
    out.port = 443;
  } else {
    return std::nullopt;
  }
  // Cut first, so a slash inside the fragment is not taken for the start of the path.
  if (const std::size_t hash = url.find('#'); hash != std::string_view::npos) url = url.substr(0, hash);
  const std::size_t slash = url.find_first_of("/?");
  std::string_view authority = url.substr(0, slash);
  if (slash != std::string_view::npos) {
    out.target = std::string(url.substr(slash));
    if (out.target.front() == '?') out.target.insert(0, "/");
  }
  if (authority.find('@') != std::string_view::npos) return std::nullopt;
  std::string_view host = authority;
  std::string_view port;
  // The colons inside an IPv6 address must not be read as a port separator. The brackets stay part
  // of the host.
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(0, close + 1);
    std::string_view rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return std::nullopt;
      port = rest.substr(1);
    }
  } else if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty()) return std::nullopt;
  for (char c : host) {
    if (static_cast<unsigned char>(c) <= ' ' || c == '\\') return std::nullopt;
  }
  // A space or line break here would split the request line.
  for (char c : out.target) {
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return std::nullopt;
  }
  // An empty port, as in "host:", keeps the scheme's own. All characters must be digits of the
  // number: "80x", "0" and "65536" are refused.
  if (!port.empty()) {
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), out.port);
    if (error != std::errc() || end != port.data() + port.size() || out.port < 1 || out.port > 65535) return std::nullopt;
  }
  out.host = std::string(host);
  return out;
}

}  // namespace kindling
