// The native HTTP client: a small pool of worker threads runs the requests on cpp-httplib; the
// answers wait in a queue that Poll() empties on the main thread.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/http_client.hpp"
#include "platform/net/http_url.hpp"

namespace kindling {
namespace {

constexpr int kWorkers = 2;

struct Request {
  std::string method;
  std::string url;
  std::string contentType;
  std::string body;
  HttpClient::Done done;
  HttpLimits limits;
};

struct Finished {
  HttpClient::Done done;
  HttpResponse response;
};

class NativeHttpClient final : public HttpClient {
 public:
  ~NativeHttpClient() override {
    {
      std::lock_guard lock(_mutex);
      _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& worker : _workers) worker.join();
  }

  void Get(std::string url, Done done, HttpLimits limits) override {
    Queue({"GET", std::move(url), {}, {}, std::move(done), limits});
  }

  void Post(std::string url, std::string contentType, std::string body, Done done, HttpLimits limits) override {
    Queue({"POST", std::move(url), std::move(contentType), std::move(body), std::move(done), limits});
  }

  void Poll() override {
    if (_finishedCount.load(std::memory_order_acquire) == 0) return;
    {
      std::lock_guard lock(_mutex);
      _delivering.swap(_finished);
      _finishedCount.store(0, std::memory_order_release);
    }
    for (Finished& item : _delivering) {
      if (item.done) item.done(item.response);
    }
    _delivering.clear();
  }

 private:
  void Queue(Request request) {
    {
      std::lock_guard lock(_mutex);
      _pending.push_back(std::move(request));
      // Threads start with the first request, so an offline run has none.
      if (_workers.size() < kWorkers && _workers.size() < _pending.size() + _busy) {
        _workers.emplace_back([this] { Work(); });
      }
    }
    _wake.notify_one();
  }

  void Work() {
    for (;;) {
      Request request;
      {
        std::unique_lock lock(_mutex);
        _wake.wait(lock, [this] { return _stopping || !_pending.empty(); });
        if (_stopping) return;
        request = std::move(_pending.front());
        _pending.pop_front();
        ++_busy;
      }
      HttpResponse response = Run(request);
      std::lock_guard lock(_mutex);
      --_busy;
      _finished.push_back({std::move(request.done), std::move(response)});
      _finishedCount.store(_finished.size(), std::memory_order_release);
    }
  }

  HttpResponse Run(const Request& request) const {
    HttpResponse response;
    const std::optional<HttpUrl> url = ParseHttpUrl(request.url);
    if (!url) {
      response.error = "not an http or https address: " + request.url;
      return response;
    }
    std::string host = url->host;
    if (host.starts_with('[')) host = host.substr(1, host.size() - 2);
    std::unique_ptr<httplib::ClientImpl> client;
    if (url->secure) {
      client = std::make_unique<httplib::SSLClient>(host, url->port);
    } else {
      client = std::make_unique<httplib::ClientImpl>(host, url->port);
    }
    const int timeoutMs = std::max(1, request.limits.timeoutMs);
    const auto timeout = std::chrono::milliseconds(timeoutMs);
    client->set_connection_timeout(timeout);
    client->set_read_timeout(timeout);
    client->set_write_timeout(timeout);
    client->set_keep_alive(false);
    client->set_follow_location(false);

    // The timeout covers the whole answer, not only each read, so a server that dribbles
    // bytes is cut off too; the body limit holds for what arrives, whatever the server claims.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool tooBig = false;
    bool late = false;
    httplib::Request req;
    req.method = request.method;
    req.path = url->target;
    if (!request.contentType.empty()) req.set_header("Content-Type", request.contentType);
    req.body = request.body;
    req.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
      if (response.body.size() + length > request.limits.maxBodyBytes) return !(tooBig = true);
      if (std::chrono::steady_clock::now() > deadline) return !(late = true);
      if (_stopping) return false;
      response.body.append(data, length);
      return true;
    };
    req.progress = [&](std::uint64_t, std::uint64_t) {
      if (std::chrono::steady_clock::now() > deadline) return !(late = true);
      return !_stopping;
    };
    const httplib::Result result = client->send(req);
    if (tooBig || late || !result) {
      response.body.clear();
      response.error = tooBig ? "answer larger than " + std::to_string(request.limits.maxBodyBytes) + " bytes"
                       : late ? "no whole answer within " + std::to_string(timeoutMs) + " ms"
                              : httplib::to_string(result.error());
      return response;
    }
    response.status = result->status;
    return response;
  }

  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<Request> _pending;
  std::vector<std::thread> _workers;
  std::size_t _busy = 0;
  std::vector<Finished> _finished;
  std::vector<Finished> _delivering;  // only Poll touches it
  std::atomic<std::size_t> _finishedCount{0};
  std::atomic<bool> _stopping{false};
};

}  // namespace

std::unique_ptr<HttpClient> OpenHttpClient() { return std::make_unique<NativeHttpClient>(); }

}  // namespace kindling
