/*
 * Drives an App from lines of text: a line is split into words, its first word picks the command,
 * and the answer is empty, JSON or an error object. Commands that need the game to run go through
 * Frame, which moves the wall clock and then the App by one fixed step, so a script's timing does
 * not depend on the machine. Between pause and resume no frames run, and the commands that need
 * them are refused, except that `advance` still moves the wall clock. State gathers what
 * components say of themselves, and `until` polls it. After `quit`, further commands fail.
 */
#include "platform/app/automation.hpp"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>

#include "platform/ads/ad_service.hpp"
#include "platform/app/app.hpp"
#include "platform/app/automation_hooks.hpp"
#include "platform/app/automation_text.hpp"
#include "platform/app/screen_locate.hpp"
#include "platform/log/log.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/text_file.hpp"
#include "platform/time/manual_wall_clock.hpp"
#include "platform/time/round_trip_text.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/reachable_buttons.hpp"
#include "platform/widgets/spoken_text.hpp"

namespace kindling {
namespace {
// The longest span a command may run or move the clock: past it a frame count would not fit
// (and no run could finish anyway).
constexpr double kMaxSeconds = 1e9;
// The same limit counted in frames: 1e9 seconds come to 6e10 frames, too many for 32 bits but well
// within the 64-bit loop counters.
constexpr double kMaxFrames = kMaxSeconds / Automation::kFrameSeconds;

std::optional<double> Number(const std::string& text, double lo = -DBL_MAX, double hi = DBL_MAX) {
  return automation::ReadNumber(text, lo, hi);
}

std::optional<double> Seconds(const std::string& text) { return Number(text, 0, kMaxSeconds); }

// Rounds to the nearest frame, so a division that lands just under a whole number does not lose
// one: 0.1 s is 6 frames, and less than half a frame is none.
std::int64_t FrameCount(double seconds) { return std::llround(seconds / Automation::kFrameSeconds); }

// The rest of the line after `count` words, exactly as written (may be empty).
std::string_view RestAfterWords(std::string_view line, int count) {
  using automation::IsBlank;
  std::size_t i = 0;
  for (int w = 0; w < count; ++w) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
  }
  // Drops just the one blank that separates the value; further blanks belong to it. With two
  // blanks after the key, `store set-string k  a` stores " a".
  if (i < line.size() && IsBlank(line[i])) ++i;
  return line.substr(i);
}

// Anything but the five operators tested here counts as "!=", so the caller must have checked the
// operator first, as Until does.
bool Compare(double a, const std::string& op, double b) {
  if (op == "<") return a < b;
  if (op == "<=") return a <= b;
  if (op == "==") return a == b;
  if (op == ">=") return a >= b;
  if (op == ">") return a > b;
  return a != b;
}

// The string is what remains once int and float are ruled out; std::get would throw on a further
// kind of value, so a new one needs its own branch.
nlohmann::json StoredToJson(const StoredValue& v) {
  if (const int* i = std::get_if<int>(&v)) return *i;
  if (const float* f = std::get_if<float>(&v)) return *f;
  return std::get<std::string>(v);
}
}  // namespace

// Neither object is owned, so both must outlive this one. `wall` may be null: frames then leave
// the wall clock alone and `clock` is refused.
Automation::Automation(App& app, ManualWallClock* wall) : _app(app), _wall(wall) {}

std::string Automation::Error(const std::string& message) {
  // Commands report failure through here, so the flag goes up together with the answer.
  _hadError = true;
  return automation::Dump({{"error", message}});
}

void Automation::Frame() {
  if (_wall) {
    // Whole ticks only, carrying the rest, so hours of frames do not drift the wall clock.
    _wallDebtSeconds += kFrameSeconds;
    // A tick is 1e-7 s. At 60 frames a second a frame is 166666.67 ticks: the first moves the
    // clock by 166666 and carries 0.67, the second has 167 thousandths of a second's worth,
    // 166667.33 ticks, and moves it by 166667.
    const double whole = std::floor(_wallDebtSeconds * 1e7) / 1e7;
    _wallDebtSeconds -= whole;
    _wall->Advance(whole);
  }
  // Comes after the wall clock has moved, so code run by this frame already reads the new time.
  _app.Frame(kFrameSeconds);
}

void Automation::Advance(double seconds) {
  if (_suspended) {
    // A suspended game sees nothing but the time spent away.
    if (_wall) _wall->Advance(seconds);
    return;
  }
  const std::int64_t frames = FrameCount(seconds);
  // The game can quit itself in the middle of a span, so this is checked before each frame. The
  // rest of the span is dropped without an error.
  for (std::int64_t i = 0; i < frames && !_app.HasQuit(); ++i) Frame();
}

std::string Automation::Execute(std::string_view rawLine) {
  std::string_view line = rawLine;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  const std::vector<std::string> words = SplitWords(line);
  if (words.empty() || words[0][0] == '#') return {};
  const std::string& command = words[0];
  // Only the `quit` command sets this flag here. When the game quits by itself, commands are still
  // taken, but `advance` and `frames` run nothing. Blank lines and # lines are answered above,
  // even after the end.
  if (_quit) return Error("the run has ended");

  if (command == "advance" || command == "frames") {
    const bool advance = command == "advance";
    auto n = words.size() == 2 ? Number(words[1], 0, advance ? kMaxSeconds : kMaxFrames) : std::nullopt;
    if (!n) return Error(advance ? "advance needs one number of seconds from 0 to 1e9" : "frames needs one number from 0 to 6e10");
    if (advance) {
      Advance(*n);
    } else if (_suspended) {
      // Unlike `advance`, which can stand for time spent away, a count of frames has no meaning
      // while none run.
      return Error("the game is paused: frames do not run");
    } else {
      // A fraction is rounded, halves upwards: `frames 2.5` runs 3.
      for (std::int64_t i = 0, count = std::llround(*n); i < count && !_app.HasQuit(); ++i) Frame();
    }
    return {};
  }
  if (command == "wait-scene") return WaitScene(words);
  if (command == "until") return Until(words);
  if (command == "press") {
    if (words.size() != 2) return Error("press needs one object name");
    return Press(words[1]);
  }
  if (command == "tap") return Tap(words);
  if (command == "key") return Key(words);
  if (command == "pause") {
    if (_suspended) return Error("already paused");
    // This flag is what holds the frames back; the App's own Pause merely records the state and
    // tells the components.
    _suspended = true;
    _app.Pause(true);
    return {};
  }
  if (command == "resume") {
    if (!_suspended) return Error("not paused");
    _suspended = false;
    _app.Pause(false);
    return {};
  }
  if (command == "focus") {
    if (words.size() != 2 || (words[1] != "on" && words[1] != "off")) return Error("focus needs on or off");
    _app.Focus(words[1] == "on");
    return {};
  }
  if (command == "quit") {
    _app.Quit();
    _quit = true;
    return {};
  }
  if (command == "lowmemory") {
    _app.LowMemory();
    return {};
  }
  if (command == "locate") {
    if (words.size() != 2) return Error("locate needs one name");
    const Located found = LocateOnScreen(_app.scenes, words[1], _app.screenSize);
    if (!found.error.empty()) return Error(found.error);
    return nlohmann::json{{"x", found.box.x}, {"y", found.box.y}, {"w", found.box.width}, {"h", found.box.height}}.dump();
  }
  if (command == "buttons") {
    if (words.size() != 1) return Error("buttons takes no arguments");
    return Buttons(_app).dump();
  }
  if (command == "screen") return Screen(words);
  if (command == "clock") return MoveClock(words);
  if (command == "store") return Store(words, line);
  if (command == "ad") return DriveAd(words);
  if (command == "clipboard") {
    // What the game copied out last, or the text its next paste or file pick is answered with.
    if (words.size() == 1) return nlohmann::json{{"clipboard", _app.Transfer().LastGiven()}}.dump();
    if (words.size() != 2) return Error("clipboard takes at most one text (no blanks)");
    _app.Transfer().Offer(words[1]);
    return {};
  }
  if (command == "state") {
    if (words.size() > 2) return Error("state takes at most one class name");
    nlohmann::json state = State(words.size() == 2 ? words[1] : std::string());
    // State leaves a null under a class name that nothing answered to, so null here means not
    // found.
    if (words.size() == 2 && state[words[1]].is_null()) return Error("no component class " + words[1] + " describes itself");
    return automation::Dump(state);
  }
  return Error("unknown command: " + command);
}

std::string Automation::DriveAd(const std::vector<std::string>& words) {
  // The word is checked ahead of the provider, so a misspelt one is reported as such even where no
  // control is registered.
  if (words.size() != 2 || (words[1] != "complete" && words[1] != "skip" && words[1] != "fail")) {
    return Error("ad needs complete, skip or fail");
  }
  ShowingAdControl* control = ShowingAdControl::Current;
  if (!control) return Error("ad: the advertisement provider cannot be driven");
  const bool done = words[1] == "complete" ? control->CompleteShowing()
                    : words[1] == "skip"   ? control->SkipShowing()
                                           : control->FailShowing();
  if (!done) return Error("ad: no advertisement is showing");
  return {};
}

std::string Automation::WaitScene(const std::vector<std::string>& words) {
  if (words.size() < 2 || words.size() > 3) return Error("wait-scene needs a scene name and an optional maximum");
  double max = kDefaultWaitSeconds;
  if (words.size() == 3) {
    auto n = Seconds(words[2]);
    if (!n) return Error("wait-scene: the maximum must be a number of seconds from 0 to 1e9");
    max = *n;
  }
  if (_suspended) return Error("the game is paused");
  const std::int64_t frames = FrameCount(max);
  // Checks before each frame and once after the last: a maximum of 0 looks once and runs nothing,
  // 1 s gives 61 looks around 60 frames.
  for (std::int64_t i = 0;; ++i) {
    // Being active is not enough: the scene must also have a frame behind it, so that the next
    // command does not meet one that has yet to run.
    if (_app.scenes.ActiveName() == words[1] && _app.scenes.ActiveSceneFrames() >= 1) return {};
    if (i >= frames || _app.HasQuit()) break;
    Frame();
  }
  return Error("scene " + words[1] + " not active after " + nlohmann::json(max).dump() + " s");
}

std::string Automation::Until(const std::vector<std::string>& words) {
  if (words.size() < 4 || words.size() > 5) return Error("until needs CLASS.FIELD OP NUMBER [MAX_SECONDS]");
  static const char* kOps[] = {"<", "<=", "==", ">=", ">", "!="};
  bool knownOp = false;
  for (const char* op : kOps) knownOp = knownOp || words[2] == op;
  if (!knownOp) return Error("until: unknown comparison " + words[2]);
  auto target = Number(words[3]);
  if (!target) return Error("until: not a number: " + words[3]);
  double max = kDefaultWaitSeconds;
  if (words.size() == 5) {
    auto n = Seconds(words[4]);
    if (!n) return Error("until: the maximum must be a number of seconds from 0 to 1e9");
    max = *n;
  }
  const std::string& path = words[1];
  const std::size_t dot = path.find('.');
  // The first dot ends the class name; later dots lead into nested objects.
  // `EffectDisable.counter` splits into "EffectDisable" and "counter", while a name with nothing
  // before or after that dot is refused.
  if (dot == std::string::npos || dot == 0 || dot + 1 == path.size()) return Error("until: write the field as CLASS.FIELD");
  const std::string className = path.substr(0, dot);
  if (_suspended) return Error("the game is paused");

  std::string why;
  // Takes a new snapshot on each call, since components and their fields change from frame to
  // frame. On failure it leaves the reason in `why` for the final message.
  auto read = [&]() -> std::optional<double> {
    nlohmann::json value = State(className)[className];
    if (value.is_null()) {
      why = "no component class " + className + " describes itself";
      return std::nullopt;
    }
    // Several components of one class come as an array, and the first alone is tested.
    if (value.is_array()) value = value.empty() ? nlohmann::json() : value[0];
    std::string rest = path.substr(dot + 1);
    while (!rest.empty()) {
      const std::size_t next = rest.find('.');
      const std::string key = rest.substr(0, next);
      if (!value.is_object() || !value.contains(key)) {
        why = "no field " + path;
        return std::nullopt;
      }
      // The json assignment takes its operand by value, so the member is copied out before the
      // object that holds it is let go.
      value = value[key];
      // For "a.b" the first round looks up "a" and leaves "b"; the second finds no dot, looks up
      // "b" and leaves nothing, which ends the loop.
      rest = next == std::string::npos ? std::string() : rest.substr(next + 1);
    }
    // Booleans count as 1 and 0, so `until EffectDisable.pulsing == 1` works.
    if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
    if (value.is_number()) return value.get<double>();
    why = path + " is not a number";
    return std::nullopt;
  };

  const std::int64_t frames = FrameCount(max);
  for (std::int64_t i = 0;; ++i) {
    auto value = read();
    // A field that cannot be read yet is no error, because a later frame may create its component.
    // The reason is reported only when time runs out.
    if (value && Compare(*value, words[2], *target)) return {};
    if (i >= frames || _app.HasQuit()) {
      if (!value) return Error("until: " + why);
      return Error("until: " + path + " " + words[2] + " " + words[3] + " did not hold within " +
                   nlohmann::json(max).dump() + " s (it is " + nlohmann::json(*value).dump() + ")");
    }
    Frame();
  }
}

std::string Automation::Store(const std::vector<std::string>& words, std::string_view line) {
  SettingsStore& store = _app.Store();
  if (words.size() >= 3 && (words[1] == "set-int" || words[1] == "set-float" || words[1] == "set-string")) {
    const std::string& key = words[2];
    // Taken from the raw line, not from the split words, so blanks inside a text survive. With
    // nothing after the key the value is empty, which set-string accepts and set-int refuses.
    const std::string value(RestAfterWords(line, 3));
    if (words[1] == "set-string") {
      store.SetString(key, value);
      return {};
    }
    if (words[1] == "set-int") {
      int v = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
      // Parsing stops at the first character that does not fit, so the end must be checked too:
      // "12abc" would otherwise store 12. A number too large for int fails through `ec`.
      if (ec != std::errc() || end != value.data() + value.size()) return Error("store set-int: not a whole number: " + value);
      store.SetInt(key, v);
      return {};
    }
    // The range is checked before the cast below, as converting a double outside the float range
    // is undefined.
    auto v = Number(value, -FLT_MAX, FLT_MAX);
    if (!v) return Error("store set-float: not a number in the float range: " + value);
    store.SetFloat(key, static_cast<float>(*v));
    return {};
  }
  if (words.size() == 3 && words[1] == "delete") {
    store.DeleteKey(words[2]);
    return {};
  }
  if (words.size() == 2 && words[1] == "save") {
    if (!store.Save()) return Error("store save failed");
    return {};
  }
  return Error("store needs set-int|set-float|set-string KEY VALUE, delete KEY or save");
}

std::string Automation::Screen(const std::vector<std::string>& words) {
  if (words.size() == 2) {
    // WIDTHxHEIGHT in pixels; a window or page sets its own size every frame.
    const std::string& size = words[1];
    const std::size_t x = size.find('x');
    // Without an "x" both halves stay empty and share the error below; `1080x1920` gives 1080 and
    // 1920.
    auto w = x == std::string::npos ? std::nullopt : Number(size.substr(0, x));
    auto h = x == std::string::npos ? std::nullopt : Number(size.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384) return Error("screen needs WIDTHxHEIGHT, 1 to 16384 each");
    _app.screenSize = {static_cast<float>(*w), static_cast<float>(*h)};
  } else if (words.size() != 1) {
    return Error("screen takes WIDTHxHEIGHT or nothing");
  }
  // Setting a size answers in the same way as asking for it, with the size now in use.
  return nlohmann::json{{"w", _app.screenSize.x}, {"h", _app.screenSize.y}}.dump();
}

std::string Automation::MoveClock(const std::vector<std::string>& words) {
  if (!_wall) return Error("the wall clock cannot be moved here");
  if (words.size() == 2 && !words[1].empty() && words[1][0] == '+') {
    // The plus sign marks a relative step and is cut off before parsing, so `+-60` moves the clock
    // back a minute. No frame runs, so game time stays where it is.
    auto n = Number(words[1].substr(1), -kMaxSeconds, kMaxSeconds);
    if (!n) return Error("clock: not a number of seconds from -1e9 to 1e9: " + words[1]);
    _wall->Advance(*n);
    return {};
  }
  if (words.size() == 3 && words[1] == "set") {
    auto when = ParseRoundTrip(words[2]);
    if (!when) return Error("clock set: not an ISO-8601 date-time: " + words[2]);
    _wall->Set(*when);
    return {};
  }
  return Error("clock needs +SECONDS or set ISO-8601");
}

std::string Automation::Press(const std::string& name) {
  // No frame is run here, unlike for a tap, so this command is not refused while the game is
  // paused.
  switch (automation::PressButton(_app, name)) {
    case automation::PressResult::Pressed: return {};
    case automation::PressResult::NotInteractable: return Error("button " + name + " is not interactable");
    case automation::PressResult::NotFound: break;
  }
  return Error("no active button named " + name);
}

std::string Automation::Tap(const std::vector<std::string>& words) {
  // Limited to the float range because the coordinates are narrowed to float when queued.
  auto x = words.size() == 3 ? Number(words[1], -FLT_MAX, FLT_MAX) : std::nullopt;
  auto y = words.size() == 3 ? Number(words[2], -FLT_MAX, FLT_MAX) : std::nullopt;
  if (!x || !y) return Error("tap needs X Y");
  if (_suspended) return Error("the game is paused");
  // The touch begins in one frame and ends in the next, so a tap costs two frames of game and wall
  // time.
  automation::QueueTap(_app, static_cast<float>(*x), static_cast<float>(*y));
  Frame();  // began
  Frame();  // ended
  return {};
}

std::string Automation::Key(const std::vector<std::string>& words) {
  if (words.size() != 2) return Error("key needs one key name");
  if (_suspended) return Error("the game is paused");
  // Two frames follow, as for a tap, so a key costs a script the same time.
  automation::QueueKey(_app, words[1]);
  Frame();
  Frame();
  return {};
}

// `scale` turns screen pixels into the caller's unit: at 0.5 a button at x 200 and 80 wide is
// listed at 100 and 40 wide.
nlohmann::json Automation::Buttons(App& app, double scale) {
  nlohmann::json out = nlohmann::json::array();
  for (const ReachableButton& b : ReachableButtons(app.scenes, app.screenSize)) {
    out.push_back({{"name", b.name},
                   {"label", SpokenButtonName(b.button->Object())},
                   {"x", b.box.x * scale},
                   {"y", b.box.y * scale},
                   {"width", b.box.width * scale},
                   {"height", b.box.height * scale}});
  }
  return out;
}

nlohmann::json Automation::State(std::string_view className) const {
  nlohmann::json state = nlohmann::json::object();
  // These general sections belong to the full state alone. `until` always names a class, so it
  // cannot test them.
  if (className.empty()) {
    state["time"] = {{"game", _app.clock.Time()},
                     {"real", _app.clock.RealTime()},
                     {"timeScale", _app.clock.TimeScale()},
                     {"frame", _app.clock.FrameCount()}};
    state["scene"] = _app.scenes.ActiveName();
    state["reducedMotion"] = _app.MotionReduced();
    nlohmann::json store = nlohmann::json::object();
    for (const auto& [key, value] : _app.Store().Entries()) {
      // The key stays visible, so a script can see that something is stored, but the value of a
      // credential is kept out of the output.
      store[key] = IsCredentialKey(key) ? nlohmann::json("(kept)") : StoredToJson(value);
    }
    state["store"] = std::move(store);
    state["log"] = Log::Last(kLogLines);
  }
  const SettingsStore& store = _app.Store();
  // A null name means that this store does not describe itself.
  if (const char* name = store.DescribedName(); name && (className.empty() || className == name)) {
    store.Describe(state[name]);
  }
  if (const Strings& strings = Strings::Current(); strings.Loaded() && (className.empty() || className == strings.DescribedName())) {
    strings.Describe(state[strings.DescribedName()]);
  }
  std::map<std::string, std::vector<nlohmann::json>> described;
  const_cast<App&>(_app).scenes.ForEachScene([&](Scene& scene) {
    for (Component* c : scene.AllComponents()) {
      // A destroyed object stays in its scene until the frame's closing flush, so it has to be
      // skipped here.
      if (!c || c->Object().IsDestroyed()) continue;
      const char* name = c->DescribedName();
      // Components without a name opt out of the state; with a class name given, the others are
      // passed over before the work of describing them.
      if (!name || (!className.empty() && className != name)) continue;
      nlohmann::json fields = nlohmann::json::object();
      c->Describe(fields);
      described[name].push_back(std::move(fields));
    }
  });
  for (auto& [name, list] : described) {
    // The shape depends on the count: one component gives a plain object, two or more an array.
    // Readers must handle both, as `until` does.
    state[name] = list.size() == 1 ? std::move(list.front()) : nlohmann::json(std::move(list));
  }
  // An explicit null lets the callers tell an unknown class from one that described itself with no
  // fields.
  if (!className.empty() && !state.contains(std::string(className))) state[std::string(className)] = nullptr;
  return state;
}

}  // namespace kindling
