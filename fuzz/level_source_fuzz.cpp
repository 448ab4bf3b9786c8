// A level source as a designer writes it: read and built, or refused with a message; what is
// built passes the template reader and the layout check.
#include <cstdint>
#include <string>

#include "fuzz_check.hpp"
#include "scenes/levels/level_builder.hpp"
#include "scenes/levels/level_layout_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const kindling::LevelSourceRead read = kindling::ReadLevelSource(text, "fuzz.txt");
  if (!read.source) {
    FUZZ_CHECK(!read.error.empty());
    return 0;
  }
  const kindling::LevelBuild build = kindling::BuildLevel(*read.source);
  if (!build.level) {
    FUZZ_CHECK(!build.error.empty());
    return 0;
  }
  FUZZ_CHECK(build.level->slots.size() <= kindling::kMaxLevelSlots);
  FUZZ_CHECK(kindling::CheckLevelLayout(*build.level).empty());
  return 0;
}
