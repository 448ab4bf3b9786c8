#include "render_gl/character_pose.hpp"

#include <cmath>
#include <numbers>

namespace kindling {
namespace {
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

enum Limb { kLegLeft = 0, kLegRight = 1, kArmLeft = 2, kArmRight = 3 };

float Fract(float t) { return t - std::floor(t); }

void Walk(CharacterPose& p, float t, bool carrying) {
  const float s = std::sin(kTau * t);
  p.swing[kLegLeft] = 32.0f * s;
  p.swing[kLegRight] = -32.0f * s;
  p.lift = 0.04f * std::fabs(std::sin(kTau * t));
  if (carrying) {
    // Both hands forward round the stick, bobbing with the steps.
    p.swing[kArmLeft] = p.swing[kArmRight] = 70.0f + 4.0f * s;
    p.raise[kArmLeft] = p.raise[kArmRight] = -8.0f;
    p.lean = 6.0f;
  } else {
    p.swing[kArmLeft] = -28.0f * s;
    p.swing[kArmRight] = 28.0f * s;
    p.raise[kArmLeft] = p.raise[kArmRight] = 6.0f;
    p.lean = 4.0f;
  }
}

void Idle(CharacterPose& p, float t) {
  const float breath = std::sin(kTau * t);
  p.lift = 0.008f * breath;
  p.swing[kArmLeft] = p.swing[kArmRight] = 3.0f * breath;
  p.raise[kArmLeft] = p.raise[kArmRight] = 5.0f + 2.0f * breath;
}

// Bends down and lays the stick; the clip plays once, so time stops at 1.
void Drop(CharacterPose& p, float t) {
  const float k = std::sin(std::numbers::pi_v<float> * std::fmin(std::fmax(t, 0.0f), 1.0f));
  p.lean = 40.0f * k;
  p.lift = -0.06f * k;
  p.swing[kArmLeft] = p.swing[kArmRight] = 70.0f + 30.0f * k;
  p.swing[kLegLeft] = -12.0f * k;
  p.swing[kLegRight] = -12.0f * k;
}

void Cheering(CharacterPose& p, float t) {
  const float s = std::sin(kTau * t * 2.0f);
  p.lift = 0.12f * std::fabs(s);
  p.raise[kArmLeft] = p.raise[kArmRight] = 150.0f + 15.0f * s;
}

void Excited(CharacterPose& p, float t) {
  const float s = std::sin(kTau * t * 3.0f);
  p.lift = 0.18f * std::fabs(std::sin(kTau * t * 1.5f));
  p.raise[kArmLeft] = 110.0f + 50.0f * s;
  p.raise[kArmRight] = 110.0f - 50.0f * s;
  p.swing[kLegLeft] = 15.0f * s;
  p.swing[kLegRight] = -15.0f * s;
}

void Samba(CharacterPose& p, float t) {
  const float s = std::sin(kTau * t * 2.0f);
  p.sway = 0.08f * s;
  p.twist = 25.0f * std::sin(kTau * t);
  p.raise[kArmLeft] = 80.0f + 20.0f * s;
  p.raise[kArmRight] = 80.0f - 20.0f * s;
  p.swing[kLegLeft] = 20.0f * s;
  p.swing[kLegRight] = -20.0f * s;
  p.lift = 0.03f * std::fabs(s);
}

// One hand high, waving from side to side.
void Wave(CharacterPose& p, float t) {
  Idle(p, t);
  p.raise[kArmRight] = 150.0f + 20.0f * std::sin(kTau * t * 2.0f);
}

// Riding an invisible horse: hands crossed in front, hopping from foot to foot.
void Gallop(CharacterPose& p, float t) {
  const float s = std::sin(kTau * t * 2.0f);
  p.lift = 0.1f * std::fabs(s);
  p.sway = 0.05f * std::sin(kTau * t);
  p.swing[kArmLeft] = 80.0f + 10.0f * s;
  p.swing[kArmRight] = 80.0f + 10.0f * s;
  p.raise[kArmLeft] = p.raise[kArmRight] = -25.0f;
  p.swing[kLegLeft] = s > 0 ? 35.0f * s : 0.0f;
  p.swing[kLegRight] = s < 0 ? -35.0f * s : 0.0f;
}
}  // namespace

CharacterPose CharacterPose::Evaluate(std::string_view state, float normalizedTime) {
  CharacterPose pose;
  const float t = Fract(normalizedTime);
  if (state == "Walk") {
    Walk(pose, t, false);
  } else if (state == "HoldWalk") {
    Walk(pose, t, true);
  } else if (state == "Drop") {
    Drop(pose, normalizedTime);
  } else if (state == "Cheering") {
    Cheering(pose, t);
  } else if (state == "Excited") {
    Excited(pose, t);
  } else if (state == "SambaDance") {
    Samba(pose, t);
  } else if (state == "GangamStyle") {
    Gallop(pose, t);
  } else if (state == "Wave") {
    Wave(pose, t);
  } else {
    Idle(pose, t);
  }
  return pose;
}

Mat4 CharacterPose::PartMatrix(CharacterPart part) const {
  // The body turns about the hips; limbs hang from the moved body.
  const Vec3 hip = CharacterRig::kHip;
  const Mat4 body = Mat4::Translation(Vec3{sway, lift, 0} + hip) * Mat4::Rotation(Quat::Euler(lean, twist, 0)) *
                    Mat4::Translation(-hip);
  if (part == CharacterPart::Body) return body;
  const int limb = static_cast<int>(part) - 1;
  const bool left = part == CharacterPart::LegLeft || part == CharacterPart::ArmLeft;
  const bool leg = part == CharacterPart::LegLeft || part == CharacterPart::LegRight;
  const float side = left ? -1.0f : 1.0f;
  const Vec3 pivot = leg ? hip + Vec3{side * CharacterRig::kHipSpread, 0, 0}
                         : CharacterRig::kShoulder + Vec3{side * CharacterRig::kShoulderSpread, 0, 0};
  // Swing forward is a turn about -x (the limb's foot end moves to +z); a raise turns it out sideways.
  const Quat turn = Quat::AngleAxis(side * raise[limb], Vec3::Forward()) * Quat::AngleAxis(-swing[limb], Vec3::Right());
  const Mat4 limbTurn = Mat4::Translation(pivot) * Mat4::Rotation(turn) * Mat4::Translation(-pivot);
  // Legs stay under the hips when the body leans; arms go with the chest.
  if (leg) return Mat4::Translation(Vec3{sway, lift, 0}) * Mat4::Rotation(Quat::AngleAxis(twist, Vec3::Up())) * limbTurn;
  return body * limbTurn;
}

}  // namespace kindling
