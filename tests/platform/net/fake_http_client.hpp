#pragma once
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/http_client.hpp"

namespace kindling {

// A client for tests: records every request and answers it on the next Poll(), from `answer`
// when one is set, or later through Reply().
class FakeHttpClient : public HttpClient {
 public:
  struct Request {
    std::string method;
    std::string url;
    std::string contentType;
    std::string body;
    HttpLimits limits;
    std::string authorization;
    Done done;
    bool answered = false;
  };

  // Answers each request as it arrives; unset, requests wait for Reply().
  std::function<HttpResponse(const Request&)> answer;
  std::vector<Request> requests;

  FakeHttpClient() : _previous(Current) { Current = this; }
  ~FakeHttpClient() override {
    if (Current == this) Current = _previous;
  }

  void Send(HttpCall call, Done done) override {
    Record({std::move(call.method), std::move(call.url), std::move(call.contentType), std::move(call.body), call.limits,
            std::move(call.authorization), std::move(done)});
  }
  void Poll() override {
    std::deque<std::pair<Done, HttpResponse>> due;
    due.swap(_due);
    for (auto& [done, response] : due) Deliver(done, response);
  }

  // Answers request `index` (in arrival order) on the next Poll().
  void Reply(std::size_t index, HttpResponse response) {
    Request& request = requests.at(index);
    if (request.answered) return;
    request.answered = true;
    _due.emplace_back(request.done, std::move(response));
  }

  std::size_t Count(const std::string& method) const {
    std::size_t n = 0;
    for (const Request& r : requests) n += r.method == method;
    return n;
  }

 private:
  void Record(Request request) {
    requests.push_back(std::move(request));
    if (answer) Reply(requests.size() - 1, answer(requests.back()));
  }

  std::deque<std::pair<Done, HttpResponse>> _due;
  HttpClient* _previous;
};

}  // namespace kindling
