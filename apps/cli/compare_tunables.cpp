#include "compare_tunables.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/preferences.hpp"
#include "platform/store/memory_settings_store.hpp"
#include "platform/store/open_settings_store.hpp"

namespace kindling::cli {
namespace {

// The A/B file is read by the service's own limit, so a huge file is refused, not loaded.
constexpr std::uintmax_t kMostAbBytes = 1 << 20;
constexpr const char* kCases[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"};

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

// The members of a test case that are tunables of the same name and kind (the file's other
// members tune what the game has no setting for).
constexpr const char* kCaseTunables[] = {
    "rating_display_1",       "rating_display_2",         "rating_display_3",      "rating_time_delay",
    "rating_frequency",       "interstital_levelup",      "inter_pause_after_RV",  "interstitial_frequency",
    "interstitial_first_delay", "interstitial_first_level", "bonus_permanent_double", "bonus_timed_frequency",
    "bonus_timed_delay",      "bonus_golden",             "bonus_speed",
};

// A case sets a member when it is a whole number above 0 or true (1).
std::vector<std::pair<std::string, StoredValue>> CaseTunables(const nlohmann::json& testCase) {
  std::vector<std::pair<std::string, StoredValue>> out;
  for (const char* member : kCaseTunables) {
    const auto value = testCase.find(member);
    if (value == testCase.end()) continue;
    if (value->is_boolean() && value->get<bool>()) out.emplace_back(member, 1);
    if (value->is_number_integer() && value->get<std::int64_t>() > 0 && value->get<std::int64_t>() <= INT32_MAX) {
      out.emplace_back(member, static_cast<int>(value->get<std::int64_t>()));
    }
  }
  return out;
}

ComparedTunables AbFileTunables(const std::string& path, const nlohmann::json& root, const std::string& abCase) {
  const auto tests = root.find("ABTests");
  if (tests == root.end() || !tests->is_object()) throw std::runtime_error(path + " has no ABTests object");
  for (const char* letter : kCases) {
    if (!abCase.empty() && abCase != letter) continue;
    const auto testCase = tests->find(letter);
    if (testCase == tests->end() || !testCase->is_object()) continue;
    std::vector<std::pair<std::string, StoredValue>> values = CaseTunables(*testCase);
    if (!values.empty()) return {std::filesystem::path(path).filename().string() + " case " + letter, std::move(values)};
  }
  throw std::runtime_error(path + (abCase.empty() ? " has no test case" : " case " + abCase + " sets no tunable"));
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
  if (std::filesystem::file_size(path, error) > kMostAbBytes) throw std::runtime_error(path + " is too large for an A/B file");
  in.clear();
  in.seekg(0);
  const nlohmann::json root = nlohmann::json::parse(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), nullptr, false);
  if (!root.is_object()) throw std::runtime_error(path + " is neither a saved store nor an A/B file (JSON object)");
  return AbFileTunables(path, root, abCase);
}

}  // namespace kindling::cli
