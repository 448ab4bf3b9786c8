#pragma once
#include <atomic>
#include <string>
#include <utility>

#include "platform/net/http_client.hpp"

namespace kindling {

// One request, answered on the calling thread (native only; never call it on the main thread).
// `stop` cuts it short when set. The limits hold for the whole answer: its time and its size.
HttpResponse BlockingHttpRequest(const HttpCall& call, const std::atomic<bool>& stop);
inline HttpResponse BlockingHttpRequest(std::string method, std::string url, std::string contentType, std::string body,
                                        const HttpLimits& limits, const std::atomic<bool>& stop) {
  return BlockingHttpRequest({std::move(method), std::move(url), std::move(contentType), std::move(body), {}, limits}, stop);
}

}  // namespace kindling
