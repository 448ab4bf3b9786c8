#include "ui/modal_panels.hpp"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "bonus/level_up_services.hpp"
#include "core/advertising_manager.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/canvas.hpp"

namespace kindling {

const char* PanelTurnName(PanelTurn turn) {
  switch (turn) {
    case PanelTurn::BackupOffer: return "BackupOffer";
    case PanelTurn::CloudConflict: return "CloudConflict";
    case PanelTurn::LevelComplete: return "LevelComplete";
    case PanelTurn::WelcomeBack: return "WelcomeBack";
    case PanelTurn::Rating: return "Rating";
    case PanelTurn::Interstitial: return "Interstitial";
  }
  return "unknown";
}

void ModalPanels::OnCreated() {
  // Deep enough for every panel at once, so opening one never allocates.
  _stack.reserve(16);
  _waiting.reserve(8);
  AdCover::Current = this;
  // A scene that starts under an advertisement (the next level's interstitial) starts covered.
  if (AdsManager::instance && AdsManager::instance->IsShowingFullScreen()) SetAdvertisementShowing(true);
}

void ModalPanels::OnDestroyed() {
  if (AdCover::Current == this) AdCover::Current = nullptr;
}

void ModalPanels::OnFrame() {
  // A frame after the last close, so a panel that hands over to the next one (the shop back to
  // the level-up panel) does so before anything waiting slips in.
  if (!IsUp() && !_waiting.empty()) TakeNextTurn();
}

void ModalPanels::Open(SceneObject* panel) {
  if (!panel) return;
  Push(panel);
}

void ModalPanels::Offer(SceneObject* panel, PanelTurn turn, std::function<void()> shown) {
  if (!panel || IsOpen(panel) || IsWaiting(panel)) return;
  if (!IsUp()) {
    Push(panel);
    if (shown) shown();
    return;
  }
  const auto after = std::find_if(_waiting.begin(), _waiting.end(), [turn](const Waiting& w) { return w.turn > turn; });
  _waiting.insert(after, Waiting{panel, turn, {}, std::move(shown)});
}

void ModalPanels::OfferInterstitial(std::string_view placement) {
  if (!IsUp()) {
    if (InterstitialRequests::Current) InterstitialRequests::Current->ShowInterstitial(placement);
    return;
  }
  // One a turn is enough: the advertising manager's frequency rule would refuse a second.
  for (const Waiting& w : _waiting) {
    if (w.turn == PanelTurn::Interstitial) return;
  }
  _waiting.push_back(Waiting{nullptr, PanelTurn::Interstitial, std::string(placement), {}});
}

bool ModalPanels::Close(SceneObject* panel) {
  if (!panel) return false;
  const auto waiting = std::find_if(_waiting.begin(), _waiting.end(), [panel](const Waiting& w) { return w.panel == panel; });
  if (waiting != _waiting.end()) {
    _waiting.erase(waiting);
    return true;
  }
  const auto found = std::find(_stack.rbegin(), _stack.rend(), panel);
  if (found == _stack.rend()) return false;
  const bool wasTop = found == _stack.rbegin();
  _stack.erase(std::next(found).base());
  // The same panel opened twice stays up until it is closed twice.
  if (!IsOpen(panel)) panel->SwitchOff();
  if (wasTop && !_stack.empty()) _stack.back()->SwitchOn();
  ShowControls();
  return true;
}

void ModalPanels::CloseTop() {
  if (!_stack.empty()) Close(_stack.back());
}

void ModalPanels::Replace(SceneObject* top, SceneObject* panel) {
  if (top && !_stack.empty() && _stack.back() == top) {
    _stack.pop_back();
    if (!IsOpen(top)) top->SwitchOff();
  }
  Open(panel);
  ShowControls();
}

void ModalPanels::SetControl(SceneObject* control, bool on) {
  if (!control) return;
  auto found = std::find_if(_controls.begin(), _controls.end(), [control](const Control& c) { return c.object == control; });
  if (found == _controls.end()) {
    _controls.push_back(Control{control, on});
  } else {
    found->wanted = on;
  }
  ShowControls();
}

void ModalPanels::SetAdvertisementShowing(bool showing) {
  _advertisement = showing;
  // The advertisement fills the screen: the panel under it keeps its state but takes no press,
  // so its plain choice cannot be taken while the advertised one is being watched.
  if (Canvas* canvas = Canvas::Of(Object())) canvas->SetEnabled(!showing);
}

bool ModalPanels::IsOpen(const SceneObject* panel) const {
  return std::find(_stack.begin(), _stack.end(), panel) != _stack.end();
}

bool ModalPanels::IsWaiting(const SceneObject* panel) const {
  return std::any_of(_waiting.begin(), _waiting.end(), [panel](const Waiting& w) { return w.panel == panel; });
}

void ModalPanels::Push(SceneObject* panel) {
  panel->SwitchOn();
  if (!_stack.empty() && _stack.back() != panel) _stack.back()->SwitchOff();
  _stack.push_back(panel);
  ShowControls();
}

void ModalPanels::ShowControls() {
  for (const Control& c : _controls) c.object->SetOn(c.wanted && _stack.empty());
}

void ModalPanels::TakeNextTurn() {
  const Waiting next = std::move(_waiting.front());
  _waiting.erase(_waiting.begin());
  if (next.panel) {
    Push(next.panel);
    if (next.shown) next.shown();
  } else if (InterstitialRequests::Current) {
    InterstitialRequests::Current->ShowInterstitial(next.placement);
  }
}

void ModalPanels::Describe(nlohmann::json& out) const {
  auto name = [](const SceneObject* o) { return o ? o->name : std::string(); };
  out["shows"] = _stack.empty() ? nlohmann::json(nullptr) : nlohmann::json(name(_stack.back()));
  nlohmann::json stack = nlohmann::json::array();
  for (const SceneObject* panel : _stack) stack.push_back(name(panel));
  out["stack"] = std::move(stack);
  nlohmann::json waiting = nlohmann::json::array();
  for (const Waiting& w : _waiting) {
    waiting.push_back({{"panel", w.panel ? name(w.panel) : "interstitial " + w.placement}, {"turn", PanelTurnName(w.turn)}});
  }
  out["waiting"] = std::move(waiting);
  nlohmann::json controls = nlohmann::json::object();
  for (const Control& c : _controls) controls[name(c.object)] = {{"wanted", c.wanted}, {"shown", c.object->IsOn()}};
  out["controls"] = std::move(controls);
  out["advertisement"] = _advertisement;
}

}  // namespace kindling
