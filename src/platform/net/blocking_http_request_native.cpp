/*
 * Sends one HTTP or HTTPS request with cpp-httplib and blocks until it is answered, fails or is
 * cut short. The URL is parsed first, then a client is set up for its scheme, and two callbacks
 * watch the transfer while send() runs. They share the deadline and the flags tooBig and late with
 * the code after send(), which turns them into an error text. A failure leaves the body empty and
 * the error set.
 */
#include "platform/net/blocking_http_request.hpp"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "platform/net/http_url.hpp"

namespace kindling {

HttpResponse BlockingHttpRequest(const HttpCall& call, const std::atomic<bool>& stop) {
  const std::string& url = call.url;
  const HttpLimits& limits = call.limits;
  HttpResponse response;
  const std::optional<HttpUrl> parsed = ParseHttpUrl(url);
  if (!parsed) {
    response.error = "not an http or https address: " + url;
    return response;
  }
  std::string host = parsed->host;
  // An IPv6 host is written in brackets in a URL, but the client takes the bare address: "[::1]"
  // has 5 characters, and the 3 from index 1 are "::1".
  if (host.starts_with('[')) host = host.substr(1, host.size() - 2);
  std::unique_ptr<httplib::ClientImpl> client;
  if (parsed->secure) {
    client = std::make_unique<httplib::SSLClient>(host, parsed->port);
  } else {
    client = std::make_unique<httplib::ClientImpl>(host, parsed->port);
  }
  const int timeoutMs = std::max(1, limits.timeoutMs);
  const auto timeout = std::chrono::milliseconds(timeoutMs);
  client->set_connection_timeout(timeout);
  client->set_read_timeout(timeout);
  client->set_write_timeout(timeout);
  client->set_keep_alive(false);
  // A redirect is handed back to the caller with its 3xx status.
  client->set_follow_location(false);

  // The timeout covers the whole answer, not only each read, so a server that dribbles
  // bytes is cut off too; the body limit holds for what arrives, whatever the server claims.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  bool tooBig = false;
  bool late = false;
  httplib::Request req;
  req.method = call.method;
  req.path = parsed->target;
  if (!call.contentType.empty()) req.set_header("Content-Type", call.contentType);
  if (!call.authorization.empty()) req.set_header("Authorization", call.authorization);
  req.body = call.body;
  // Returning false makes httplib abandon the transfer. The assignment inside the negation records
  // why and yields that false in one step. The size is tested before the append, so the body never
  // grows past maxBodyBytes.
  req.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
    if (response.body.size() + length > limits.maxBodyBytes) return !(tooBig = true);
    if (std::chrono::steady_clock::now() > deadline) return !(late = true);
    if (stop) return false;
    response.body.append(data, length);
    return true;
  };
  req.progress = [&](std::uint64_t, std::uint64_t) {
    if (std::chrono::steady_clock::now() > deadline) return !(late = true);
    return !stop;
  };
  const httplib::Result result = client->send(req);
  // The flags come before the library's own error, which would only say that the transfer was
  // cancelled. A set `stop` raises neither flag, so it does end in that library text.
  if (tooBig || late || !result) {
    response.body.clear();
    response.error = tooBig ? "answer larger than " + std::to_string(limits.maxBodyBytes) + " bytes"
                     : late ? "no whole answer within " + std::to_string(timeoutMs) + " ms"
                            : httplib::to_string(result.error());
    return response;
  }
  response.status = result->status;
  response.date = result->get_header_value("Date");
  return response;
}

}  // namespace kindling
