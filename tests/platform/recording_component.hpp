/*
 * Test component that turns the callbacks it receives into text or counts, so that a test can
 * compare their order across several objects sharing one journal. It holds the journal by
 * reference, so the journal must outlive each component, including the callbacks sent at unload.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/scene/component.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling::testing {

// Writes every callback it gets into a shared journal as "name:Callback".
class RecordingComponent : public Component {
 public:
  RecordingComponent(std::vector<std::string>& journal, std::string label) : _journal(journal), _label(std::move(label)) {}
  void OnCreated() override { Note("Created"); }
  void OnSwitchedOn() override { Note("On"); }
  void OnSwitchedOff() override { Note("Off"); }
  void OnFirstFrame() override { Note("FirstFrame"); }
  // Counted but never written, so journals don't depend on how many physics steps a frame runs.
  void OnPhysicsStep() override { ++physicsSteps; }
  void OnFrame() override {
    ++frames;
    if (noteFrames) Note("Frame");
  }
  void OnLateFrame() override {
    if (noteFrames) Note("LateFrame");
  }
  void OnDestroyed() override { Note("Destroyed"); }
  void OnAppPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnAppQuit() override { Note("Quit"); }

  int frames = 0;
  int physicsSteps = 0;
  // Off by default, which keeps per-frame entries out of lifecycle journals.
  bool noteFrames = false;

 private:
  void Note(const char* what) { _journal.push_back(_label + ":" + what); }
  std::vector<std::string>& _journal;
  std::string _label;
};

}  // namespace kindling::testing
