#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/store/settings_store.hpp"

namespace kindling::cli {

// What a run's saves came to; kept by the command, so saves made while the game shuts down
// count too.
struct SaveOutcome {
  std::string path;
  bool canSave = true;
  int failedSaves = 0;

  // One closing line on standard error when progress was not kept; true when it was.
  bool Report() const;
};

// The driver's store: the real one, with its problems told on standard error (a file moved
// aside or repaired on opening, saves failing and working again) and a hook round every save.
class ReportingStore final : public SettingsStore {
 public:
  ReportingStore(std::unique_ptr<SettingsStore> inner, SaveOutcome& outcome);

  int GetInt(std::string_view key, int fallback = 0) const override { return _inner->GetInt(key, fallback); }
  float GetFloat(std::string_view key, float fallback = 0.0f) const override { return _inner->GetFloat(key, fallback); }
  std::string GetString(std::string_view key, std::string_view fallback = {}) const override {
    return _inner->GetString(key, fallback);
  }
  void SetInt(std::string_view key, int value) override { _inner->SetInt(key, value); }
  void SetFloat(std::string_view key, float value) override { _inner->SetFloat(key, value); }
  void SetString(std::string_view key, std::string_view value) override { _inner->SetString(key, value); }
  bool HasKey(std::string_view key) const override { return _inner->HasKey(key); }
  std::optional<StoredValue> Value(std::string_view key) const override { return _inner->Value(key); }
  void DeleteKey(std::string_view key) override { _inner->DeleteKey(key); }
  void DeleteAll() override { _inner->DeleteAll(); }
  bool Save() override;
  std::vector<std::pair<std::string, StoredValue>> Entries() const override { return _inner->Entries(); }
  const StoreHealth& Health() const override { return _inner->Health(); }
  BackupShelf* Backups() override { return _inner->Backups(); }
  // Told on standard error too, like the problems found on opening.
  void ReportDamage(std::string note) override;

  // Called with the store just before each save reaches the file, and with the outcome after.
  std::function<void(const SettingsStore&)> beforeSave;
  std::function<void(bool saved)> afterSave;

 private:
  std::unique_ptr<SettingsStore> _inner;
  SaveOutcome& _outcome;
  bool _failing = false;
};

}  // namespace kindling::cli
