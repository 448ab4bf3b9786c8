/*
 * Gives each tracking answer its fixed upper-case name, and passes a request for the answer to the
 * installed driver or, without one, answers on the spot.
 */
#include "platform/ads/tracking_authorisation.hpp"

#include <utility>

namespace kindling {

const char* TrackingStatusName(TrackingStatus status) {
  switch (status) {
    case TrackingStatus::NotDetermined: return "NOT_DETERMINED";
    case TrackingStatus::Restricted: return "RESTRICTED";
    case TrackingStatus::Denied: return "DENIED";
    case TrackingStatus::Authorized: return "AUTHORIZED";
    case TrackingStatus::NotApplicable: break;
  }
  // A value outside the enum ends up here too, so the result is never null.
  return "NOT_APPLICABLE";
}

void RequestTrackingAuthorisation(std::function<void(TrackingStatus)> done) {
  if (TrackingAuthorisation::Current) {
    TrackingAuthorisation::Current->Request(std::move(done));
  } else if (done) {
    done(TrackingStatus::NotApplicable);
  }
}

}  // namespace kindling
