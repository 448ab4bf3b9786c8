#pragma once
#include "platform/scene/component.hpp"

namespace kindling {

// Puts the tunable settings into the automation state dump as "Preferences". The settings are a
// plain object, not a component, so the saved-progress manager carries this beside itself.
class PreferencesState : public Component {
 public:
  const char* DescribedName() const override { return "Preferences"; }
  // The settings in memory; null before their first access (a dump never loads them).
  void Describe(nlohmann::json& out) const override;
};

}  // namespace kindling
