#pragma once
#include <cstddef>
#include <optional>

#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class Button;
class Image;
class Text;

// The settings' CLOUD SAVE row: the switch (`cloudSaveSwitch`), LINK DEVICE (a code for another
// device, shown in the status line) and JOIN (takes a code from the clipboard, as IMPORT CODE
// takes a save code). It lives on the row's page, so it looks only while the page shows.
class CloudSaveRow : public Component {
 public:
  Button* switchButton = nullptr;
  Image* face = nullptr;
  Text* caption = nullptr;
  Text* status = nullptr;
  Color onColour{0.30f, 0.62f, 0.25f, 1.0f};
  Color offColour{0.45f, 0.42f, 0.40f, 1.0f};

  void OnCreated() override;
  void OnLateFrame() override;
  void AskJoinCode();

 private:
  bool _waitingForCode = false;
  int _shown = -1;
  // What the status line was made from: it is made again only when one of them changes.
  struct Shown {
    std::size_t finished = 0;
    bool busy = false;
    bool waiting = false;
    bool on = false;
    bool operator==(const Shown&) const = default;
  };
  std::optional<Shown> _status;
};

}  // namespace kindling
