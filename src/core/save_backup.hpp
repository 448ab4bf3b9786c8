#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/money.hpp"
#include "core/progress_measure.hpp"
#include "core/save_code.hpp"
#include "platform/time/date_time.hpp"

namespace kindling {

class SettingsStore;

// The rolling backups of the player's progress: save codes on the store's backup shelf, the
// newest first. A save every 5 s would make three backups of the last quarter minute, so a
// backup is kept at most every kSpacingSeconds of the wall clock (checked after each progress
// save), and always just before a code or a backup replaces the progress.
class SaveBackups {
 public:
  // Three backups then reach back at least twenty minutes of play, and across days for a
  // player who plays a few minutes a day.
  static constexpr double kSpacingSeconds = 10 * 60;

  struct Listed {
    std::string takenAt;  // as stored
    std::string when;     // "2026-12-24 01:52", as the clock read then
    SaveCode::Read read;  // its progress, or why it cannot be restored
    int level = 0;        // the player level it holds
    Money money;
  };

  static std::vector<Listed> List(SettingsStore& store);
  // A stored instant as a player reads it, "2026-12-24 01:52"; "unknown time" when it is none.
  static std::string When(const std::string& instant);
  // The place in List() of the newest backup that reads whole, when any does.
  static std::optional<std::size_t> NewestGood(SettingsStore& store);

  // Keeps the store's progress as the newest backup. Nothing to keep (no progress yet, or the
  // same as the newest) is no failure; false when the store keeps no backups or refused.
  static bool Keep(SettingsStore& store, const DateTime& now);
  // The measure of the newest backup that reads whole, when any does.
  static std::optional<ProgressMeasure> NewestGoodMeasure(SettingsStore& store);

  // Keeps one when the newest backup is kSpacingSeconds old, or none or a later one exists.
  // A store damaged at start keeps none until the player has answered the offer of the newest
  // good backup: the fresh game the damage left must not push that backup off the shelf. Nor
  // is a game with less progress than the newest good backup kept, unless the player chose it.
  static void KeepIfDue(SettingsStore& store, const DateTime& now);
  // The store's progress is the player's own choice (a restore, an import, playing on past the
  // offer of a backup), made since the newest backup: it is kept whatever it holds, and a start
  // does not count it as damage for holding less. Kept in the store until the next backup.
  static void MarkChosen(SettingsStore& store);
  static bool IsChosen(const SettingsStore& store);
  // The player answered (or nothing could be offered): the damage noted goes with it.
  static void DamageAnswered(SettingsStore& store);
  static bool IsDamageAnswered(const SettingsStore& store) { return _answeredFor == &store; }
  // Damage the game found at start, kept in the store until answered, so every start until
  // then counts the store as damaged for the same reason; empty when none is kept.
  static void KeepDamage(SettingsStore& store, const std::string& why);
  static std::string KeptDamage(const SettingsStore& store);

  // Keeps the store's progress as a backup, then puts `progress` in its place in one save.
  // Nothing changes (and `problem` says why in one line) when either step cannot be done.
  static bool BackUpAndReplace(SettingsStore& store, const SaveCode::Progress& progress, const DateTime& now,
                               std::string& problem);

 private:
  static inline const SettingsStore* _answeredFor = nullptr;
};

}  // namespace kindling
