/*
 * Answers the game's requests for two JSON files and takes in its batches of analytics events.
 * Collector::Handle() passes a request to Route(), which picks ServeFile() or PostEvents(); the
 * latter turns the body into events with ParseEvent() and hands them to the EventSink in one
 * Store() call, whose outcome sets the status. CollectorServer joins a Collector to a
 * BoundedHttpServer and runs it on its own thread or the caller's.
 */
#include "platform/net/collector_server.hpp"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/bounded_http_server.hpp"
#include "platform/net/event_sink.hpp"
#include "platform/time/round_trip_text.hpp"
#include "platform/time/system_wall_clock.hpp"

namespace kindling {
namespace {

// The game's own ids are 32 hex digits; anything much longer is not one.
constexpr std::size_t kMaxEventIdLength = 64;

// One line of a batch, or nothing with the reason in `why`.
std::optional<CollectedEvent> ParseEvent(std::string_view line, std::string& why) {
  const nlohmann::json doc = nlohmann::json::parse(line, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  CollectedEvent event;
  // An absent member fails only when required, and otherwise leaves `out` empty. One that is
  // present must be a string, so null fails even for an optional member; a required one must also
  // be non-empty.
  auto text = [&](const char* member, std::string& out, bool required) {
    auto found = doc.find(member);
    if (found == doc.end()) return !required;
    if (!found->is_string()) return false;
    out = found->get<std::string>();
    return !required || !out.empty();
  };
  if (!text("time", event.time, true) || !ParseRoundTrip(event.time)) {
    why = "time must be a round-trip date-time text";
  } else if (!text("name", event.name, true)) {
    why = "name must be a non-empty text";
  } else if (!text("parameter", event.parameter, false) || !text("value", event.value, false)) {
    why = "parameter and value must be texts";
  } else if (!text("id", event.id, false) || event.id.size() > kMaxEventIdLength ||
             !text("install", event.install, false) || event.install.size() > kMaxEventIdLength ||
             !text("session", event.session, false) || event.session.size() > kMaxEventIdLength) {
    why = "id, install and session must be texts of at most 64 characters";
  } else {
    return event;
  }
  return std::nullopt;
}

HttpAnswer Error(int status, const std::string& why) { return {status, "application/json", nlohmann::json{{"error", why}}.dump()}; }

// Runs for each request, so an edited file shows in the next answer. Nothing means the file could
// not be opened; an empty file gives an empty text.
std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

struct Collector::Impl {
  std::filesystem::path dataDir;
  std::unique_ptr<EventSink> sink;
  // Ids for events from games that send none, so a store keyed by id keeps every one of them.
  std::mutex idMutex;
  const std::uint64_t idTail = std::mt19937_64{std::random_device{}()}();
  std::uint64_t idCount = 0;

  std::string ServerEventId() {
    std::lock_guard lock(idMutex);
    // The second, then a count, so the index of ids grows at its end (random keys scattered
    // every insert over the index and made the collector a fifth as fast), then a random tail so
    // two servers' ids differ.
    char text[40];
    // 8 + 10 + 1 + 13 makes 32 characters; the masks hold each number to its width, so count 26
    // reads 000000001a and the length is fixed. 's' is no hex digit, so such an id cannot equal a
    // game id of 32 hex digits.
    std::snprintf(text, sizeof text, "%08llx%010llxs%013llx", static_cast<unsigned long long>(std::time(nullptr)) & 0xffffffffULL,
                  static_cast<unsigned long long>(++idCount) & 0xffffffffffULL,
                  static_cast<unsigned long long>(idTail) & 0xfffffffffffffULL);
    return text;
  }

  HttpAnswer ServeFile(const char* file) const {
    if (std::optional<std::string> text = ReadWhole(dataDir / file)) return {200, "application/json", *text};
    return Error(404, "no such file");
  }

  HttpAnswer PostEvents(const HttpRequest& req) {
    if (!req.contentType.starts_with("application/x-ndjson")) return Error(415, "the batch must be application/x-ndjson");
    // Every line is parsed before the one Store() call, so a malformed last line leaves nothing
    // stored. An empty body passes an empty batch on.
    std::vector<CollectedEvent> events;
    std::string_view rest = req.body;
    for (std::size_t number = 1; !rest.empty(); ++number) {
      const std::size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.empty()) continue;
      std::string why;
      std::optional<CollectedEvent> event = ParseEvent(line, why);
      if (!event) return Error(400, "line " + std::to_string(number) + ": " + why);
      // The id is new on each request, so only an event that brings its own id can be recognised
      // when the batch comes again.
      if (event->id.empty()) event->id = ServerEventId();
      events.push_back(std::move(*event));
    }
    std::string why;
    switch (sink->Store(events, FormatRoundTrip(SystemWallClock().UtcNow()), why)) {
      case EventSink::Outcome::Stored:
        // The size of the batch, including events whose ids were stored earlier.
        return {200, "application/json", nlohmann::json{{"stored", events.size()}}.dump()};
      case EventSink::Outcome::Unavailable: {
        // The game keeps the batch and sends it again; it is acknowledged only once stored.
        HttpAnswer busy = Error(503, "cannot store the batch now: " + why);
        busy.headers.emplace_back("Retry-After", "5");
        return busy;
      }
      case EventSink::Outcome::Failed:
        break;
    }
    return Error(500, "cannot store the batch: " + why);
  }

  HttpAnswer Route(const HttpRequest& req) {
    const std::string_view path = std::string_view(req.target).substr(0, req.target.find('?'));
    // A browser's preflight is answered before the path is looked at, so every path gets 204.
    if (req.method == "OPTIONS") return {204, "", ""};
    const bool get = req.method == "GET" || req.method == "HEAD";
    if (get && path == "/ab.json") return ServeFile("ab.json");
    if (get && path == "/remote.json") return ServeFile("remote.json");
    if (req.method == "POST" && path == "/events") return PostEvents(req);
    return Error(404, "no such address");
  }
};

Collector::Collector(const std::filesystem::path& dataDir, std::string_view eventsAddress) : _impl(std::make_unique<Impl>()) {
  _impl->dataDir = dataDir;
  _impl->sink = OpenEventSink(eventsAddress, dataDir);
}

std::string Collector::EventsPlace() const { return _impl->sink->Describe(); }

Collector::~Collector() = default;

// Keep these paths in step with Route(): a server that asks here first would not pass on an
// address missing from this list.
bool Collector::Serves(std::string_view path) { return path == "/ab.json" || path == "/remote.json" || path == "/events"; }

HttpAnswer Collector::Handle(const HttpRequest& req) { return _impl->Route(req); }

HttpHeaders Collector::CrossOriginHeaders() {
  return {{"Access-Control-Allow-Origin", "*"},
          {"Access-Control-Allow-Methods", "GET, POST, PUT, OPTIONS"},
          {"Access-Control-Allow-Headers", "Content-Type, Authorization"},
          {"Access-Control-Expose-Headers", "Date"}};
}

// Members are destroyed in reverse order, so the server goes before the collector that its handler
// refers to. Both live in the heap-held Impl, which keeps that reference valid.
struct CollectorServer::Impl {
  CollectorOptions options;
  std::optional<Collector> collector;
  std::optional<BoundedHttpServer> server;
  std::thread thread;
};

CollectorServer::CollectorServer(const CollectorOptions& options) : _impl(std::make_unique<Impl>()) {
  Impl& impl = *_impl;
  impl.options = options;
  // Opened before the server binds its port, so a store that cannot be opened throws with no port
  // taken.
  Collector& collector = impl.collector.emplace(options.dataDir, options.eventsAddress);
  HttpServerOptions http{options.host, options.port, options.limits, Collector::CrossOriginHeaders()};
  http.limits.maxBodyBytes = options.maxBatchBytes;
  impl.server.emplace(http, [&collector](const HttpRequest& req) { return collector.Handle(req); });
}

CollectorServer::~CollectorServer() {
  // Stop() makes Run() return, and the join must follow: destroying a joinable std::thread
  // terminates the program, and the thread still uses this object.
  Stop();
  if (_impl->thread.joinable()) _impl->thread.join();
}

int CollectorServer::Port() const { return _impl->server->Port(); }

std::string CollectorServer::BaseUrl() const { return _impl->server->BaseUrl(); }

// The port listens from construction on: requests that come before the threads run wait.
void CollectorServer::Start() {
  // Call Start() once: the thread stays joinable until the destructor, and assigning over a
  // joinable std::thread terminates the program.
  _impl->thread = std::thread([this] { Run(); });
}

void CollectorServer::Run() { _impl->server->Run(); }

void CollectorServer::Stop() { _impl->server->Stop(); }

}  // namespace kindling
