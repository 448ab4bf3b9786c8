/*
 * Keeps one process-wide count of living HttpRequestInFlight objects and lets a caller wait for
 * zero by checking it every millisecond.
 */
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

void WaitForRequestsInFlight() {
  // After 90 seconds the wait ends even if requests are still counted.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (HttpRequestsInFlight() > 0 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace kindling
