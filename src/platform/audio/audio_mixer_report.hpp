#pragma once
#include "platform/scene/component.hpp"

namespace kindling {

// Puts the current mixer into the automation state as "AudioMixer": the mixer is no scene
// object, so a kept object carries this for it. `played` counts one-shots started so far and
// `music` names the looping clip ("" when none), so a script can tell that sound plays.
class AudioMixerReport : public Component {
 public:
  const char* DescribedName() const override { return "AudioMixer"; }
  void Describe(nlohmann::json& out) const override;
};

}  // namespace kindling
