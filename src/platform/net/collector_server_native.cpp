#include "platform/net/collector_server.hpp"

#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/server_clock.hpp"
#include "platform/time/round_trip_text.hpp"
#include "platform/time/system_wall_clock.hpp"

namespace kindling {
namespace {

struct Event {
  std::string time, name, parameter, value;
};

// One line of a batch, or nothing with the reason in `why`.
std::optional<Event> ParseEvent(std::string_view line, std::string& why) {
  const nlohmann::json doc = nlohmann::json::parse(line, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  Event event;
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
  } else {
    return event;
  }
  return std::nullopt;
}

std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

struct CollectorServer::Impl {
  CollectorOptions options;
  httplib::Server server;
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  std::mutex dbMutex;
  std::thread thread;
  std::atomic<bool> ended{false};
  int port = 0;

  ~Impl() {
    sqlite3_finalize(insert);
    sqlite3_close(db);
  }

  void OpenDatabase() {
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    const std::string path = (options.dataDir / "events.sqlite").string();
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open " + path + ": " + sqlite3_errmsg(db));
    const char* schema =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY, time TEXT NOT NULL, name TEXT NOT NULL,"
        " parameter TEXT NOT NULL, value TEXT NOT NULL, received TEXT NOT NULL);";
    char* error = nullptr;
    if (sqlite3_exec(db, schema, nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string message = error ? error : "unknown error";
      sqlite3_free(error);
      throw std::runtime_error("cannot prepare " + path + ": " + message);
    }
    if (sqlite3_prepare_v2(db, "INSERT INTO events (time, name, parameter, value, received) VALUES (?, ?, ?, ?, ?)", -1,
                           &insert, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string("cannot prepare the insert: ") + sqlite3_errmsg(db));
    }
  }

  // All of the batch or none of it.
  bool Store(const std::vector<Event>& events, std::string& why) {
    const std::string received = FormatRoundTrip(SystemWallClock().UtcNow());
    std::lock_guard lock(dbMutex);
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      why = sqlite3_errmsg(db);
      return false;
    }
    for (const Event& e : events) {
      sqlite3_reset(insert);
      sqlite3_bind_text(insert, 1, e.time.c_str(), static_cast<int>(e.time.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 2, e.name.c_str(), static_cast<int>(e.name.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 3, e.parameter.c_str(), static_cast<int>(e.parameter.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 4, e.value.c_str(), static_cast<int>(e.value.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 5, received.c_str(), static_cast<int>(received.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(insert) != SQLITE_DONE) {
        why = sqlite3_errmsg(db);
        sqlite3_reset(insert);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
      }
    }
    sqlite3_reset(insert);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      why = sqlite3_errmsg(db);
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
    return true;
  }

  void ServeFile(const char* route, const char* file) {
    const std::filesystem::path path = options.dataDir / file;
    server.Get(route, [path](const httplib::Request&, httplib::Response& res) {
      if (std::optional<std::string> text = ReadWhole(path)) {
        res.set_content(*text, "application/json");
      } else {
        res.status = 404;
        res.set_content("{\"error\": \"no such file\"}", "application/json");
      }
    });
  }

  void PostEvents(const httplib::Request& req, httplib::Response& res) {
    auto fail = [&](int status, const std::string& why) {
      res.status = status;
      res.set_content(nlohmann::json{{"error", why}}.dump(), "application/json");
    };
    if (!req.get_header_value("Content-Type").starts_with("application/x-ndjson")) {
      return fail(415, "the batch must be application/x-ndjson");
    }
    std::vector<Event> events;
    std::string_view rest = req.body;
    for (std::size_t number = 1; !rest.empty(); ++number) {
      const std::size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.empty()) continue;
      std::string why;
      std::optional<Event> event = ParseEvent(line, why);
      if (!event) return fail(400, "line " + std::to_string(number) + ": " + why);
      events.push_back(std::move(*event));
    }
    std::string why;
    if (!Store(events, why)) return fail(500, "cannot store the batch: " + why);
    res.set_content(nlohmann::json{{"stored", events.size()}}.dump(), "application/json");
  }
};

CollectorServer::CollectorServer(const CollectorOptions& options) : _impl(std::make_unique<Impl>()) {
  Impl& impl = *_impl;
  impl.options = options;
  impl.OpenDatabase();
  impl.server.set_payload_max_length(options.maxBatchBytes);
  impl.server.set_default_headers({{"Access-Control-Allow-Origin", "*"},
                                   {"Access-Control-Allow-Methods", "GET, POST, OPTIONS"},
                                   {"Access-Control-Allow-Headers", "Content-Type"},
                                   {"Access-Control-Expose-Headers", "Date"}});
  // The game takes its clock from our answers when the device's is wrong.
  impl.server.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
    res.set_header("Date", FormatHttpDate(SystemWallClock().UtcNow()));
  });
  impl.ServeFile("/ab.json", "ab.json");
  impl.ServeFile("/remote.json", "remote.json");
  impl.server.Post("/events", [&impl](const httplib::Request& req, httplib::Response& res) { impl.PostEvents(req, res); });
  impl.server.Options(".*", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
  if (options.port == 0) {
    impl.port = impl.server.bind_to_any_port(options.host);
  } else if (impl.server.bind_to_port(options.host, options.port)) {
    impl.port = options.port;
  }
  if (impl.port <= 0) throw std::runtime_error("cannot listen on " + options.host + ":" + std::to_string(options.port));
}

CollectorServer::~CollectorServer() {
  Stop();
  if (_impl->thread.joinable()) _impl->thread.join();
}

int CollectorServer::Port() const { return _impl->port; }

std::string CollectorServer::BaseUrl() const {
  const std::string& host = _impl->options.host;
  const bool v6 = host.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(_impl->port);
}

void CollectorServer::Start() {
  _impl->thread = std::thread([this] {
    Run();
    _impl->ended = true;
  });
  // Until it listens, a Stop() would be lost.
  while (!_impl->server.is_running() && !_impl->ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void CollectorServer::Run() { _impl->server.listen_after_bind(); }

void CollectorServer::Stop() { _impl->server.stop(); }

}  // namespace kindling
