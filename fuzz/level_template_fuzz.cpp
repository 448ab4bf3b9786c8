// A level template file: anything reads or is refused with a message, and a template that
// reads writes back to one that reads the same.
#include <cstdint>
#include <string>

#include "fuzz_check.hpp"
#include "scenes/levels/level_layout_check.hpp"
#include "scenes/levels/level_template_json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const kindling::LevelTemplateRead read = kindling::ReadLevelTemplate(text, "fuzz.json");
  if (!read.level) {
    FUZZ_CHECK(!read.error.empty());
    return 0;
  }
  kindling::CheckLevelLayout(*read.level);
  const std::string written = kindling::WriteLevelTemplate(*read.level);
  const kindling::LevelTemplateRead again = kindling::ReadLevelTemplate(written, "fuzz.json");
  FUZZ_CHECK(again.level);
  FUZZ_CHECK(kindling::WriteLevelTemplate(*again.level) == written);
  return 0;
}
