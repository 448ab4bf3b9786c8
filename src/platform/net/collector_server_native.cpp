#include "platform/net/collector_server.hpp"

#include <sqlite3.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/bounded_http_server.hpp"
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

HttpAnswer Error(int status, const std::string& why) { return {status, "application/json", nlohmann::json{{"error", why}}.dump()}; }

std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A batch waiting for its transaction.
struct Pending {
  const std::vector<Event>& events;
  std::string received;
  std::string why = {};
  bool stored = false;
  bool done = false;
};

}  // namespace

struct Collector::Impl {
  std::filesystem::path dataDir;
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  std::mutex queueMutex;
  std::condition_variable written;
  std::vector<Pending*> queue;
  bool writing = false;

  ~Impl() {
    sqlite3_finalize(insert);
    sqlite3_close(db);
  }

  void OpenDatabase() {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::string path = (dataDir / "events.sqlite").string();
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

  // All of the batch or none of it. Batches that arrive while a transaction is being written
  // share the next one, each in a savepoint of its own: one disk flush for all of them.
  bool Store(const std::vector<Event>& events, std::string& why) {
    Pending mine{events, FormatRoundTrip(SystemWallClock().UtcNow())};
    std::unique_lock lock(queueMutex);
    queue.push_back(&mine);
    while (!mine.done) {
      if (writing) {
        written.wait(lock);
        continue;
      }
      writing = true;
      std::vector<Pending*> group;
      group.swap(queue);
      lock.unlock();
      WriteTogether(group);
      lock.lock();
      for (Pending* batch : group) batch->done = true;
      writing = false;
      written.notify_all();
    }
    why = mine.why;
    return mine.stored;
  }

  void WriteTogether(const std::vector<Pending*>& group) {
    auto failAll = [&] {
      for (Pending* batch : group) {
        batch->stored = false;
        if (batch->why.empty()) batch->why = sqlite3_errmsg(db);
      }
    };
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return failAll();
    for (Pending* batch : group) {
      sqlite3_exec(db, "SAVEPOINT batch", nullptr, nullptr, nullptr);
      batch->stored = InsertAll(*batch);
      if (!batch->stored) {
        batch->why = sqlite3_errmsg(db);
        sqlite3_exec(db, "ROLLBACK TO batch", nullptr, nullptr, nullptr);
      }
      sqlite3_exec(db, "RELEASE batch", nullptr, nullptr, nullptr);
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      failAll();
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
  }

  bool InsertAll(const Pending& batch) {
    for (const Event& e : batch.events) {
      sqlite3_bind_text(insert, 1, e.time.c_str(), static_cast<int>(e.time.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 2, e.name.c_str(), static_cast<int>(e.name.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 3, e.parameter.c_str(), static_cast<int>(e.parameter.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 4, e.value.c_str(), static_cast<int>(e.value.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 5, batch.received.c_str(), static_cast<int>(batch.received.size()), SQLITE_TRANSIENT);
      const bool done = sqlite3_step(insert) == SQLITE_DONE;
      sqlite3_reset(insert);
      if (!done) return false;
    }
    return true;
  }

  HttpAnswer ServeFile(const char* file) const {
    if (std::optional<std::string> text = ReadWhole(dataDir / file)) return {200, "application/json", *text};
    return Error(404, "no such file");
  }

  HttpAnswer PostEvents(const HttpRequest& req) {
    if (!req.contentType.starts_with("application/x-ndjson")) return Error(415, "the batch must be application/x-ndjson");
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
      if (!event) return Error(400, "line " + std::to_string(number) + ": " + why);
      events.push_back(std::move(*event));
    }
    std::string why;
    if (!Store(events, why)) return Error(500, "cannot store the batch: " + why);
    return {200, "application/json", nlohmann::json{{"stored", events.size()}}.dump()};
  }

  HttpAnswer Route(const HttpRequest& req) {
    const std::string_view path = std::string_view(req.target).substr(0, req.target.find('?'));
    if (req.method == "OPTIONS") return {204, "", ""};
    const bool get = req.method == "GET" || req.method == "HEAD";
    if (get && path == "/ab.json") return ServeFile("ab.json");
    if (get && path == "/remote.json") return ServeFile("remote.json");
    if (req.method == "POST" && path == "/events") return PostEvents(req);
    return Error(404, "no such address");
  }
};

Collector::Collector(const std::filesystem::path& dataDir) : _impl(std::make_unique<Impl>()) {
  _impl->dataDir = dataDir;
  _impl->OpenDatabase();
}

Collector::~Collector() = default;

bool Collector::Serves(std::string_view path) { return path == "/ab.json" || path == "/remote.json" || path == "/events"; }

HttpAnswer Collector::Handle(const HttpRequest& req) { return _impl->Route(req); }

HttpHeaders Collector::CrossOriginHeaders() {
  return {{"Access-Control-Allow-Origin", "*"},
          {"Access-Control-Allow-Methods", "GET, POST, PUT, OPTIONS"},
          {"Access-Control-Allow-Headers", "Content-Type, Authorization"},
          {"Access-Control-Expose-Headers", "Date"}};
}

struct CollectorServer::Impl {
  CollectorOptions options;
  std::optional<Collector> collector;
  std::optional<BoundedHttpServer> server;
  std::thread thread;
};

CollectorServer::CollectorServer(const CollectorOptions& options) : _impl(std::make_unique<Impl>()) {
  Impl& impl = *_impl;
  impl.options = options;
  Collector& collector = impl.collector.emplace(options.dataDir);
  HttpServerOptions http{options.host, options.port, options.limits, Collector::CrossOriginHeaders()};
  http.limits.maxBodyBytes = options.maxBatchBytes;
  impl.server.emplace(http, [&collector](const HttpRequest& req) { return collector.Handle(req); });
}

CollectorServer::~CollectorServer() {
  Stop();
  if (_impl->thread.joinable()) _impl->thread.join();
}

int CollectorServer::Port() const { return _impl->server->Port(); }

std::string CollectorServer::BaseUrl() const { return _impl->server->BaseUrl(); }

// The port listens from construction on: requests that come before the threads run wait.
void CollectorServer::Start() {
  _impl->thread = std::thread([this] { Run(); });
}

void CollectorServer::Run() { _impl->server->Run(); }

void CollectorServer::Stop() { _impl->server->Stop(); }

}  // namespace kindling
