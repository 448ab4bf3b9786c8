/*
 * Sets up two hints over the world, a bubble about tapping the ground and one text line shared by
 * the notes of the offer buttons. Both objects start switched off, while the components that hold
 * them sit on the hint area itself. Offer buttons are found by name, so they must already be in
 * the scene.
 */
#include "scenes/first_time_notes_builder.hpp"

#include "platform/scene/scene.hpp"
#include "scenes/layout_screen_builder.hpp"
#include "ui/first_show_notes.hpp"
#include "ui/ground_tap_hint.hpp"
#include "ui/tutorial_ai.hpp"

namespace kindling {

void BuildFirstTimeNotes(Scene& scene, LayoutScreenBuilder& b, SceneObject& hintArea, TutorialAI* tutorial) {
  SceneObject& tap = b.Decoration(&hintArea, "groundTapHint");
  b.Label(tap, "groundTapHintText", "Tap the ground: your crew works faster!", "firstTimeNoteText");
  tap.SwitchOff();
  GroundTapHint& hint = hintArea.AddComponent<GroundTapHint>();
  hint.bubble = &tap;
  // With a tutorial the link goes both ways, since each side needs the other to take turns.
  if (tutorial) {
    hint.waitWhileShown = tutorial->hireMoreWorker;
    tutorial->groundTapHint = &hint;
  }

  SceneObject& line = b.Decoration(&hintArea, "offerNote");
  FirstShowNotes& notes = hintArea.AddComponent<FirstShowNotes>();
  notes.line = &line;
  notes.lineText = &b.Label(line, "offerNoteText", "", "firstTimeNoteText");
  line.SwitchOff();
  const struct {
    const char* button;
    const char* name;
    const char* text;
  } offers[] = {
      {"superCloud", "SuperWorker", "SUPER: a super worker throws sticks for you"},
      {"goldenWater", "GoldenSticks", "GOLD: every stick pays x4 for 30 s"},
      {"speedBoost", "SpeedBoost", "SPEED: workers walk twice as fast for 30 s"},
      {"vipButton[0]", "VipVisitor", "VIP: a visitor brings a gift; tap it"},
      {"vipButton[1]", "VipVisitor", "VIP: a visitor brings a gift; tap it"},
      {"permanentEarningButton", "DoubleCash", "x2 CASH: double earnings for a short ad"},
  };
  for (const auto& offer : offers) {
    // A button that is not found gets no note, so a renamed button loses its text silently.
    if (SceneObject* button = scene.Find(offer.button, true)) notes.notes.push_back({button, offer.name, offer.text});
  }
}

}  // namespace kindling
