#pragma once

namespace kindling {

// What the offline reward asks of the advertising manager, which keeps the game time the last
// offer (or departure) was stamped at, so that a short absence is offered only now and then.
// The advertising manager implements it and registers itself in Current while it lives;
// without one only the absence's own length counts.
class OfflineOfferTimes {
 public:
  static inline OfflineOfferTimes* Current = nullptr;

  // More than 90 s of game time since the stamp.
  virtual bool IsAllowToShowOffline() const = 0;
  // The first absence measured since the manager started becomes the stamp, once
  // (isOfflineFromStart).
  virtual void TakeAbsenceFromStart(float absenceSeconds) = 0;
  // The stamp becomes the game time now.
  virtual void StampOfflineTime() = 0;

 protected:
  ~OfflineOfferTimes() = default;
};

}  // namespace kindling
