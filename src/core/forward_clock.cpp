/*
 * Gives saved instants one "now" to be measured from, built from the wall clock, the server's
 * offset and the app's running time. The static calls use the registered instance, or the
 * corrected clock alone when there is none. In the instance, Clock takes and judges the reading,
 * Newest moves _newest and its real-time anchor, and ReadInstant raises _newest to a saved instant
 * before Since subtracts. Later readings consult _setAside again, so even a read can change the
 * state.
 */
#include "core/forward_clock.hpp"

#include <array>
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/time/round_trip_text.hpp"

namespace kindling {
namespace {

bool Before(const DateTime& a, const DateTime& b) { return a.UtcTicks() < b.UtcTicks(); }

bool WrongAhead(const DateTime& saved, const DateTime& clock) {
  return saved.SecondsSince(clock) > ForwardClock::kWrongAheadSeconds;
}

double RealTime() { return App::Current().clock.RealTime(); }

// The wall clock as the server's answers have corrected it.
DateTime Corrected() {
  App& app = App::Current();
  const std::optional<double> server = app.Server().OffsetSeconds();
  return server ? app.Wall().Now().AddSeconds(*server) : app.Wall().Now();
}

}  // namespace

DateTime ForwardClock::Now() { return Instance ? Instance->Newest() : Corrected(); }

DateTime ForwardClock::Read(const DateTime& saved) {
  if (Instance) return Instance->ReadInstant(saved);
  const DateTime now = Corrected();
  return WrongAhead(saved, now) ? now : saved;
}

double ForwardClock::SecondsSince(const DateTime& saved) {
  if (Instance) return Instance->Since(saved);
  return std::max(0.0, Corrected().SecondsSince(Read(saved)));
}

bool ForwardClock::IsBehind() {
  if (!Instance) return false;
  // Newest runs first because it may replace a stored instant that is too far ahead; compared
  // directly, such an instant would make a good clock look behind.
  const DateTime now = Instance->Newest();
  bool wrong = false;
  const DateTime clock = Instance->Clock(wrong);
  return wrong || Before(clock, now);
}

void ForwardClock::OnCreated() {
  if (Instance) return;
  Instance = this;
  Load(App::Current().Store());
}

void ForwardClock::OnDestroyed() {
  if (Instance == this) Instance = nullptr;
}

void ForwardClock::Load(const SettingsStore& store) {
  _newest.reset();
  _setAside.clear();
  // Running time counts from the load. With an older anchor, the first reading behind _newest
  // would add seconds that passed before these instants were loaded.
  _realAtNewest = RealTime();
  if (store.HasKey(kNewestInstantKey)) {
    const std::string text = store.GetString(kNewestInstantKey);
    _newest = ParseRoundTrip(text);
    if (!_newest) Log::Warning("Saved " + std::string(kNewestInstantKey) + " = \"" + text + "\" is no date-time, ignored");
  }
  const std::string joined = store.GetString(kSetAsideKey);
  std::string_view rest = joined;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    if (const std::optional<DateTime> instant = ParseRoundTrip(rest.substr(0, comma))) SetAside(*instant);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
}

void ForwardClock::Write(SettingsStore& store) const {
  if (_newest) {
    std::array<char, kRoundTripLength> text;
    store.SetString(kNewestInstantKey, RoundTripChars(*_newest, text));
  }
  if (_setAside.empty()) {
    store.DeleteKey(kSetAsideKey);
    return;
  }
  std::string joined;
  for (const DateTime& instant : _setAside) {
    if (!joined.empty()) joined += ',';
    joined += FormatRoundTrip(instant);
  }
  store.SetString(kSetAsideKey, joined);
}

DateTime ForwardClock::Clock(bool& wrong) const {
  const DateTime device = Corrected();
  wrong = device.UtcTicks() < kEarliestClockUtcTicks;
  if (!wrong) return device;
  return DateTime::FromTicks(kEarliestClockUtcTicks, DateTimeKind::Utc)->ToOffset(device.OffsetMinutes());
}

DateTime ForwardClock::Newest() {
  bool wrong = false;
  const DateTime clock = Clock(wrong);
  // A wrong clock is no measure for _newest: pinned to the earliest clock, it would make a sound
  // instant look far ahead and set it aside.
  if (_newest && !wrong && WrongAhead(*_newest, clock)) {
    Log::Warning("The newest saved instant " + FormatRoundTrip(*_newest) +
                 " is more than 30 days ahead of the clock: a clock that was wrong saved it, counting from now");
    SetAside(*_newest);
    _newest = clock;
  }
  const double real = RealTime();
  // A clock a little behind an instant set aside is the wrong clock that wrote it, come back:
  // it is behind that instant as it would be behind the newest.
  for (const DateTime& instant : _setAside) {
    // With day 10 set aside and the clock at day 5, the gap is within 30 days, so _newest becomes
    // day 10 and the clock counts as behind. The list is ascending, so the latest instant that
    // fits wins.
    if (!wrong && Before(clock, instant) && !WrongAhead(instant, clock) && (!_newest || Before(*_newest, instant))) {
      _newest = instant;
      _realAtNewest = real;
    }
  }
  if (!wrong && (!_newest || !Before(clock, *_newest))) {
    _newest = clock;
    _realAtNewest = real;
    _reportedBehind = false;
    return clock;
  }
  // Behind: the game's own running time still counts on from the newest instant.
  if (!_newest) _newest = clock;
  else if (real > _realAtNewest) _newest = _newest->AddSeconds(real - _realAtNewest);
  // The anchor moves with the reading, so running seconds are added once: _newest at 12:00 with
  // real time going from 100 to 160 gives 12:01, and the next reading counts from 160.
  _realAtNewest = real;
  LogBehind(clock);
  return _newest->ToOffset(clock.OffsetMinutes());
}

DateTime ForwardClock::ReadInstant(const DateTime& saved) {
  bool wrong = false;
  const DateTime clock = Clock(wrong);
  if (!wrong && WrongAhead(saved, clock)) {
    Log::Warning("Saved instant " + FormatRoundTrip(saved) +
                 " is more than 30 days ahead of the clock: a clock that was wrong saved it, taken as now");
    SetAside(saved);
    return Newest();
  }
  // With a wrong clock a far-off instant can land here too; Newest sets it aside at the first good
  // reading.
  if (!_newest || Before(*_newest, saved)) {
    _newest = saved;
    _realAtNewest = RealTime();
  }
  return saved;
}

double ForwardClock::Since(const DateTime& saved) {
  // Reading the instant first lifts _newest to it: with 12:00 saved and the clock at 11:00, now
  // starts from 12:00, not 11:00.
  DateTime from = ReadInstant(saved);
  const DateTime now = Newest();
  // The clock came back past an instant a wrong clock had left: what lies before it was
  // counted (or never happened) while the clock was wrong.
  for (const DateTime& instant : _setAside) {
    // Saved on day 1, set aside day 10, now day 12: the count starts at day 10 and gives 2 days
    // instead of 11.
    if (Before(from, instant) && !Before(now, instant)) from = instant;
  }
  return std::max(0.0, now.SecondsSince(from));
}

void ForwardClock::SetAside(const DateTime& instant) {
  const auto at = std::lower_bound(_setAside.begin(), _setAside.end(), instant, Before);
  if (at != _setAside.end() && at->UtcTicks() == instant.UtcTicks()) return;
  _setAside.insert(at, instant);
  if (_setAside.size() > kSetAsideKept) _setAside.erase(_setAside.begin());
}

void ForwardClock::LogBehind(const DateTime& clock) {
  // One warning for each stretch behind; Newest clears the flag once the clock has caught up.
  // _newest must be set before this is called.
  if (std::exchange(_reportedBehind, true)) return;
  Log::Warning("The clock reads " + FormatRoundTrip(clock) + ", behind the newest saved instant " +
               FormatRoundTrip(*_newest) + ": no time counts until it passes it");
}

// Uses Clock and not Newest, so describing moves nothing; the instant shown is the one the last
// reading left.
void ForwardClock::Describe(nlohmann::json& out) const {
  out["newest"] = _newest ? nlohmann::json(FormatRoundTrip(*_newest)) : nlohmann::json(nullptr);
  nlohmann::json aside = nlohmann::json::array();
  for (const DateTime& instant : _setAside) aside.push_back(FormatRoundTrip(instant));
  out["setAside"] = std::move(aside);
  bool wrong = false;
  const DateTime clock = Clock(wrong);
  out["clock"] = FormatRoundTrip(clock);
  out["clockWrong"] = wrong;
  const std::optional<double> server = App::Current().Server().OffsetSeconds();
  out["serverOffsetSeconds"] = server ? nlohmann::json(*server) : nlohmann::json(nullptr);
  out["behind"] = wrong || (_newest && Before(clock, *_newest));
}

}  // namespace kindling
