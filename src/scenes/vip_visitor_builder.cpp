/*
 * Builds the VIP visitor's scene objects and leaves the characters switched off. BuildVipVisitors
 * creates the manager with its panel component, looks up the labels by name, then has BuildVariant
 * make each character and stores it at the index that is also its variant number. The screen's
 * buttons and logos are found by name and not created here, so the gui has to be built first.
 */
#include "scenes/vip_visitor_builder.hpp"

#include <string>

#include "bonus/vip_character_movement.hpp"
#include "bonus/vip_panel.hpp"
#include "platform/anim/animator.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/text.hpp"
#include "render_gl/mesh_names.hpp"
#include "ui/gameplay_gui.hpp"

namespace kindling {
namespace {

constexpr float kWalkClipSeconds = 0.6f;
constexpr float kWaveClipSeconds = 1.0f;
constexpr float kWalkSpeed = 2.5f;
constexpr float kScale = 1.3f;
// Bigger than the body, so a finger finds it easily.
constexpr Vec3 kTapBox{1.1f, 1.9f, 1.1f};
// Suits no worker wears (the older visitor teal, the newer one violet), each with a gold crown.
constexpr Color kSuits[] = {{0.10f, 0.55f, 0.55f, 1.0f}, {0.48f, 0.24f, 0.78f, 1.0f}};
constexpr Color kCrown{1.0f, 0.85f, 0.20f, 1.0f};

// Gives null when there is no panel or no descendant of that name, so a missing label doesn't stop
// the build.
Text* LabelIn(SceneObject* panel, const char* name) {
  SceneObject* o = panel ? panel->FindDescendant(name) : nullptr;
  return o ? o->GetComponent<Text>() : nullptr;
}

// `variant` indexes kSuits, so it must be 0 or 1.
VipCharacterMovement& BuildVariant(Scene& scene, SceneObject& parent, int variant) {
  SceneObject& root = scene.CreateObject("VipCharacter" + std::to_string(variant), &parent);
  root.transform.SetLocalScale(Vec3::One() * kScale);

  Animator& animator = root.AddComponent<Animator>();
  animator.AddState(0, "Walk", kWalkClipSeconds, true);
  animator.AddState(0, "Wave", kWaveClipSeconds, true);
  animator.AddBool(VipCharacterMovement::kWaveParameter);
  // One bool drives both directions: true starts the wave, false returns to the walk. Without the
  // second transition the visitor would go on waving.
  animator.AddTransition(0, "Walk", VipCharacterMovement::kWaveParameter, true, "Wave");
  animator.AddTransition(0, "Wave", VipCharacterMovement::kWaveParameter, false, "Walk");

  // What is seen and tapped goes on and off with the visit.
  SceneObject& body = scene.CreateObject("VipBody", &root);
  body.tag = VipPanel::kVipTag;
  body.AddComponent<MeshRenderer>(MeshKind::Capsule, kSuits[variant]).meshName = std::string(meshes::kWorker);
  BoxCollider& tapBox = body.AddComponent<BoxCollider>();
  tapBox.size = kTapBox;
  // Half of the 1.9 height puts the centre at 0.95, so the box stands on the root's origin instead
  // of sinking halfway below it.
  tapBox.center = {0.0f, kTapBox.y * 0.5f, 0.0f};
  SceneObject& crown = scene.CreateObject("VipCrown", &root);
  crown.transform.SetLocalPosition({0.0f, 1.38f, 0.0f});
  crown.transform.SetLocalScale({0.3f, 0.16f, 0.3f});
  crown.AddComponent<MeshRenderer>(MeshKind::Cube, kCrown);

  VipCharacterMovement& movement = root.AddComponent<VipCharacterMovement>();
  movement.variant = variant;
  movement.vipAnimator = &animator;
  movement.speed = kWalkSpeed;
  movement.vipSkin = {&body, &crown};
  // The skin is switched off separately from the root, so switching on the root alone leaves the
  // visitor unseen.
  body.SwitchOff();
  crown.SwitchOff();
  root.SwitchOff();
  return movement;
}

}  // namespace

void BuildVipVisitors(Scene& scene, GamePlayGui& gui) {
  SceneObject& manager = scene.CreateObject("vipManager");
  VipPanel& panel = manager.AddComponent<VipPanel>();
  panel.vipPanel = gui.vipPanel;
  panel.rewardText = LabelIn(gui.vipPanel, "vipRewardText");
  panel.plainRewardText = LabelIn(gui.vipPanel, "vipClaimText");
  panel.giftText = LabelIn(gui.vipPanel, "vipGiftText");
  for (int i = 0; i < 2; ++i) {
    const std::string index = "[" + std::to_string(i) + "]";
    VipCharacterMovement& movement = BuildVariant(scene, manager, i);
    movement.vipButton = scene.Find("vipButton" + index, true);
    panel.vipCharacterMovement[static_cast<std::size_t>(i)] = &movement;
    panel.vipLogo[static_cast<std::size_t>(i)] = gui.vipPanel ? gui.vipPanel->FindDescendant("vipLogo" + index) : nullptr;
  }
  gui.vipManager = &manager;
  // Has to follow the loop, which fills slot 1.
  gui.vipButton = panel.vipCharacterMovement[1]->vipButton;
}

}  // namespace kindling
