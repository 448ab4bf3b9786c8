#include "platform/net/http_remote_config.hpp"

#include <memory>

#include "platform/net/blocking_http_request.hpp"
#include "platform/net/http_activity.hpp"

namespace kindling {

// The fetch finishes on its own thread, like a service's task.
void HttpRemoteConfig::StartFetch(FetchDone done) {
  if (_thread.joinable()) {
    // The last fetch has finished (it cleared _running); a new one asked from its own
    // continuation cannot wait for itself.
    if (_thread.get_id() == std::this_thread::get_id()) {
      _thread.detach();
    } else {
      _thread.join();
    }
  }
  auto inFlight = std::make_shared<HttpRequestInFlight>();
  _thread = std::thread([this, done = std::move(done), inFlight]() mutable {
    Finish(BlockingHttpRequest("GET", _url, {}, {}, _limits, _stopping), done);
    inFlight.reset();
  });
}

}  // namespace kindling
