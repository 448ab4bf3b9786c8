#include "smoke_run.hpp"

#include <cstdlib>
#include <cstring>

namespace kindling::bench {

bool Smoke() {
  // Read when the benchmarks register, before main runs.
  static const bool smoke = [] {
    const char* value = std::getenv("KINDLING_BENCH_SMOKE");
    return value && std::strcmp(value, "1") == 0;
  }();
  return smoke;
}

int Repeats(int full) { return Smoke() ? 1 : full; }

double Span(double full, double smoke) { return Smoke() ? smoke : full; }

}  // namespace kindling::bench
