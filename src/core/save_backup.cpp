/*
 * Writes the store's progress to its backup shelf as save codes, reads them back, and swaps a
 * chosen progress in. KeepIfDue decides whether a backup is wanted and Keep writes it;
 * BackUpAndReplace calls Keep directly, past the spacing and progress checks. The chosen mark and
 * the damage note live in the store, while the answer to the damage is remembered only in memory.
 */
#include "core/save_backup.hpp"

#include "core/open_offers.hpp"
#include "platform/log/log.hpp"
#include "platform/store/backup_shelf.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/time/round_trip_text.hpp"

namespace kindling {
namespace {

// Device keys (a save code never carries them).
constexpr const char* kChosenKey = "ProgressChosen";
constexpr const char* kDamageKey = "ProgressDamage";

// The pointer leads into `progress`, so it holds only while that vector lives unchanged.
const StoredValue* Find(const SaveCode::Progress& progress, std::string_view key) {
  for (const auto& [k, v] : progress) {
    if (k == key) return &v;
  }
  return nullptr;
}

}  // namespace

// "2026-12-24T01:52:07.1234567+01:00" reads "2026-12-24 01:52": the time as the clock showed it.
std::string SaveBackups::When(const std::string& instant) {
  // The length check covers both the cut at 16 characters and the write at index 10, where the "T"
  // stands.
  if (!ParseRoundTrip(instant) || instant.size() < 16) return "unknown time";
  std::string when = instant.substr(0, 16);
  when[10] = ' ';
  return when;
}

std::vector<SaveBackups::Listed> SaveBackups::List(SettingsStore& store) {
  std::vector<Listed> listed;
  BackupShelf* shelf = store.Backups();
  if (!shelf) return listed;
  for (const StoredBackup& backup : shelf->List()) {
    Listed& entry = listed.emplace_back();
    entry.takenAt = backup.takenAt;
    entry.when = When(backup.takenAt);
    entry.read = SaveCode::Decode(backup.code);
    // std::get throws on another type, but Decode has already matched each value to its key's
    // kind. A refused code has an empty progress, so level and money keep their defaults.
    if (const StoredValue* level = Find(entry.read.progress, "CurrentLevel")) entry.level = std::get<int>(*level);
    if (const StoredValue* money = Find(entry.read.progress, "TotalMoney")) {
      entry.money = Money::FromJson(std::get<std::string>(*money)).value_or(Money());
    }
  }
  return listed;
}

std::optional<std::size_t> SaveBackups::NewestGood(SettingsStore& store) {
  const std::vector<Listed> listed = List(store);
  for (std::size_t i = 0; i < listed.size(); ++i) {
    if (listed[i].read.Good()) return i;
  }
  return std::nullopt;
}

std::optional<ProgressMeasure> SaveBackups::NewestGoodMeasure(SettingsStore& store) {
  for (const Listed& backup : List(store)) {
    if (backup.read.Good()) return ProgressMeasure::Of(backup.read.progress);
  }
  return std::nullopt;
}

void SaveBackups::DamageAnswered(SettingsStore& store) {
  // This is the address of the store object, so the answer counts for that object and this run
  // only.
  _answeredFor = &store;
  store.DeleteKey(kDamageKey);
}

void SaveBackups::KeepDamage(SettingsStore& store, const std::string& why) { store.SetString(kDamageKey, why); }
std::string SaveBackups::KeptDamage(const SettingsStore& store) { return store.GetString(kDamageKey); }

void SaveBackups::MarkChosen(SettingsStore& store) { store.SetInt(kChosenKey, 1); }
bool SaveBackups::IsChosen(const SettingsStore& store) { return store.GetInt(kChosenKey, 0) == 1; }

bool SaveBackups::Keep(SettingsStore& store, const DateTime& now) {
  BackupShelf* shelf = store.Backups();
  if (!shelf) return false;
  const SaveCode::Progress progress = SaveCode::ProgressOf(store);
  // An empty progress counts as success, which lets BackUpAndReplace go on from a game that has
  // nothing to lose.
  if (progress.empty()) return true;
  std::string code = SaveCode::Encode(progress);
  // The time is not part of the code, so equal progress gives equal text. Skipping it saves the
  // shelf's places for states that differ.
  if (!shelf->List().empty() && shelf->List().front().code == code) return true;
  if (shelf->Add({FormatRoundTrip(now), std::move(code)})) return true;
  Log::Error("Backup of the progress could not be kept");
  return false;
}

void SaveBackups::KeepIfDue(SettingsStore& store, const DateTime& now) {
  BackupShelf* shelf = store.Backups();
  if (!shelf || (store.Health().damagedOnOpen && !IsDamageAnswered(store))) return;
  if (!shelf->List().empty()) {
    const std::optional<DateTime> newest = ParseRoundTrip(shelf->List().front().takenAt);
    // One from a clock that was ahead counts as old: it must not hold back every later backup.
    const double age = newest ? now.SecondsSince(*newest) : kSpacingSeconds;
    // With 600 s of spacing, an age of 599 waits and 600 goes on. A time that does not parse was
    // given an age of exactly 600, so it is due as well.
    if (age >= 0.0 && age < kSpacingSeconds) return;
  }
  if (!IsChosen(store)) {
    const std::optional<ProgressMeasure> newest = NewestGoodMeasure(store);
    const ProgressMeasure here = ProgressMeasure::Of(store);
    if (newest && here.IsBelow(*newest)) {
      // Static, because this branch can be reached after each save and the line should be logged
      // once a run.
      static bool reported = false;
      if (!reported) {
        reported = true;
        Log::Error("No backup kept: the progress (" + here.Text() + ") is less than the newest backup's (" +
                   newest->Text() + ")");
      }
      return;
    }
  }
  // The mark goes only once Keep has succeeded. After a failure the next try must still pass over
  // the comparison above.
  if (Keep(store, now)) store.DeleteKey(kChosenKey);
}

bool SaveBackups::BackUpAndReplace(SettingsStore& store, const SaveCode::Progress& progress, const DateTime& now,
                                   std::string& problem) {
  if (!store.Health().canSave) {
    problem = "Progress cannot be saved here, so nothing was changed.";
    return false;
  }
  if (!Keep(store, now)) {
    problem = "The backup of your progress could not be kept, so nothing was changed.";
    return false;
  }
  // The marks change only after the backup is kept, so a refusal above leaves them as they were.
  // They are set before Replace so that its single save writes them together with the new
  // progress; being no progress keys, they are not deleted by it.
  MarkChosen(store);
  DamageAnswered(store);
  // What was on offer belonged to the progress that goes; the chosen one owes nothing yet.
  OpenOffers::Forget(store);
  if (!SaveCode::Replace(store, SaveCode::ChosenAt(progress, now))) {
    problem = "The progress could not be saved; it is kept as a backup.";
    return false;
  }
  return true;
}

}  // namespace kindling
