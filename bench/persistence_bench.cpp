/*
 * Times the settings stores, the date-time text round trip and the random generator. The save
 * benchmark alone works on disk, in a temporary folder that it creates and removes itself; the
 * others run in memory on values prepared before their loops.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/random/random.hpp"
#include "platform/store/memory_settings_store.hpp"
#include "platform/store/sqlite_store.hpp"
#include "platform/time/round_trip_text.hpp"

namespace kindling {
namespace {

// A full save of the game writes a few dozen keys; the argument is how many changed.
void BM_SqliteStoreSave(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "kindling-bench-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so the string must be writable and end with them;
  // afterwards it holds the real folder name.
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temp folder");
    return;
  }
  {
    // The inner scope destroys the store before its folder is removed.
    SqliteStore store(folder + "/settings.db");
    int generation = 0;
    for (auto _ : state) {
      ++generation;
      // A new generation gives every key a different value in each pass: in the third, key0 up to
      // the last all become 3. Building the key strings is timed too.
      for (int k = 0; k < state.range(0); ++k) store.SetInt("key" + std::to_string(k), generation);
      benchmark::DoNotOptimize(store.Save());
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SqliteStoreSave)->Arg(1)->Arg(40)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_StoreGetInt(benchmark::State& state) {
  MemorySettingsStore store;
  for (int k = 0; k < 200; ++k) store.SetInt("MultiplyFactor" + std::to_string(k), k);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("MultiplyFactor123"));
}
BENCHMARK(BM_StoreGetInt);

void BM_DateTimeTextRoundTrip(benchmark::State& state) {
  const DateTime value = *ParseRoundTrip("2024-05-01T14:03:07.1234567+02:00");
  for (auto _ : state) benchmark::DoNotOptimize(ParseRoundTrip(FormatRoundTrip(value)));
}
BENCHMARK(BM_DateTimeTextRoundTrip);

void BM_RandomRange(benchmark::State& state) {
  // The fixed seed makes each run draw the same sequence.
  Random random(1);
  for (auto _ : state) benchmark::DoNotOptimize(random.Range(0, 7));
}
BENCHMARK(BM_RandomRange);

}  // namespace
}  // namespace kindling
