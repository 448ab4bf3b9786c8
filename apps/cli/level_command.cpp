#include <cstdio>

#include "commands.hpp"

namespace kindling::cli {
// Placeholder until the level tools land.
int RunLevelCommand(std::span<char*>) {
  std::fputs("level: not built yet\n", stderr);
  return 2;
}
}  // namespace kindling::cli
