#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/scene.hpp"

namespace kindling {

using SceneBuilder = std::function<void(Scene&)>;

// A background load: progress climbs to 0.9 while the scene "loads"; it activates only once
// allowActivation is true, then IsDone().
class SceneLoad {
 public:
  bool allowActivation = true;
  float Progress() const { return _progress; }
  bool IsDone() const { return _done; }
  const std::string& SceneName() const { return _name; }

 private:
  friend class SceneManager;
  std::string _name;
  float _progress = 0;
  bool _done = false;
};

// Scenes registered by name with builders. One scene is active at a time; objects kept with
// KeepOnSceneLoad live in a scene of their own that never unloads.
class SceneManager {
 public:
  // How long a background load takes to reach 0.9, in real seconds.
  static constexpr float kBackgroundLoadSeconds = 0.5f;

  SceneManager();
  ~SceneManager();

  void Register(std::string name, SceneBuilder builder);
  bool IsRegistered(std::string_view name) const;

  // Replaces the active scene at the start of the next frame. False for an unknown name.
  bool Load(std::string_view name);
  // Builds the scene now (start-up and tests).
  bool LoadNow(std::string_view name);
  std::shared_ptr<SceneLoad> LoadInBackground(std::string_view name);

  // Runs `work` once at the next change of the active scene, after the old one is gone and
  // before the new one is built: the moment no scene object can see or change anything.
  void AtNextSwitch(std::function<void()> work) { _atNextSwitch.push_back(std::move(work)); }

  Scene* Active() const { return _active.get(); }
  const std::string& ActiveName() const;
  // Frames the active scene has completed since it was activated.
  std::uint64_t ActiveSceneFrames() const { return _activeFrames; }
  Scene& Persistent() { return *_persistent; }
  void KeepOnSceneLoad(SceneObject& object);

  // Called by the frame loop: performs due loads, and counts finished frames.
  void ProcessLoads(float realSeconds);
  void FrameFinished() { ++_activeFrames; }

  template <class F>
  void ForEachScene(F&& visit) {
    visit(*_persistent);
    if (_active) visit(*_active);
  }
  void UnloadAll();

 private:
  void Activate(const std::string& name);

  std::map<std::string, SceneBuilder, std::less<>> _builders;
  std::unique_ptr<Scene> _persistent;
  std::unique_ptr<Scene> _active;
  std::string _pendingName;
  std::shared_ptr<SceneLoad> _background;
  std::uint64_t _activeFrames = 0;
  std::vector<std::function<void()>> _atNextSwitch;
};

}  // namespace kindling
