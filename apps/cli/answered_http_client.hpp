#pragma once
#include <memory>

#include "platform/net/http_client.hpp"

namespace kindling::cli {

// The headless game's client: its frames are not real time (a minute of play takes a blink),
// so a frame with requests on their way waits, in real time, until each has its answer (the
// answer, or the failure its own timeout gives). To the game every request is answered by the
// next frame, and a headless run against a server plays the same way each time.
class AnsweredHttpClient : public HttpClient {
 public:
  explicit AnsweredHttpClient(std::unique_ptr<HttpClient> inner) : _inner(std::move(inner)) {}

  void Get(std::string url, Done done, HttpLimits limits = {}) override;
  void Post(std::string url, std::string contentType, std::string body, Done done, HttpLimits limits = {}) override;
  void Poll() override;

 private:
  Done Counted(Done done);

  std::unique_ptr<HttpClient> _inner;
  int _waiting = 0;  // requests without an answer; answers come on this thread, from Poll()
};

}  // namespace kindling::cli
