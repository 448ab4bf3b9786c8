#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kindling {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method, target, contentType, body;
  // Names in lower case, in the order they came.
  HttpHeaders headers = {};
  // The peer's IP address as text (a proxy in front shows as itself).
  std::string remoteAddress = {};
  // The first header of that lower-case name, or empty.
  std::string_view Header(std::string_view lowerName) const;
};

struct HttpAnswer {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  // Sent after the server's own headers (Cache-Control, Content-Encoding, ...).
  HttpHeaders headers = {};
};

// What one client may take of the server, so a slow or hostile one cannot hold it.
struct ConnectionLimits {
  // Bodies over this are refused with 413 the moment they pass it, chunked or not.
  std::size_t maxBodyBytes = 1 << 20;
  // Lower limits for the targets that start with a prefix (the first that matches), held the
  // same way, e.g. {"/cloud/", 256 KB}.
  std::vector<std::pair<std::string, std::size_t>> bodyLimitsByPrefix = {};
  // From the first byte of a request (or the end of the last answer) to its last header line.
  std::chrono::milliseconds headerDeadline{10'000};
  // From the end of the headers to the last byte of the body.
  std::chrono::milliseconds bodyDeadline{30'000};
  // Connections over this are closed as they arrive.
  int maxConnections = 512;
  // The same for the connections from one address, so one client cannot take them all; not for
  // the addresses in uncappedAddresses (a reverse proxy in front, which speaks for everyone).
  int maxConnectionsPerAddress = 64;
  std::vector<std::string> uncappedAddresses = {};
  int threads = 4;
};

struct HttpServerOptions {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port (see Port())
  ConnectionLimits limits = {};
  // Sent with every answer, refusals included; a Date is always added.
  std::vector<std::pair<std::string, std::string>> headers;
};

// An HTTP/1.1 server (native only) whose clients wait on no thread: each connection is read
// under its deadlines, and only a whole request reaches the handler, on one of a few threads.
// Kept-alive connections answer without the Nagle delay.
class BoundedHttpServer {
 public:
  using Handler = std::function<HttpAnswer(const HttpRequest&)>;
  // Binds and listens; throws std::runtime_error when it cannot.
  BoundedHttpServer(const HttpServerOptions& options, Handler handler);
  ~BoundedHttpServer();
  BoundedHttpServer(const BoundedHttpServer&) = delete;
  BoundedHttpServer& operator=(const BoundedHttpServer&) = delete;

  int Port() const;
  // http://host:port, for printing and for clients.
  std::string BaseUrl() const;
  // Serves on the calling thread (and the other threads of the limits) until Stop().
  void Run();
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace kindling
