// The native HTTP client: a small pool of worker threads runs the requests; the
// answers wait in a queue that Poll() empties on the main thread.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/http_client.hpp"
#include "platform/net/blocking_http_request.hpp"
#include "platform/net/http_activity.hpp"

namespace kindling {
namespace {

constexpr int kWorkers = 2;

struct Request {
  HttpCall call;
  HttpClient::Done done;
  std::unique_ptr<HttpRequestInFlight> inFlight;  // counts from the call until the answer is queued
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
      // Set under the lock so that a worker about to sleep cannot miss it. The flag also cuts off
      // transfers that are receiving data; one that hears nothing ends at its timeout.
      _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& worker : _workers) worker.join();
  }

  void Send(HttpCall call, Done done) override {
    Queue({std::move(call), std::move(done), std::make_unique<HttpRequestInFlight>()});
  }

  void Poll() override {
    if (_finishedCount.load(std::memory_order_acquire) == 0) return;
    {
      std::lock_guard lock(_mutex);
      _delivering.swap(_finished);
      _finishedCount.store(0, std::memory_order_release);
    }
    for (Finished& item : _delivering) Deliver(item.done, item.response);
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
      HttpResponse response = BlockingHttpRequest(request.call, _stopping);
      std::lock_guard lock(_mutex);
      --_busy;
      _finished.push_back({std::move(request.done), std::move(response)});
      request.inFlight.reset();  // the answer waits for the next Poll
      _finishedCount.store(_finished.size(), std::memory_order_release);
    }
  }

  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<Request> _pending;
  std::vector<std::thread> _workers;
  std::size_t _busy = 0;
  std::vector<Finished> _finished;
  std::vector<Finished> _delivering;  // only Poll touches it
  // Mirrors the size of `_finished` so Poll() can read it without the lock.
  std::atomic<std::size_t> _finishedCount{0};
  std::atomic<bool> _stopping{false};
};

}  // namespace

std::unique_ptr<HttpClient> OpenHttpClient() { return std::make_unique<NativeHttpClient>(); }

}  // namespace kindling
