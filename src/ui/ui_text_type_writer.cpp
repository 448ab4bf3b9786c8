#include "ui/ui_text_type_writer.hpp"

#include "platform/scene/scene_object.hpp"
#include "platform/widgets/text.hpp"

namespace kindling {

void UiTextTypeWriter::OnCreated() {
  if (!text) text = Object().GetComponent<Text>();
  if (!text) return;
  text->text.clear();
}

void UiTextTypeWriter::OnSwitchedOn() {
  // Sequences run only once the object is on, which is right after its creation.
  if (_typing || !text) return;
  _typing = true;
  StartSequence(TypeText());
}

Sequence UiTextTypeWriter::TypeText() {
  co_await WaitFor(waitToStart);
  // By index, so a change of firstString before the start is typed as it stands then.
  for (std::size_t i = 0; i < firstString.size(); ++i) {
    text->text.push_back(firstString[i]);
    co_await WaitFor(kCharacterSeconds);
  }
}

}  // namespace kindling
