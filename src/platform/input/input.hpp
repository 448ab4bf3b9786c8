#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/touch.hpp"
#include "platform/math/vec.hpp"

namespace kindling {

// Touches, the mouse as one touch, and keys. Drivers queue raw events whenever they get them;
// BeginFrame turns the queue into this frame's state and EndFrame retires what ended.
//
// Every change shows for at least one frame: a touch that goes down and up between two frames
// is Began on one frame and Ended on the next, and a key tapped between frames is down on one
// frame and up on the next. Events that would need a second change in the same frame wait
// for the next one.
class Input {
 public:
  // The mouse's left button shows among the touches under this id; drivers use ids >= 0.
  static constexpr int kMouseTouchId = -1;
  static constexpr int kMouseButtons = 3;

  Input();

  // Drivers (window, browser, automation).
  void QueueTouchDown(int id, Vec2 point);
  void QueueTouchMove(int id, Vec2 point);
  void QueueTouchUp(int id, Vec2 point);
  void QueueMouseDown(int button, Vec2 point);
  void QueueMouseMove(Vec2 point);
  void QueueMouseUp(int button, Vec2 point);
  void QueueKeyDown(std::string_view name);
  void QueueKeyUp(std::string_view name);
  // The window lost focus: whatever is held then is let go, so nothing stays stuck down.
  void QueueReleaseAll();

  // Called by the frame loop.
  void BeginFrame();
  void EndFrame();

  // This frame's touches in the order they began.
  std::span<const Touch> Touches() const { return _touches; }
  int TouchCount() const { return static_cast<int>(_touches.size()); }
  const Touch& GetTouch(int index) const { return _touches.at(static_cast<std::size_t>(index)); }
  // Touch `index` (0: the primary press, 1: the secondary) began this frame.
  bool PressBegan(int index = 0) const;

  // The real mouse only; a finger does not move it.
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButton(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vec2 MousePosition() const { return _mousePosition; }

  bool GetKeyDown(std::string_view name) const;
  bool GetKey(std::string_view name) const;
  bool GetKeyUp(std::string_view name) const;

  // The device's acceleration in g, for drivers that can read an accelerometer; until one is
  // given there is none, and what tilts with the device stays still.
  void SetAcceleration(Vec3 acceleration) {
    _acceleration = acceleration;
    _hasAccelerometer = true;
  }
  bool HasAccelerometer() const { return _hasAccelerometer; }
  Vec3 Acceleration() const { return _acceleration; }

 private:
  enum class EventKind : std::uint8_t { TouchDown, TouchMove, TouchUp, MouseDown, MouseMove, MouseUp, KeyDown, KeyUp, ReleaseAll };
  struct Event {
    EventKind kind;
    int id;  // touch id, mouse button or key slot
    Vec2 point;
  };
  // A held/not-held input with this frame's edges.
  struct Switch {
    bool held = false;
    bool wentDown = false;
    bool wentUp = false;
  };
  struct Track {
    Touch touch;
    Vec2 frameStart;
  };
  struct KeySlot {
    std::string name;
    Switch state;
  };

  // False when the event has to wait for the next frame.
  bool Apply(const Event& event);
  bool TouchDown(int id, Vec2 point);
  bool TouchMove(int id, Vec2 point);
  bool TouchUp(int id, Vec2 point);
  static bool SwitchDown(Switch& s);
  static bool SwitchUp(Switch& s);
  void Dispatch(const Event& event);
  void ReleaseEverything();
  static std::int64_t Channel(const Event& event);
  Track* FindTrack(int id);
  int KeySlotFor(std::string_view name);
  const KeySlot* FindKey(std::string_view name) const;
  void Settle();

  std::vector<Event> _queue;
  std::vector<Event> _deferred;
  std::vector<std::int64_t> _waitingChannels;
  std::vector<Track> _tracks;
  std::vector<Touch> _touches;
  Switch _mouseButtons[kMouseButtons];
  Vec2 _mousePosition;
  std::vector<KeySlot> _keys;
  bool _settled = true;
  Vec3 _acceleration;
  bool _hasAccelerometer = false;
};

}  // namespace kindling
