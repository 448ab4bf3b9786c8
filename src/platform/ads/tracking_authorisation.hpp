#pragma once
#include <functional>

namespace kindling {

// The platform's answer on whether apps may track the player across other apps. Platforms
// without such a request answer NotApplicable.
enum class TrackingStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3, NotApplicable = 4 };

const char* TrackingStatusName(TrackingStatus status);

class TrackingAuthorisation {
 public:
  // Set by a driver whose platform has the request; none by default.
  static inline TrackingAuthorisation* Current = nullptr;

  virtual void Request(std::function<void(TrackingStatus)> done) = 0;

 protected:
  ~TrackingAuthorisation() = default;
};

// Asks Current, or answers NotApplicable at once when there is none.
void RequestTrackingAuthorisation(std::function<void(TrackingStatus)> done);

}  // namespace kindling
