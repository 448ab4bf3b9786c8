#include <cstdio>

#include "commands.hpp"

namespace kindling::cli {
int RunPlayCommand(std::span<char*>) {
  std::fputs("play: the game's scenes are not built yet\n", stderr);
  return 2;
}
}  // namespace kindling::cli
