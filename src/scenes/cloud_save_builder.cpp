/*
 * Builds the cloud save controls and the conflict question from the factory functions in `parts`,
 * then gives their scripts pointers to the widgets. CloudSaveRow lives on the switch button
 * itself, CloudConflictPanel on its own object under `root`, so it does not depend on its panel
 * being shown. Button presses reach both scripts through Call.
 */
#include "scenes/cloud_save_builder.hpp"

#include "platform/scene/handle.hpp"
#include "platform/scene/scene.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/image.hpp"
#include "platform/widgets/text.hpp"
#include "services/cloud_save.hpp"
#include "ui/cloud_conflict_panel.hpp"
#include "ui/cloud_save_row.hpp"

namespace kindling {
namespace {

// Binds a member function to a handle instead of a raw pointer: the target is looked up at each
// press, and if the handle yields null nothing is called.
template <class T>
std::function<void()> Call(T& target, void (T::*step)()) {
  const Handle<T> handle(&target);
  return [handle, step] {
    if (T* t = handle.Get()) (t->*step)();
  };
}

}  // namespace

void BuildCloudSave(Scene& scene, SceneObject& root, SceneObject& page, const SavePanelParts& parts) {
  parts.label(page, "cloudSaveLabel", "CLOUD SAVE", "settingLabel");
  // Made without a callback; the row receives the button through switchButton instead.
  Button& toggle = parts.button(page, "cloudSaveSwitch", "", {}, nullptr);
  CloudSaveRow& row = toggle.Object().AddComponent<CloudSaveRow>();
  row.switchButton = &toggle;
  row.face = toggle.Object().GetComponent<Image>();
  row.caption = &parts.label(toggle.Object(), "cloudSaveSwitchState", "", "switchState");
  row.status = &parts.label(page, "cloudSaveStatus", "", {});
  parts.button(page, "cloudLinkButton", "LINK DEVICE", {}, [] {
    if (CloudSave::Instance) CloudSave::Instance->Link();
  });
  parts.button(page, "cloudJoinButton", "JOIN", {}, Call(row, &CloudSaveRow::AskJoinCode));

  CloudConflictPanel& conflict = scene.CreateObject("CloudConflictPanel", &root).AddComponent<CloudConflictPanel>();
  SceneObject& panel = parts.panel("cloudConflictPanel", "WHICH PROGRESS?", Call(conflict, &CloudConflictPanel::Later));
  conflict.panel = &panel;
  // The window is found by name, panel name plus "Window", and must exist.
  SceneObject& window = *panel.FindChild(panel.name + "Window");
  parts.label(window, "cloudConflictText", "This device and the cloud both changed.", {});
  conflict.localText = &parts.label(window, "cloudConflictLocal", "", {});
  conflict.localWhen = &parts.label(window, "cloudConflictLocalWhen", "", {});
  conflict.cloudText = &parts.label(window, "cloudConflictCloud", "", {});
  conflict.cloudWhen = &parts.label(window, "cloudConflictCloudWhen", "", {});
  parts.button(window, "cloudKeepLocalButton", "KEEP THIS DEVICE", {}, Call(conflict, &CloudConflictPanel::KeepLocal));
  parts.button(window, "cloudKeepCloudButton", "KEEP CLOUD", {}, Call(conflict, &CloudConflictPanel::KeepCloud));
}

}  // namespace kindling
