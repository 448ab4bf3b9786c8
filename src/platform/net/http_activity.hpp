#pragma once

namespace kindling {

// Requests on their way right now, on any thread (natively). A driver whose frames do not take
// real time (the headless one) gives them real time while there are any, so a timeout or a slow
// server costs the game the time it would cost a player.
int HttpRequestsInFlight();

class HttpRequestInFlight {
 public:
  HttpRequestInFlight();
  ~HttpRequestInFlight();
  HttpRequestInFlight(const HttpRequestInFlight&) = delete;
  HttpRequestInFlight& operator=(const HttpRequestInFlight&) = delete;
};

// Sleeps for the frame's length while any request is in flight.
void WaitOutFrameWhileRequestsRun(double frameSeconds);

}  // namespace kindling
