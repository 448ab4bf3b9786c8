#include "platform/net/http_remote_config.hpp"

namespace kindling {

// The browser answers on the main thread, in a later frame.
void HttpRemoteConfig::StartFetch(FetchDone done) {
  HttpClient* client = HttpClient::Current;
  if (!client) {
    HttpResponse offline;
    offline.error = "no HTTP client";
    Finish(offline, done);
    return;
  }
  std::weak_ptr<int> alive = _alive;
  client->Get(_url, [this, alive, done = std::move(done)](const HttpResponse& response) {
    if (!alive.expired()) Finish(response, done);
  }, _limits);
}

}  // namespace kindling
