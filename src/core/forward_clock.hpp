#pragma once
#include <optional>
#include <vector>

#include "platform/scene/component.hpp"
#include "platform/scene/shared_instance.hpp"
#include "platform/time/date_time.hpp"

namespace kindling {

class SettingsStore;

// The clock every saved instant is taken from and measured by (the departure, the countdowns,
// the backups, the first start, the rating date), so that time only counts forward. It keeps the
// newest instant the game has saved: while the clock reads behind it, "now" goes on from there
// with the game's own running time only, so setting the clock back pays nothing, burns nothing
// and saves no earlier instant; once the clock passes it, time counts by the clock again. A saved instant more than kWrongAheadSeconds
// ahead of the clock came from a clock that was wrong: it is replaced by now, so one start at
// year 9999 cannot stop time for good, and set aside, so that when the clock comes back to it the
// time before it does not count twice (a clock up to 30 days behind it is behind it). A clock before kEarliestClock is wrong whatever it says
// and is only ever behind. The device's clock (as the wall clock reads it, for display) is
// corrected by the server's when its answers have told it (App::Server()).
// App-wide, beside the saved-progress manager; its instants are saved in every progress save.
class ForwardClock : public Component, public SharedInstance<ForwardClock> {
 public:
  static constexpr const char* kNewestInstantKey = "NewestSavedInstant";
  // Round-trip texts joined by ",", oldest first.
  static constexpr const char* kSetAsideKey = "ClockSetAsideInstants";
  static constexpr double kWrongAheadSeconds = 30.0 * 24 * 3600;
  static constexpr std::size_t kSetAsideKept = 4;
  // Before this game existed: a clock that reads earlier has lost its setting (1970, year 1).
  static constexpr std::int64_t kEarliestClockUtcTicks = 737'424 * DateTime::kTicksPerDay;  // 2020-01-01

  // Through the running keeper; without one (a part tested alone, a command outside the game)
  // the wall clock as it reads.
  // The instant to save now, and to measure from: never before the newest saved instant.
  static DateTime Now();
  // A saved instant read back: one from a wrong clock (see above) comes back as now, any other
  // as it is, and the newest saved instant becomes at least it.
  static DateTime Read(const DateTime& saved);
  // Seconds from a saved instant (read back as Read does) to now: never negative, nothing for
  // a time the clock read behind, nothing before an instant set aside.
  static double SecondsSince(const DateTime& saved);
  // The clock (corrected by the server's) reads behind the newest saved instant.
  static bool IsBehind();

  void OnCreated() override;
  void OnDestroyed() override;
  // Part of every progress save.
  void Write(SettingsStore& store) const;

  const char* DescribedName() const override { return "ForwardClock"; }
  void Describe(nlohmann::json& out) const override;

 private:
  void Load(const SettingsStore& store);
  // The device's clock with the server's correction; a reading before kEarliestClock is
  // kEarliestClock, and `wrong` says so.
  DateTime Clock(bool& wrong) const;
  DateTime Newest();
  DateTime ReadInstant(const DateTime& saved);
  double Since(const DateTime& saved);
  void SetAside(const DateTime& instant);
  void LogBehind(const DateTime& clock);

  std::optional<DateTime> _newest;
  double _realAtNewest = 0.0;  // the app's real time when _newest was last moved
  std::vector<DateTime> _setAside;  // ascending
  bool _reportedBehind = false;
};

}  // namespace kindling
