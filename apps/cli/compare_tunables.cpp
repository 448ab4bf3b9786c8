#include "compare_tunables.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "core/preferences.hpp"
#include "platform/store/memory_settings_store.hpp"
#include "platform/store/open_settings_store.hpp"
#include "services/ab_test_file.hpp"
#include "services/ab_testing.hpp"

namespace kindling::cli {
namespace {

// Read through the tunables' own loader, so every value is checked as a start checks it; the
// store is opened only to read (nothing here saves it). Only those that differ from the defaults.
std::vector<std::pair<std::string, StoredValue>> StoreTunables(const std::string& path) {
  const std::unique_ptr<SettingsStore> stored = OpenSettingsStore(path);
  Preferences tunables;
  tunables.Load(*stored);
  MemorySettingsStore written, defaults;
  tunables.Write(written);
  Preferences{}.Write(defaults);
  std::vector<std::pair<std::string, StoredValue>> out = written.Entries();
  const std::vector<std::pair<std::string, StoredValue>> unchanged = defaults.Entries();
  std::erase_if(out, [&](const auto& entry) { return std::find(unchanged.begin(), unchanged.end(), entry) != unchanged.end(); });
  return out;
}

ComparedTunables AbFileTunables(const std::string& path, const std::string& text, const std::string& abCase) {
  const RootObject root = ParseAbTestFile(text);
  for (int i = 0; i < RootObject::kCases; ++i) {
    const std::string letter(1, CaseLetter(i));
    if (!abCase.empty() && abCase != letter) continue;
    // What the game applies when it draws this case.
    std::vector<std::pair<std::string, StoredValue>> values;
    for (auto& [name, value] : ABTesting::CaseTunables(root.ABTests[static_cast<std::size_t>(i)])) {
      values.emplace_back(std::move(name), value);
    }
    if (!values.empty()) return {std::filesystem::path(path).filename().string() + " case " + letter, std::move(values)};
  }
  throw std::runtime_error(path + (abCase.empty() ? " has no test case that sets a tunable" : " case " + abCase + " sets no tunable"));
}

}  // namespace

ComparedTunables ReadComparedTunables(const std::string& path, const std::string& abCase) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::string head(16, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  if (head == std::string("SQLite format 3\0", 16)) {
    return {std::filesystem::path(path).filename().string(), StoreTunables(path)};
  }
  std::error_code error;
  // Held to the download's limit, so a huge file is refused, not loaded.
  if (std::filesystem::file_size(path, error) > ABTesting::kMaxFileBytes) throw std::runtime_error(path + " is too large for an A/B file");
  in.clear();
  in.seekg(0);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  try {
    return AbFileTunables(path, text, abCase);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(path + " is neither a saved store nor a usable A/B file: " + e.what());
  }
}

}  // namespace kindling::cli
