#include "answered_http_client.hpp"

#include <chrono>
#include <thread>

namespace kindling::cli {
namespace {

// Beyond every request's own timeout: the inner client always answers, this only guards
// against one that does not.
constexpr auto kLongestWait = std::chrono::seconds(90);

}  // namespace

HttpClient::Done AnsweredHttpClient::Counted(Done done) {
  ++_waiting;
  return [this, done = std::move(done)](const HttpResponse& response) {
    --_waiting;
    done(response);
  };
}

void AnsweredHttpClient::Get(std::string url, Done done, HttpLimits limits) {
  _inner->Get(std::move(url), Counted(std::move(done)), limits);
}

void AnsweredHttpClient::Post(std::string url, std::string contentType, std::string body, Done done, HttpLimits limits) {
  _inner->Post(std::move(url), std::move(contentType), std::move(body), Counted(std::move(done)), limits);
}

void AnsweredHttpClient::Poll() {
  const auto giveUp = std::chrono::steady_clock::now() + kLongestWait;
  _inner->Poll();
  while (_waiting > 0 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    _inner->Poll();
  }
}

}  // namespace kindling::cli
