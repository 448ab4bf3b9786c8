/*
 * Keeps one app-wide instance and turns the platform's low-memory callback into a progress save
 * followed by a quality cut.
 */
#include "core/memory_manager.hpp"

#include <exception>
#include <string>

#include "core/auto_quality_chooser.hpp"
#include "core/progress_save.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {

void MemoryManager::OnCreated() {
  if (_instance && _instance != this) {
    Destroy(Object());
    return;
  }
  _instance = this;
}

void MemoryManager::OnDestroyed() {
  // A duplicate turned away in OnCreated must not clear the pointer to the surviving instance.
  if (_instance == this) _instance = nullptr;
}

void MemoryManager::OnLowMemory() { LowMemory(); }

void MemoryManager::LowMemory() {
  Log::Info("Device have low memory ");
  if (_once) return;
  _once = true;
  try {
    ProgressSave::SaveProgress();
    if (AutoQualityChooser::Instance) AutoQualityChooser::Instance->LowerQuality();
    Log::Info("Reducing quality and releasing memory");
  } catch (const std::exception& error) {
    Log::Warning(std::string("Low-memory handling failed: ") + error.what());
  } catch (...) {
    Log::Warning("Low-memory handling failed");
  }
  // Both catch blocks fall through to here, so a failed save does not block handling of the next
  // warning.
  _once = false;
}

}  // namespace kindling
