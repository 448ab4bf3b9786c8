#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.hpp"

namespace kindling {

// Animation states on layers, each playing one clip of a given length, once or looping; bool
// parameters with a small transition table; events at moments of a clip, delivered to the
// object's components that are AnimationEventListeners. Plays on game time, times `speed`,
// after every OnFrame of the frame.
//
// Switching the object off puts every layer back in its first state and every parameter
// back to its starting value, so a pooled character always comes back fresh.
class Animator : public Component {
 public:
  static constexpr int kAnyLayer = -1;

  // Authoring, by the scene builder. The first state added to a layer is where it starts.
  void AddState(int layer, std::string name, float clipSeconds, bool loop = true);
  // Fires each time playback passes `atSeconds` into the clip: once per loop.
  void AddEvent(int layer, std::string_view state, float atSeconds, std::string name);
  void AddBool(std::string name, bool initial = false);
  // While `layer` is in `from` and `parameter` holds `value`, the layer changes to `to`.
  // Checked at each advance, at most one change per layer.
  void AddTransition(int layer, std::string_view from, std::string_view parameter, bool value, std::string_view to);

  float speed = 1;  // below 0 counts as 0

  // Starts the state from its beginning unless the layer already plays it, so a caller may
  // ask for the same state every frame. kAnyLayer: the first layer that has the state.
  void Play(std::string_view state, int layer = kAnyLayer);
  // Starts the state at this point of its clip (1 = one full length), even if it plays already.
  void Play(std::string_view state, int layer, float normalizedTime);
  void SetBool(std::string_view parameter, bool value);
  bool GetBool(std::string_view parameter) const;

  int LayerCount() const { return static_cast<int>(_layers.size()); }
  // Empty when the layer has no state.
  std::string_view CurrentState(int layer = 0) const;
  bool IsInState(std::string_view state, int layer = 0) const { return CurrentState(layer) == state; }
  // Clip lengths played so far in the current state: a looping clip goes past 1, a clip
  // that plays once stays at 1 when done.
  float NormalizedTime(int layer = 0) const;

  // Moves every layer on by `seconds` of game time (before speed).
  void Advance(float seconds);

  void OnLateFrame() override;
  void OnSwitchedOff() override;

 private:
  struct ClipEvent {
    float at;
    std::string name;
  };
  struct State {
    std::string name;
    int layer;
    float length;
    bool loop;
    std::vector<ClipEvent> events;  // by time
  };
  struct Layer {
    int firstState = -1;
    int state = -1;
    double time = 0;  // seconds into the state, all loops together
    bool fresh = true;  // an event at the very start still has to fire
    std::uint32_t serial = 0;  // moves on whenever the state is entered
  };
  struct Parameter {
    std::string name;
    bool value;
    bool initial;
  };
  struct Transition {
    int layer;
    int from;
    int parameter;
    bool value;
    int to;
  };

  int FindState(int layer, std::string_view name) const;
  int FindParameter(std::string_view name) const;
  void Enter(int layer, int state, double seconds);
  void TakeTransition(int layer);
  void AdvanceLayer(int layer, double seconds);
  void Dispatch(std::string_view eventName);
  void Report(std::string_view what, std::string_view name);

  std::vector<State> _states;
  std::vector<Layer> _layers;
  std::vector<Parameter> _parameters;
  std::vector<Transition> _transitions;
  // A transition can only become due when a state is entered or a parameter changes.
  bool _transitionsDue = true;
  bool _reported = false;
};

}  // namespace kindling
