#include <cstdio>

#include "platform/log/log.hpp"

int main() {
  kindling::Log::Info("web smoke");
  std::puts(kindling::Log::Last(1).front().c_str());
  return 0;
}
