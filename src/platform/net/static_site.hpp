#pragma once
#include <filesystem>

#include "platform/net/bounded_http_server.hpp"

namespace kindling {

// A built web site served from a folder (native only): each file with its type, in the
// precompressed form the browser takes (FILE.br, FILE.gz beside it), cached for a year when
// its name carries its content's hash (name.0123abcd.js) and revalidated every time when not
// (the page, the service worker). Nothing outside the folder is reachable: no "..", no
// encoded slashes, no hidden files, no symbolic link that leads out.
class StaticSite {
 public:
  // Throws std::runtime_error when the folder is not there.
  explicit StaticSite(const std::filesystem::path& folder);

  HttpAnswer Handle(const HttpRequest& req) const;

 private:
  std::filesystem::path _root;  // canonical
};

}  // namespace kindling
