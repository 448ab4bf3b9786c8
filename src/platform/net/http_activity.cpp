#include "platform/net/http_activity.hpp"

#include <atomic>
#include <chrono>
#include <thread>

namespace kindling {
namespace {
std::atomic<int> g_inFlight{0};
}

int HttpRequestsInFlight() { return g_inFlight.load(std::memory_order_acquire); }

HttpRequestInFlight::HttpRequestInFlight() { g_inFlight.fetch_add(1, std::memory_order_acq_rel); }
HttpRequestInFlight::~HttpRequestInFlight() { g_inFlight.fetch_sub(1, std::memory_order_acq_rel); }

void WaitOutFrameWhileRequestsRun(double frameSeconds) {
  if (HttpRequestsInFlight() > 0 && frameSeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(frameSeconds));
}

}  // namespace kindling
