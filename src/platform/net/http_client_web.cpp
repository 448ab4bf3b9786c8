// The browser's HTTP client: the emscripten fetch API (an XMLHttpRequest underneath). Its
// callbacks already run on the main thread; the answers still wait for Poll() so the game
// sees them at the same point of the frame as natively.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>
#include <vector>

#include "platform/net/http_client.hpp"
#include "platform/net/http_url.hpp"

namespace kindling {
namespace {

class WebHttpClient;

// The answer's Date header; another origin's shows it only when the server exposes it.
std::string DateHeader(emscripten_fetch_t* fetch) {
  // One byte more than the length leaves room for the terminator. If the count returned includes
  // it, the trimming below takes it off the last line.
  std::string headers(emscripten_fetch_get_response_headers_length(fetch) + 1, '\0');
  headers.resize(emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size()));
  std::size_t at = 0;
  while (at < headers.size()) {
    std::size_t end = headers.find('\n', at);
    if (end == std::string::npos) end = headers.size();
    std::string_view line(headers.data() + at, end - at);
    at = end + 1;
    // The length is tested first because the view has no terminator of its own. Names are compared
    // without case: "date: Sun, 06 Nov 1994 08:49:37 GMT\r" comes out as the bare 29 characters
    // ParseHttpDate wants.
    if (line.size() < 5 || strncasecmp(line.data(), "date:", 5) != 0) continue;
    line.remove_prefix(5);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\0')) line.remove_suffix(1);
    return std::string(line);
  }
  return {};
}

// One request on the heap, reached from the callbacks through userData. Whoever ends the request
// deletes it: Finish, or Start when no fetch got going.
struct InFlight {
  WebHttpClient* client;
  HttpClient::Done done;
  HttpLimits limits;
  std::string method;
  std::string contentType;
  std::string authorization;
  std::string body;  // must outlive the request
  // Set while the body loads and read in Finish, so the answer is refused whatever size the last
  // callback reports.
  bool tooBig = false;
};

class WebHttpClient final : public HttpClient {
 public:
  WebHttpClient() { Live().push_back(this); }
  ~WebHttpClient() override { std::erase(Live(), this); }

  void Send(HttpCall call, Done done) override {
    Start(std::move(call.url), new InFlight{this, std::move(done), call.limits, std::move(call.method),
                                            std::move(call.contentType), std::move(call.authorization),
                                            std::move(call.body)});
  }

  void Poll() override {
    if (_finished.empty()) return;
    // Swapped out first: a `done` may call Send, and a refused address appends to _finished at
    // once. That answer then waits for the next Poll instead of growing the list being walked.
    _delivering.swap(_finished);
    for (auto& [done, response] : _delivering) Deliver(done, response);
    _delivering.clear();
  }

  // The fetch's callbacks come back here; the client may be gone by then.
  static void Finish(emscripten_fetch_t* fetch, bool succeeded) {
    auto* flight = static_cast<InFlight*>(fetch->userData);
    HttpResponse response;
    const std::size_t bytes = static_cast<std::size_t>(fetch->numBytes);
    // Size is judged before success, so too big an answer keeps status 0. With the default limit
    // of 1048576 bytes, a body of exactly that size passes and one byte more does not.
    if (flight->tooBig || bytes > flight->limits.maxBodyBytes) {
      response.error = "answer larger than " + std::to_string(flight->limits.maxBodyBytes) + " bytes";
    } else if (succeeded || fetch->status >= 100) {
      // An error status such as 404 arrives through onerror but is still an answer, with its body
      // and date kept for the caller.
      response.status = fetch->status;
      if (fetch->data && bytes > 0) response.body.assign(fetch->data, bytes);
      response.date = DateHeader(fetch);
    } else {
      // The browser says no more: refused, blocked by CORS, timed out or offline.
      response.error = fetch->statusText[0] ? fetch->statusText : "no answer";
    }
    // Closing frees the fetch with its data and status text, so everything needed was copied out
    // above. The flight is ours and outlives it.
    emscripten_fetch_close(fetch);
    if (Alive(flight->client)) flight->client->_finished.emplace_back(std::move(flight->done), std::move(response));
    delete flight;
  }

 private:
  // Takes over `flight`. Failures are queued, not reported on the spot, so `done` still comes from
  // Poll.
  void Start(std::string url, InFlight* flight) {
    if (!ParseHttpUrl(url)) {
      HttpResponse refused;
      refused.error = "not an http or https address: " + url;
      _finished.emplace_back(std::move(flight->done), std::move(refused));
      delete flight;
      return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, flight->method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // At least 1, because a timeout of 0 means none to the browser and a negative number would
    // turn into a huge unsigned one.
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(1, flight->limits.timeoutMs));
    attr.userData = flight;
    // The callbacks are plain C function pointers and cannot capture, hence userData.
    attr.onsuccess = [](emscripten_fetch_t* fetch) { Finish(fetch, true); };
    attr.onerror = [](emscripten_fetch_t* fetch) { Finish(fetch, false); };
    attr.onprogress = [](emscripten_fetch_t* fetch) {
      auto* flight = static_cast<InFlight*>(fetch->userData);
      // totalBytes is 0 when the server names no length, so the bytes loaded so far are checked as
      // well.
      if (fetch->totalBytes > flight->limits.maxBodyBytes || fetch->dataOffset > flight->limits.maxBodyBytes) {
        flight->tooBig = true;
      }
    };
    // Room for two name and value pairs and the null that ends the list.
    const char* headers[5] = {};
    std::size_t header = 0;
    if (!flight->contentType.empty()) {
      headers[header++] = "Content-Type";
      headers[header++] = flight->contentType.c_str();
    }
    if (!flight->authorization.empty()) {
      headers[header++] = "Authorization";
      headers[header++] = flight->authorization.c_str();
    }
    if (header > 0) attr.requestHeaders = headers;
    // POST and PUT pass a body even when it is empty. The pointer leads into flight->body, one
    // reason the flight must stay until Finish.
    if (!flight->body.empty() || flight->method == "POST" || flight->method == "PUT") {
      attr.requestData = flight->body.data();
      attr.requestDataSize = flight->body.size();
    }
    if (!emscripten_fetch(&attr, url.c_str())) {
      HttpResponse failed;
      failed.error = "the browser could not start the request";
      _finished.emplace_back(std::move(flight->done), std::move(failed));
      delete flight;
    }
  }

  // Clients that still take answers; a fetch may finish after its client was destroyed.
  static std::vector<WebHttpClient*>& Live() {
    static std::vector<WebHttpClient*> live;
    return live;
  }
  // Only compares addresses: `client` may already be destroyed and must not be dereferenced here.
  static bool Alive(WebHttpClient* client) { return std::find(Live().begin(), Live().end(), client) != Live().end(); }

  // In the order the requests end, which need not be the order they were sent in.
  std::vector<std::pair<Done, HttpResponse>> _finished;
  std::vector<std::pair<Done, HttpResponse>> _delivering;
};

}  // namespace

std::unique_ptr<HttpClient> OpenHttpClient() { return std::make_unique<WebHttpClient>(); }

}  // namespace kindling
