#include <cstdio>

#include "commands.hpp"

namespace kindling::cli {
int RunScriptCommand(std::span<char*>) {
  std::fputs("script: not built yet\n", stderr);
  return 2;
}
int RunPlayCommand(std::span<char*>) {
  std::fputs("play: not built yet\n", stderr);
  return 2;
}
}  // namespace kindling::cli
