/*
 * Goes through the notes in their order late in each frame and shows the text of the first untold
 * one whose button is visible. While a line is up, only its end is watched for; Finish then stores
 * the name and frees the line for another note in a later frame. _showing is the index of the note
 * on screen, or -1 when there is none.
 */
#include "ui/first_show_notes.hpp"

#include <nlohmann/json.hpp>

#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/text.hpp"
#include "ui/explained.hpp"

namespace kindling {

void FirstShowNotes::OnFirstFrame() {
  // Read once: the frames after only look at the flags.
  for (Note& note : notes) note.done = IsExplained(note.name);
  if (line) line->SwitchOff();
}

void FirstShowNotes::OnLateFrame() {
  if (!line) return;
  if (_showing >= 0) {
    const Note& note = notes[static_cast<std::size_t>(_showing)];
    _shownFor += App::Current().clock.DeltaTime();
    // A button that goes away early also counts as told: gone after 2 of the default 8 seconds,
    // its note is finished just as if the time had run out.
    if (!note.button || !note.button->IsOnInScene() || _shownFor >= shownSeconds) Finish();
    return;
  }
  bool anyLeft = false;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const Note& note = notes[i];
    // A note whose button is hidden still counts as left, so the component stays awake until that
    // button has had its turn.
    anyLeft = anyLeft || !note.done;
    if (note.done || !note.button || !note.button->IsOnInScene()) continue;
    _showing = static_cast<int>(i);
    _shownFor = 0.0f;
    if (lineText) lineText->text = note.text;
    line->SwitchOn();
    return;
  }
  // Every line told: nothing to watch for any more.
  if (!anyLeft) SleepFrames();
}

void FirstShowNotes::Finish() {
  const std::string name = notes[static_cast<std::size_t>(_showing)].name;
  // Buttons of one offer (the VIP visitor's two) share their line.
  for (Note& note : notes) note.done = note.done || note.name == name;
  MarkExplained(name);
  line->SwitchOff();
  _showing = -1;
}

void FirstShowNotes::Describe(nlohmann::json& out) const {
  out["showing"] = _showing >= 0 ? nlohmann::json(notes[static_cast<std::size_t>(_showing)].name) : nlohmann::json(nullptr);
  out["text"] = line && line->IsOn() && lineText ? nlohmann::json(lineText->text) : nlohmann::json(nullptr);
  nlohmann::json& done = out["done"] = nlohmann::json::array();
  for (const Note& note : notes) {
    if (note.done) done.push_back(note.name);
  }
}

}  // namespace kindling
