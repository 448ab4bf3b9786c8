#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/net/bounded_http_server.hpp"

namespace kindling {

struct CollectorOptions {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port (see Port())
  std::filesystem::path dataDir;
  std::size_t maxBatchBytes = 1 << 20;
  // Deadlines and the connection cap (its body limit is maxBatchBytes).
  ConnectionLimits limits = {};
  // Where the events go (see OpenEventSink); empty: DIR/events.sqlite.
  std::string eventsAddress = {};
};

// The collector's addresses (below), for a server that holds other parts beside them.
class Collector {
 public:
  // Events go where `eventsAddress` says (OpenEventSink: DIR/events.sqlite when empty); throws
  // std::runtime_error or std::invalid_argument with a message when it cannot open them.
  explicit Collector(const std::filesystem::path& dataDir, std::string_view eventsAddress = {});
  ~Collector();
  Collector(const Collector&) = delete;
  Collector& operator=(const Collector&) = delete;

  // Whether a request for this path (no query) is the collector's to answer.
  static bool Serves(std::string_view path);
  HttpAnswer Handle(const HttpRequest& req);
  // Where the events are kept, for the server's first line.
  std::string EventsPlace() const;
  // What lets the browser game on another address use the server (its cloud saves send PUT and
  // Authorization too) and read the Date it takes its clock from.
  static HttpHeaders CrossOriginHeaders();

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

// The game's own small server (native only): the A/B file and the remote values from a
// folder, and the analytics batches into that folder's SQLite file. A designer edits
// DIR/ab.json and DIR/remote.json while it runs and reads DIR/events.sqlite with sqlite3.
//
//   GET  /ab.json      DIR/ab.json as it is, 404 when absent
//   GET  /remote.json  DIR/remote.json (a flat object of key to value text), 404 when absent
//   POST /events       JSON lines {"id", "time", "name", "parameter", "value"} (id optional);
//                      all stored at once and answered {"stored": N}, or none and 400 when any
//                      line is malformed, 503 when the events' store is out of reach (the game
//                      sends the batch again; an id already stored counts once); 413 as soon
//                      as a body passes maxBatchBytes, chunked or not
// Every answer allows any origin, so the browser game on another address can use it.
class CollectorServer {
 public:
  // Opens (or makes) DIR/events.sqlite and binds the port; throws std::runtime_error with a
  // message when either fails.
  explicit CollectorServer(const CollectorOptions& options);
  ~CollectorServer();
  CollectorServer(const CollectorServer&) = delete;
  CollectorServer& operator=(const CollectorServer&) = delete;

  int Port() const;
  std::string BaseUrl() const;
  // Serves on a thread of its own until Stop() or destruction.
  void Start();
  // Serves on the calling thread until Stop().
  void Run();
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace kindling
