#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace kindling {

struct HttpLimits {
  int timeoutMs = 5000;
  std::size_t maxBodyBytes = 1 << 20;
};

struct HttpResponse {
  int status = 0;  // 0: no answer (timeout, refused, too big)
  std::string body;
  std::string error;
  std::string date;  // the answer's Date header as sent, or empty
};

// One request in full: Get and Post make these; the cloud save also sends PUT and an
// Authorization header.
struct HttpCall {
  std::string method = "GET";
  std::string url;
  std::string contentType;
  std::string body;
  std::string authorization;  // the Authorization header's value: a credential, never logged
  HttpLimits limits;
};

// Plain HTTP(S) requests to outside services. Every answer is untrusted text: the caller checks
// it before use.
class HttpClient {
 public:
  static inline HttpClient* Current = nullptr;  // installed by the apps; null = offline
  using Done = std::function<void(const HttpResponse&)>;
  // Natively the request runs off the main thread; in the browser through the fetch API.
  // `done` is always called on the main thread, from Poll(), exactly once.
  virtual void Send(HttpCall call, Done done) = 0;
  void Get(std::string url, Done done, HttpLimits limits = {}) {
    Send({"GET", std::move(url), {}, {}, {}, limits}, std::move(done));
  }
  void Post(std::string url, std::string contentType, std::string body, Done done, HttpLimits limits = {}) {
    Send({"POST", std::move(url), std::move(contentType), std::move(body), {}, limits}, std::move(done));
  }
  virtual void Poll() = 0;  // delivers finished requests; the app calls it once per frame
  virtual ~HttpClient() = default;

  // The Date of the newest answer delivered since the last call, or empty: the server's clock
  // (platform/net/server_clock.hpp).
  std::string TakeNewestDate() { return std::exchange(_newestDate, {}); }

 protected:
  // How Poll() hands an answer over.
  void Deliver(const Done& done, const HttpResponse& response) {
    if (!response.date.empty()) _newestDate = response.date;
    if (done) done(response);
  }

 private:
  std::string _newestDate;
};

// The platform's client: worker threads natively, the browser's fetch on the web. Requests
// still running when it is destroyed are abandoned and their `done` is never called.
std::unique_ptr<HttpClient> OpenHttpClient();

// Installs a client as HttpClient::Current for as long as it lives.
class ScopedHttpClient {
 public:
  explicit ScopedHttpClient(std::unique_ptr<HttpClient> client) : _client(std::move(client)), _previous(HttpClient::Current) {
    HttpClient::Current = _client.get();
  }
  ~ScopedHttpClient() { HttpClient::Current = _previous; }
  ScopedHttpClient(const ScopedHttpClient&) = delete;
  ScopedHttpClient& operator=(const ScopedHttpClient&) = delete;
  HttpClient* Get() const { return _client.get(); }

 private:
  std::unique_ptr<HttpClient> _client;
  HttpClient* _previous;
};

}  // namespace kindling
