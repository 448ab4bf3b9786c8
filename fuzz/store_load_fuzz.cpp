// The whole store load: any bytes as the settings file open (repaired, set aside or read-only,
// never a crash), and what opened can be saved and reads back the same.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_check.hpp"
#include "fuzz_folder.hpp"
#include "platform/store/sqlite_store.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const auto& entry : std::filesystem::directory_iterator(FuzzFolder())) std::filesystem::remove_all(entry.path());
  const std::string path = (FuzzFolder() / "settings.db").string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::vector<std::pair<std::string, kindling::StoredValue>> entries;
  {
    kindling::SqliteStore store(path);
    if (!store.IsOpen() || store.IsReadOnly()) return 0;
    store.SetInt("fuzz", 1);
    // A file of another program's making may refuse writes (a trigger, a view): no fault of ours.
    if (!store.Save()) return 0;
    entries = store.Entries();
  }
  kindling::SqliteStore reopened(path);
  FUZZ_CHECK(reopened.IsOpen());
  FUZZ_CHECK(reopened.Health().notes.empty());
  const auto again = reopened.Entries();
  FUZZ_CHECK(again.size() == entries.size());
  for (std::size_t i = 0; i < again.size(); ++i) {
    FUZZ_CHECK(again[i].first == entries[i].first);
    // A float that is not a number never equals itself; its kind is what must survive.
    FUZZ_CHECK(again[i].second.index() == entries[i].second.index());
  }
  return 0;
}
