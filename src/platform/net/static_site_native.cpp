/*
 * Turns an HTTP request into a file's answer. The target's path is decoded and screened word by
 * word, joined to the canonical root and resolved through links, and what cannot be served becomes
 * the same 404. A packed sibling may then replace the plain file, and the tag is taken from
 * whichever was chosen, so a matching revisit ends in a 304 before the contents are read. Apart
 * from the root, set once in the constructor, nothing is kept between requests, so a changed file
 * is seen on the next one.
 */
#include "platform/net/static_site.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace kindling {
namespace {

namespace fs = std::filesystem;

constexpr const char* kForever = "public, max-age=31536000, immutable";
constexpr const char* kRevalidate = "no-cache";

HttpAnswer NotFound() { return {404, "text/plain; charset=utf-8", "not found\n"}; }

std::string_view TypeOf(std::string_view extension) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".wasm", "application/wasm"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
      {".ttf", "font/ttf"},
  }};
  for (const auto& [known, type] : kTypes) {
    if (known == extension) return type;
  }
  // An extension is matched as written, so ".PNG" or an unlisted one ends here as plain bytes.
  return "application/octet-stream";
}

// Gives -1 for a character that is no hex digit, which both the percent decoding and the hash
// check rely on.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path's words, decoded, or nothing when any of them could name something outside the
// folder or something hidden: "." and ".." words, hidden names, encoded or back slashes, NUL.
std::optional<fs::path> SafeRelative(std::string_view path) {
  // Walks the path between slashes: "/" gives index.html, "/a/" gives a/index.html, and "/a//b" is
  // refused for its empty middle word.
  if (!path.starts_with('/')) return std::nullopt;
  fs::path out;
  std::size_t start = 1;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    std::string word;
    for (std::size_t i = start; i < end; ++i) {
      char c = path[i];
      if (c == '%') {
        // Both digits must lie within this word, so a cut-off "%4" is refused. For "%41", 4 * 16 +
        // 1 = 65, the letter A.
        const int high = i + 2 < end ? HexValue(path[i + 1]) : -1;
        const int low = i + 2 < end ? HexValue(path[i + 2]) : -1;
        if (high < 0 || low < 0) return std::nullopt;
        c = static_cast<char>(high * 16 + low);
        i += 2;
      }
      // Tested after decoding, so "%2F" is caught as well. A slash let through here would split
      // one word into several when joined to the path.
      if (c == '/' || c == '\\' || c == '\0') return std::nullopt;
      word += c;
    }
    // Also runs on the decoded word, so "%2e%2e" is refused just as ".." is.
    if (word.starts_with('.')) return std::nullopt;
    // An empty last word is a folder's address: its index.html.
    if (word.empty() && end < path.size()) return std::nullopt;
    out /= word.empty() ? "index.html" : word;
    start = end + 1;
  }
  return out;
}

// name.<8 or more hex digits>.ext: the build put the content's hash in the name.
bool NamedByContent(const std::string& name) {
  const std::size_t last = name.rfind('.');
  // With the only dot at the front, last - 1 below would wrap round.
  if (last == std::string::npos || last == 0) return false;
  const std::size_t before = name.rfind('.', last - 1);
  // In "app.0123abcd.js" the dots are at 3 and 12, so 12 - 3 - 1 = 8 digits, just enough; "app.js"
  // has no second dot.
  if (before == std::string::npos || last - before - 1 < 8) return false;
  for (std::size_t i = before + 1; i < last; ++i) {
    // Upper-case hex does not count as a hash; such a name is revalidated instead of being kept
    // for a year.
    if (HexValue(name[i]) < 0 || std::isupper(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

// Whether the client takes this coding (a q of 0 refuses it).
bool Accepts(std::string_view acceptEncoding, std::string_view coding) {
  // The first list item naming the coding decides. Only the client's side is lowered, so `coding`
  // must be passed in lower case, and a "*" item is not taken as a match.
  std::size_t start = 0;
  while (start < acceptEncoding.size()) {
    const std::size_t end = std::min(acceptEncoding.find(',', start), acceptEncoding.size());
    std::string_view item = acceptEncoding.substr(start, end - start);
    start = end + 1;
    const std::size_t semicolon = item.find(';');
    std::string_view name = item.substr(0, semicolon);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (name.size() != coding.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size(); ++i) {
      same = same && std::tolower(static_cast<unsigned char>(name[i])) == coding[i];
    }
    if (!same) continue;
    if (semicolon == std::string_view::npos) return true;
    std::string_view parameter = item.substr(semicolon + 1);
    while (!parameter.empty() && parameter.front() == ' ') parameter.remove_prefix(1);
    if (!parameter.starts_with("q=")) return true;
    const std::string_view q = parameter.substr(2);
    // Any non-zero digit makes the weight positive without parsing a number: "0.5" accepts, "0"
    // and "0.000" refuse.
    return q.find_first_of("123456789") != std::string_view::npos;
  }
  return false;
}

std::optional<std::string> ReadWhole(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  // An empty file inserts nothing and sets the fail bit on `text`, but str() still gives an empty
  // string, so it is served as empty and not as missing.
  text << file.rdbuf();
  return text.str();
}

// A regular file inside the root, symbolic links followed, or nothing.
std::optional<fs::path> Inside(const fs::path& root, const fs::path& relative) {
  std::error_code ec;
  // canonical fails on a path that does not exist, so a missing file leaves through `ec`.
  const fs::path real = fs::canonical(root / relative, ec);
  if (ec || !fs::is_regular_file(real, ec)) return std::nullopt;
  // Compares whole path components, not characters: with the root /srv/site, a file under
  // /srv/site2 differs at the second name and is refused. Both paths must be canonical for this to
  // hold.
  const auto [rootEnd, realAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  if (rootEnd != root.end()) return std::nullopt;
  return real;
}

// The file's size and time of change: a new build's file gets a new tag.
std::string TagOf(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  // An empty tag tells Handle to send no ETag and skip the 304 check.
  if (ec) return {};
  const auto changed = fs::last_write_time(file, ec);
  if (ec) return {};
  const auto ticks = changed.time_since_epoch().count();
  char text[64];
  // The quotes are part of the tag, since Matches compares it with the quoted items of the header.
  // Two 16-digit numbers with the punctuation and the end take 36 characters, within the 64.
  std::snprintf(text, sizeof text, "\"%llx-%llx\"", static_cast<unsigned long long>(size), static_cast<unsigned long long>(ticks));
  return text;
}

// Whether If-None-Match names this tag (or is "*").
bool Matches(std::string_view ifNoneMatch, std::string_view tag) {
  std::size_t start = 0;
  while (start < ifNoneMatch.size()) {
    const std::size_t end = std::min(ifNoneMatch.find(',', start), ifNoneMatch.size());
    std::string_view item = ifNoneMatch.substr(start, end - start);
    start = end + 1;
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    // A weak mark is ignored, so W/"10-5f" matches "10-5f".
    if (item.starts_with("W/")) item.remove_prefix(2);
    if (item == tag || item == "*") return true;
  }
  return false;
}

}  // namespace

StaticSite::StaticSite(const fs::path& folder) {
  std::error_code ec;
  // Resolved once here, because Inside compares its components with those of resolved files.
  _root = fs::canonical(folder, ec);
  if (ec || !fs::is_directory(_root)) throw std::runtime_error("no site folder at " + folder.string());
}

HttpAnswer StaticSite::Handle(const HttpRequest& req) const {
  if (req.method != "GET" && req.method != "HEAD") return {405, "text/plain; charset=utf-8", "only GET and HEAD\n", {{"Allow", "GET, HEAD"}}};
  const std::string_view target = req.target;
  // The query is cut off before decoding, so an encoded "%3F" stays part of a file name. Without a
  // "?", substr takes the whole target.
  const std::optional<fs::path> relative = SafeRelative(target.substr(0, target.find('?')));
  if (!relative) return NotFound();
  // The plain file must exist even if a packed one ends up being sent.
  const std::optional<fs::path> file = Inside(_root, *relative);
  if (!file) return NotFound();

  const std::string name = relative->filename().string();
  // Type and cache rule come from the requested name, not the chosen file, whose ".br" or ".gz"
  // ending would hide the real type.
  HttpAnswer answer{200, std::string(TypeOf(relative->extension().string())), {}, {}};
  answer.headers.emplace_back("Cache-Control", NamedByContent(name) ? kForever : kRevalidate);
  // Sent even when the plain file is chosen, so that a shared cache keeps the answers for
  // different codings apart.
  answer.headers.emplace_back("Vary", "Accept-Encoding");
  answer.headers.emplace_back("X-Content-Type-Options", "nosniff");
  const std::string_view accepted = req.Header("accept-encoding");
  fs::path chosen = *file;
  std::string coding;
  // Tried in this order, so br wins when both are accepted and present; a missing packed file
  // falls through to the next, then to the plain one.
  for (const auto& [packing, suffix] : {std::pair{"br", ".br"}, std::pair{"gzip", ".gz"}}) {
    if (!Accepts(accepted, packing)) continue;
    // The packed file gets its own containment check, as it may be a link itself.
    if (const std::optional<fs::path> packed = Inside(_root, fs::path(*relative) += suffix)) {
      chosen = *packed;
      coding = packing;
      break;
    }
  }
  // A revisit of a file that did not change is answered without it.
  const std::string tag = TagOf(chosen);
  if (!tag.empty()) answer.headers.emplace_back("ETag", tag);
  if (!coding.empty()) answer.headers.emplace_back("Content-Encoding", coding);
  if (!tag.empty() && Matches(req.Header("if-none-match"), tag)) {
    // The caching headers and the tag are already in place and go out with the 304; the body stays
    // empty.
    answer.status = 304;
    return answer;
  }
  std::optional<std::string> body = ReadWhole(chosen);
  // The file can vanish or be unreadable after the checks above; the half-built answer is then
  // dropped for a 404.
  if (!body) return NotFound();
  answer.body = std::move(*body);
  return answer;
}

}  // namespace kindling
