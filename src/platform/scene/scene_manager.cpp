/*
 * Switches between scenes that are filled by registered builders, with a persistent scene kept
 * beside the active one. Load and LoadInBackground only record a request, which ProcessLoads later
 * carries out through Activate; LoadNow calls Activate directly. Names are checked when the
 * request is made, and Activate relies on that.
 */
#include "platform/scene/scene_manager.hpp"

#include <algorithm>

#include "platform/log/log.hpp"

namespace kindling {

SceneManager::SceneManager() : _persistent(std::make_unique<Scene>("KeptScene")) {}

SceneManager::~SceneManager() { UnloadAll(); }

void SceneManager::Register(std::string name, SceneBuilder builder) { _builders[std::move(name)] = std::move(builder); }

bool SceneManager::IsRegistered(std::string_view name) const { return _builders.find(name) != _builders.end(); }

// Returns a reference, so the empty name has to be a static that outlives the call.
const std::string& SceneManager::ActiveName() const {
  static const std::string none;
  return _active ? _active->Name() : none;
}

bool SceneManager::Load(std::string_view name) {
  if (!IsRegistered(name)) {
    Log::Error("scene load failed: no scene named " + std::string(name));
    return false;
  }
  // A later request before the next ProcessLoads replaces this one.
  _pendingName = std::string(name);
  return true;
}

bool SceneManager::LoadNow(std::string_view name) {
  if (!IsRegistered(name)) {
    Log::Error("scene load failed: no scene named " + std::string(name));
    return false;
  }
  Activate(std::string(name));
  return true;
}

std::shared_ptr<SceneLoad> SceneManager::LoadInBackground(std::string_view name) {
  auto load = std::make_shared<SceneLoad>();
  load->_name = std::string(name);
  if (!IsRegistered(name)) {
    Log::Error("scene load failed: no scene named " + std::string(name));
    return load;  // never completes
  }
  _background = load;
  return load;
}

void SceneManager::KeepOnSceneLoad(SceneObject& object) {
  // Parent links may not span two scenes, so the whole tree moves, from its topmost object down.
  SceneObject* root = &object;
  while (root->Parent()) root = root->Parent();
  if (&root->GetScene() == _persistent.get()) return;
  _persistent->Adopt(root->GetScene().Release(*root));
}

void SceneManager::ProcessLoads(float realSeconds) {
  if (!_pendingName.empty()) {
    std::string name;
    // Emptied before Activate, so a Load made while the new scene is being built stays pending for
    // the next call.
    name.swap(_pendingName);
    Activate(name);
  }
  if (_background) {
    SceneLoad& load = *_background;
    // With 0.5 seconds for the whole climb, a frame of 0.1 seconds adds 0.9 * 0.1 / 0.5 = 0.18.
    load._progress = std::min(0.9f, load._progress + 0.9f * realSeconds / kBackgroundLoadSeconds);
    if (load._progress >= 0.9f && load.allowActivation) {
      // Takes the load out first, so a builder can start another background load without it being
      // lost.
      auto finished = std::move(_background);
      Activate(finished->_name);
      finished->_progress = 1.0f;
      finished->_done = true;
    }
  }
}

void SceneManager::Activate(const std::string& name) {
  if (_active) {
    _active->Unload();
    _active.reset();
  }
  std::vector<std::function<void()>> work;
  // Swapped out before running, so work that queues more work adds it for the following switch.
  work.swap(_atNextSwitch);
  for (auto& step : work) step();
  _activeFrames = 0;
  _active = std::make_unique<Scene>(name);
  auto it = _builders.find(name);
  it->second(*_active);
  _active->AwakenPending();
  _persistent->AwakenPending();  // builders may have moved objects there
}

void SceneManager::UnloadAll() {
  if (_active) _active->Unload();
  _active.reset();
  _persistent->Unload();
  _background.reset();
  _pendingName.clear();
  _atNextSwitch.clear();
}

}  // namespace kindling
