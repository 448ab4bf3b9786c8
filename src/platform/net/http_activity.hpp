#pragma once

namespace kindling {

// Requests on their way right now, on any thread (natively). A driver whose frames do not take
// real time (the headless one) waits for them before each frame, so every answer (or the failure
// its timeout gives) is there by the next frame and a run against a server plays the same each time.
int HttpRequestsInFlight();

class HttpRequestInFlight {
 public:
  HttpRequestInFlight();
  ~HttpRequestInFlight();
  HttpRequestInFlight(const HttpRequestInFlight&) = delete;
  HttpRequestInFlight& operator=(const HttpRequestInFlight&) = delete;
};

// Waits until no request is in flight (bounded beyond every request's own timeout).
void WaitForRequestsInFlight();

}  // namespace kindling
