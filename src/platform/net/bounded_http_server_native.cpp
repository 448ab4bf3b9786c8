/*
 * A small HTTP/1.1 server on Boost.Asio and Beast. The accept loop counts each new socket in
 * against the limits and hands it to a Connection, which reads the headers, then the body, calls
 * the handler and writes the answer. It then either starts on the next request or drains what the
 * client still sends and closes. Each pending operation holds a shared_ptr to its Connection, so a
 * connection lives exactly as long as it has something to wait for. The counters and options in
 * Shared are used from all the serving threads.
 */
#include "platform/net/bounded_http_server.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "platform/net/server_clock.hpp"
#include "platform/time/system_wall_clock.hpp"

namespace kindling {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// After a refusal the client may still be sending: read a little of it so the refusal is not
// lost to a reset, then close.
constexpr std::size_t kDrainBytes = 256 * 1024;
constexpr std::chrono::milliseconds kDrainTime{1000};

// What every connection reads.
struct Shared {
  HttpServerOptions options;
  BoundedHttpServer::Handler handler;
  // Raised in the accept loop and lowered by ~Connection, which may run on another thread, hence
  // the atomic.
  std::atomic<int> open{0};
  std::mutex perAddressMutex;
  // Holds only addresses with at least one counted connection, so it does not grow with every
  // client ever seen.
  std::unordered_map<std::string, int> openPerAddress;

  // Counts the connection in, or false when its address has its share already.
  bool Admit(const std::string& address) {
    const ConnectionLimits& limits = options.limits;
    if (std::find(limits.uncappedAddresses.begin(), limits.uncappedAddresses.end(), address) != limits.uncappedAddresses.end()) {
      return true;
    }
    std::lock_guard lock(perAddressMutex);
    int& count = openPerAddress[address];
    if (count >= limits.maxConnectionsPerAddress) {
      // The lookup above inserted a zero entry if the address was new; with a cap of 0 it is
      // refused at once and that entry must go again.
      if (count == 0) openPerAddress.erase(address);
      return false;
    }
    ++count;
    return true;
  }
  void Release(const std::string& address) {
    std::lock_guard lock(perAddressMutex);
    auto found = openPerAddress.find(address);
    // Uncapped addresses were let in without being counted, so there may be nothing to give back.
    if (found == openPerAddress.end()) return;
    if (--found->second <= 0) openPerAddress.erase(found);
  }
};

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(Shared& server, tcp::socket socket, std::string address)
      : _server(server), _stream(std::move(socket)), _address(std::move(address)) {}
  // Runs when the last pending handler lets go of the connection, whatever ended it. It undoes the
  // Admit and the increment of `open` made on accepting, so each must have happened exactly once
  // before construction.
  ~Connection() {
    _server.Release(_address);
    --_server.open;
  }

  void ReadHeader() {
    // A parser reads a single message, so each request gets a new one. _buffer is kept, because it
    // may already hold the first bytes of the next request.
    _parser.emplace();
    _parser->header_limit(16 * 1024);
    _parser->body_limit(_server.options.limits.maxBodyBytes);
    _stream.expires_after(_server.options.limits.headerDeadline);
    http::async_read_header(_stream, _buffer, *_parser,
                            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
  }

 private:
  void OnHeader(beast::error_code ec) {
    if (ec) return Fail(ec);
    // The parser checked the whole server's limit; a lower one for this target is checked here,
    // on the length a client announced and on what it sends.
    const beast::string_view target = _parser->get().target();
    const std::size_t limit = BodyLimitFor({target.data(), target.size()});
    if (limit < _server.options.limits.maxBodyBytes) {
      // A chunked body announces no length, counts as 0 here and passes; the lowered body_limit
      // then stops it while it is being read.
      if (_parser->content_length().value_or(0) > limit) return Fail(http::error::body_limit);
      _parser->body_limit(limit);
    }
    _stream.expires_after(_server.options.limits.bodyDeadline);
    // A client that asks first gets its go-ahead (a body over the limit was refused already).
    if (beast::iequals(_parser->get()[http::field::expect], "100-continue")) {
      // The write only borrows the response, so the handler captures `go` to keep it alive until
      // the write is done.
      auto go = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
      return http::async_write(_stream, *go, [self = shared_from_this(), go](beast::error_code wrote, std::size_t) {
        if (wrote) return self->Fail(wrote);
        self->ReadBody();
      });
    }
    ReadBody();
  }

  std::size_t BodyLimitFor(std::string_view target) const {
    // The first match wins, not the longest: with "/a/" listed before "/a/b/", the target "/a/b/x"
    // gets the limit of "/a/". List the narrower prefix first.
    for (const auto& [prefix, limit] : _server.options.limits.bodyLimitsByPrefix) {
      if (target.starts_with(prefix)) return limit;
    }
    return _server.options.limits.maxBodyBytes;
  }

  void ReadBody() {
    http::async_read(_stream, _buffer, *_parser,
                     [self = shared_from_this()](beast::error_code read, std::size_t) { self->OnBody(read); });
  }

  void OnBody(beast::error_code ec) {
    if (ec) return Fail(ec);
    const http::request<http::string_body>& request = _parser->get();
    HttpRequest asked{std::string(request.method_string()), std::string(request.target()),
                      std::string(request[http::field::content_type]), request.body()};
    for (const auto& field : request) {
      std::string name(field.name_string());
      // tolower is undefined for negative values, which a plain char above 127 can be, hence the
      // cast.
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      asked.headers.emplace_back(std::move(name), std::string(field.value()));
    }
    asked.remoteAddress = _address;
    HttpAnswer answer;
    try {
      // The handler runs right here on a serving thread and keeps it busy until it returns,
      // possibly alongside calls for other connections, so it must tolerate being called
      // concurrently.
      answer = _server.handler(asked);
    } catch (const std::exception&) {
      answer = {500, "application/json", std::string("{\"error\": \"internal error\"}")};
    }
    Answer(answer, request.keep_alive(), request.method() == http::verb::head);
  }

  // A request that cannot be read whole is answered (when a client can still take it) and ends
  // the connection.
  void Fail(beast::error_code ec) {
    // Both limit errors belong to the same category as the parse errors below, so they must be
    // picked out first or they would be answered with 400.
    if (ec == http::error::body_limit) return Answer({413, "application/json", "{\"error\": \"the body is too large\"}"}, false);
    if (ec == http::error::header_limit) return Answer({431, "application/json", "{\"error\": \"the headers are too large\"}"}, false);
    const bool malformed = ec.category() == http::make_error_code(http::error::bad_method).category() &&
                           ec != http::error::end_of_stream && ec != http::error::partial_message;
    if (malformed) return Answer({400, "application/json", "{\"error\": \"not an HTTP request\"}"}, false);
    // Gone, or past a deadline.
    beast::error_code ignored;
    // No new operation is started after this, so the connection is destroyed once the current
    // handler returns.
    _stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
  }

  // A HEAD answer has the headers of the GET answer, its Content-Length included, and no body.
  void Answer(const HttpAnswer& answer, bool keepAlive, bool head = false) {
    // The reply is a member because the asynchronous write reads from it after this method has
    // returned.
    _reply = {};
    _reply.result(static_cast<unsigned>(answer.status));
    _reply.version(11);
    // set() replaces a header of the same name, so the order is the precedence: the handler's own
    // headers come last and win over the server's, the Date and the content type.
    for (const auto& [name, value] : _server.options.headers) _reply.set(name, value);
    _reply.set(http::field::date, FormatHttpDate(SystemWallClock().UtcNow()));
    if (!answer.body.empty()) _reply.set(http::field::content_type, answer.contentType);
    for (const auto& [name, value] : answer.headers) _reply.set(name, value);
    _reply.keep_alive(keepAlive);
    if (head) {
      // The body stays empty, so prepare_payload would announce 0; the length is set by hand from
      // the body a GET would have had.
      _reply.content_length(answer.body.size());
    } else if (answer.status == 204 || answer.status == 304) {
      // No body by definition, and no length of one (a 304's would be the file's).
    } else {
      _reply.body() = answer.body;
      _reply.prepare_payload();
    }
    _stream.expires_after(_server.options.limits.bodyDeadline);
    http::async_write(_stream, _reply, [self = shared_from_this(), keepAlive](beast::error_code ec, std::size_t) {
      if (ec) return;
      if (keepAlive) return self->ReadHeader();
      self->Drain();
    });
  }

  void Drain() {
    beast::error_code ignored;
    _stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
    // Set once for the whole drain, not for each read, so a client that keeps trickling bytes is
    // still dropped after kDrainTime.
    _stream.expires_after(kDrainTime);
    _buffer.clear();
    DrainSome();
  }

  void DrainSome() {
    // The bytes are never committed to the buffer, so each read reuses the same space and only the
    // count is kept. With full reads of 16 KB the 256 KB are reached after 16 rounds.
    _stream.async_read_some(_buffer.prepare(16 * 1024), [self = shared_from_this()](beast::error_code ec, std::size_t n) {
      self->_drained += n;
      if (ec || self->_drained >= kDrainBytes) return;
      self->DrainSome();
    });
  }

  Shared& _server;
  beast::tcp_stream _stream;
  const std::string _address;
  beast::flat_buffer _buffer;
  std::optional<http::request_parser<http::string_body>> _parser;
  http::response<http::string_body> _reply;
  std::size_t _drained = 0;
};

}  // namespace

std::string_view HttpRequest::Header(std::string_view lowerName) const {
  for (const auto& [name, value] : headers) {
    if (name == lowerName) return value;
  }
  return {};
}

struct BoundedHttpServer::Impl {
  Shared shared;  // outlives the connections the io_context still holds
  // Members are destroyed in reverse order: the acceptor first, then io, which drops the pending
  // handlers and with them the connections, whose destructors still use `shared`. Keep this order.
  asio::io_context io;
  tcp::acceptor acceptor{io};
  int port = 0;

  void Accept();
};

void BoundedHttpServer::Impl::Accept() {
  // Each connection's handlers, its deadline's included, run one at a time on a strand of its own.
  acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted) return;
    if (!ec) {
      beast::error_code noPeer;
      const tcp::endpoint peer = socket.remote_endpoint(noPeer);
      std::string address = noPeer ? std::string() : peer.address().to_string();
      // The total is tested first because Admit already counts the connection in: the other way
      // round, a socket refused for the total would leave its address counted forever.
      if (shared.open.load() >= shared.options.limits.maxConnections || !shared.Admit(address)) {
        beast::error_code ignored;
        socket.close(ignored);
      } else {
        ++shared.open;
        beast::error_code ignored;
        // An answer goes out whole at once; on kept-alive connections Nagle would hold it.
        socket.set_option(tcp::no_delay(true), ignored);
        std::make_shared<Connection>(shared, std::move(socket), std::move(address))->ReadHeader();
      }
    }
    // Only one accept is pending at a time, so nothing else raises `open` between the test and the
    // increment. Other accept errors also come through here, and the loop goes on.
    Accept();
  });
}

BoundedHttpServer::BoundedHttpServer(const HttpServerOptions& options, Handler handler) : _impl(std::make_unique<Impl>()) {
  Impl& impl = *_impl;
  impl.shared.options = options;
  impl.shared.handler = std::move(handler);
  const std::string where = options.host + ":" + std::to_string(options.port);
  try {
    tcp::resolver resolver(impl.io);
    // Only the first address the host name resolves to is bound.
    const tcp::endpoint endpoint = *resolver.resolve(options.host, std::to_string(options.port), tcp::resolver::passive).begin();
    impl.acceptor.open(endpoint.protocol());
    impl.acceptor.set_option(asio::socket_base::reuse_address(true));
    impl.acceptor.bind(endpoint);
    impl.acceptor.listen(asio::socket_base::max_listen_connections);
    // With port 0 the system picks one at bind, so the real number is read back from the socket.
    impl.port = impl.acceptor.local_endpoint().port();
  } catch (const std::exception& e) {
    throw std::runtime_error("cannot listen on " + where + ": " + e.what());
  }
  // This only queues the first accept; connections are not taken up until Run().
  impl.Accept();
}

BoundedHttpServer::~BoundedHttpServer() = default;

int BoundedHttpServer::Port() const { return _impl->port; }

std::string BoundedHttpServer::BaseUrl() const {
  const std::string& host = _impl->shared.options.host;
  const bool v6 = host.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(Port());
}

void BoundedHttpServer::Run() {
  std::vector<std::thread> others;
  // Counting starts at 1 because the calling thread serves too: 4 threads means 3 extra ones.
  for (int i = 1; i < _impl->shared.options.limits.threads; ++i) others.emplace_back([this] { _impl->io.run(); });
  _impl->io.run();
  for (std::thread& other : others) other.join();
}

// Returns without waiting; Run() comes back once its threads have left the handlers they are in.
// Answers still being written are not completed, and as the io_context is never restarted, a later
// Run() returns at once.
void BoundedHttpServer::Stop() { _impl->io.stop(); }

}  // namespace kindling
