#include <benchmark/benchmark.h>

#include "allocation_counter.hpp"
#include "core/analytic_events.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/services/line_store.hpp"
#include "services/notification_script.hpp"

namespace kindling {
namespace {

// The app-wide telemetry between events: the play-time check, the collector's timer and the
// reminders' due check, every frame.
void BM_TelemetryFrame(benchmark::State& state) {
  App app;
  LineStore::folder.clear();
  Preferences::Instance() = Preferences{};
  Scene& kept = app.scenes.Persistent();
  kept.CreateObject("AnalyticEvents").AddComponent<AnalyticEvents>().timeToCall = 1e9f;
  kept.CreateObject("NotificationScript").AddComponent<NotificationScript>();
  kept.AwakenPending();
  for (int i = 0; i < 120; ++i) app.Frame(1.0 / 60.0);

  const std::uint64_t before = bench::Allocations();
  for (auto _ : state) app.Frame(1.0 / 60.0);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TelemetryFrame)->Unit(benchmark::kNanosecond);

// One event with its parameter to the three sinks (the collector offline, the log in memory).
void BM_OneEvent(benchmark::State& state) {
  App app;
  LineStore::folder.clear();
  Preferences::Instance() = Preferences{};
  Scene& kept = app.scenes.Persistent();
  AnalyticEvents& events = kept.CreateObject("AnalyticEvents").AddComponent<AnalyticEvents>();
  kept.AwakenPending();
  for (auto _ : state) events.Log_Upgrade_pressedEvent("hire_upgrade_6");
}
BENCHMARK(BM_OneEvent)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kindling
