#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/ad_cover.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class SceneObject;

// The panels that come up on their own rather than from the player's press. When several wait,
// they take their turn in this order, the first first:
enum class PanelTurn {
  BackupOffer,    // the saved progress could not be read: answered before anything is paid
  CloudConflict,  // this device and the cloud both changed: which progress plays on
  LevelComplete,  // the picture's gems
  WelcomeBack,    // the money for the time away
  Rating,         // the rating questions, only when nothing else is up
  Interstitial,   // an advertisement between steps, last of all
};

const char* PanelTurnName(PanelTurn turn);

// The one owner of the gameplay screen's modal panels: it alone switches them on and off.
// - Open: the player's press opens a panel at once over the one on top, which hides and comes
//   back when it closes.
// - Offer: a panel that comes on its own shows at once when nothing is up, else it waits for
//   its turn (PanelTurn) and shows when the last panel up has closed.
// - Close: closes that panel wherever it is (on top, hidden below, or waiting); a close never
//   takes down a panel that is not the caller's.
// - Controls: the level end's fire and skip and next-level controls are shown only while no
//   panel is up, so whatever a panel covered comes back when it closes.
// - While a full-screen advertisement shows, the screen under it takes no presses.
// Lives on the gameplay screen's object.
class ModalPanels : public Component, public AdCover {
 public:
  void OnCreated() override;
  void OnDestroyed() override;
  void OnFrame() override;

  void Open(SceneObject* panel);
  // `shown` runs when the panel comes up (at once, or when its turn comes).
  void Offer(SceneObject* panel, PanelTurn turn, std::function<void()> shown = {});
  // An interstitial asked for while a panel is up waits, like a panel, until none is.
  void OfferInterstitial(std::string_view placement);
  // False when the panel was neither up nor waiting.
  bool Close(SceneObject* panel);
  void CloseTop();
  // The panel on top gives its place to another (the not-enough-gems panel for the one that ran
  // short); nothing waiting slips in between.
  void Replace(SceneObject* top, SceneObject* panel);
  void SetControl(SceneObject* control, bool on);
  void SetAdvertisementShowing(bool showing) override;

  // A panel is up, or an advertisement covers the screen.
  bool IsUp() const { return !_stack.empty() || _advertisement; }
  bool IsOpen(const SceneObject* panel) const;
  bool IsWaiting(const SceneObject* panel) const;
  const std::vector<SceneObject*>& Stack() const { return _stack; }

  const char* DescribedName() const override { return "ModalPanels"; }
  void Describe(nlohmann::json& out) const override;

 private:
  struct Waiting {
    SceneObject* panel;  // null for an interstitial
    PanelTurn turn;
    std::string placement;
    std::function<void()> shown;
  };
  struct Control {
    SceneObject* object;
    bool wanted;
  };

  void Push(SceneObject* panel);
  void ShowControls();
  void TakeNextTurn();

  std::vector<SceneObject*> _stack;  // bottom first; the last one shows
  std::vector<Waiting> _waiting;     // in turn order
  std::vector<Control> _controls;
  bool _advertisement = false;
};

}  // namespace kindling
