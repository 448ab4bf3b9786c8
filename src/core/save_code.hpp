#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/settings_store.hpp"
#include "platform/time/date_time.hpp"

namespace kindling {

// The player's whole progress as one line of text, to copy, keep in a file or move to another
// device: "KINDLING<format>." + the progress as base64url JSON + "." + its CRC-32 in hex.
// Reading one checks it whole (format, checksum, every key known, every value of its key's
// type and range) before anything may use it. A code of an older format is read by that
// format's rules; a key the code lacks (one added by a later version) takes its default.
class SaveCode {
 public:
  static constexpr int kFormat = 1;
  // Far above any real code (a few KB); longer texts are refused unread.
  static constexpr std::size_t kMaxLength = 64 * 1024;

  using Progress = std::vector<std::pair<std::string, StoredValue>>;

  struct Read {
    Progress progress;
    std::string problem;  // one line for the player; empty when the code is good
    bool Good() const { return problem.empty(); }
  };

  // The progress keys of `store` with their values, sorted by key. A stored value that fails
  // its key's check is left out and counted in `leftOut`.
  static Progress ProgressOf(const SettingsStore& store, std::size_t* leftOut = nullptr);
  static std::string Encode(const Progress& progress);
  // A code around `json` just as it is: what Encode does with the progress it wrote, and how
  // tests make codes whose checksum holds but whose contents are bad.
  static std::string Seal(std::string_view json, int format = kFormat);
  static Read Decode(std::string_view code);
  // Puts `progress` in place of every progress key of `store` (the others stay) and saves,
  // in one write. False when the store could not be saved.
  static bool Replace(SettingsStore& store, const Progress& progress);
  // `progress` as the player's own choice (a restore, an import) puts it in place at `now`: its
  // departure becomes that moment, so no time away counts from before the choice.
  static Progress ChosenAt(Progress progress, const DateTime& now);
};

}  // namespace kindling
