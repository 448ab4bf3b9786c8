#pragma once
#include <cstddef>
#include <vector>

namespace kindling {

class DataManager;

// Anything that holds part of the player's progress (the economy, the figure, boosters, the
// level end) writes its keys here. A holder joins once its values are loaded and leaves when it
// goes, so nothing ever saves the values it started with before loading.
class ProgressWriter {
 public:
  virtual void WriteProgress(DataManager& data) = 0;

 protected:
  ~ProgressWriter() = default;
};

// The one way progress is saved: every joined holder writes its keys, then the store is flushed
// once, so a save is one transaction and no start sees the money of one moment with the picture
// of another. The saved-progress manager calls it on every app notice and on its timer; the
// game manager on leaving its scene and at a level change.
class ProgressSave {
 public:
  static void Join(ProgressWriter& writer);
  static void Leave(ProgressWriter& writer);
  static bool HasJoined(const ProgressWriter& writer);
  // Every holder stops saving: their values are about to be replaced by another progress, and
  // the holders that load it join afresh.
  static void LeaveAll() { _writers.clear(); }
  // False when there was nothing to save (no holder has loaded, or no saved-progress manager)
  // or the store could not be written (logged). A save that worked may keep a backup
  // (core/save_backup.hpp).
  static bool SaveProgress();
  static std::size_t Saves() { return _saves; }

 private:
  static inline std::vector<ProgressWriter*> _writers;
  static inline std::size_t _saves = 0;
};

}  // namespace kindling
