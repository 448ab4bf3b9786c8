#include <benchmark/benchmark.h>
#include <httplib.h>

#include <string>
#include <thread>
#include <vector>

#include "../tests/platform/temp_dir.hpp"
#include "platform/net/collector_server.hpp"

namespace kindling {
namespace {

// Eight games posting 50-event batches on kept-alive connections, as fast as the collector answers.
void BM_CollectorEightPosters(benchmark::State& state) {
  testing::TempDir dir;
  CollectorServer server({"127.0.0.1", 0, dir.Path()});
  server.Start();
  std::string batch;
  for (int i = 0; i < 50; ++i) {
    batch += R"({"time": "2026-05-01T14:03:07.1234567Z", "name": "upgrade_pressed", "parameter": "id", "value": "hire_upgrade_)" +
             std::to_string(i) + "\"}\n";
  }
  constexpr int kPosters = 8, kBatchesEach = 10;
  std::vector<httplib::Client> clients;
  clients.reserve(kPosters);
  for (int i = 0; i < kPosters; ++i) {
    httplib::Client& client = clients.emplace_back("127.0.0.1", server.Port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
  }
  std::int64_t refused = 0;
  for (auto _ : state) {
    std::vector<std::thread> posters;
    std::vector<int> failures(kPosters, 0);
    for (int p = 0; p < kPosters; ++p) {
      posters.emplace_back([&, p] {
        for (int b = 0; b < kBatchesEach; ++b) {
          auto res = clients[p].Post("/events", batch, "application/x-ndjson");
          if (!res || res->status != 200) ++failures[p];
        }
      });
    }
    for (std::thread& poster : posters) poster.join();
    for (int f : failures) refused += f;
  }
  if (refused > 0) state.SkipWithError("the collector refused batches");
  state.SetItemsProcessed(state.iterations() * kPosters * kBatchesEach * 50);
}
BENCHMARK(BM_CollectorEightPosters)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kindling
