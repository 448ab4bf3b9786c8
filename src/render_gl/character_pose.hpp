#pragma once
#include <array>
#include <string_view>

#include "platform/math/quat.hpp"
#include "platform/math/vec.hpp"
#include "render_gl/mat4.hpp"

namespace kindling {

// The moving parts of a worker character.
enum class CharacterPart { Body, LegLeft, LegRight, ArmLeft, ArmRight, kCount };

// Where the limbs hang from, in the character's own space (feet on y = 0, facing +z).
struct CharacterRig {
  static constexpr Vec3 kHip{0, 0.45f, 0};
  static constexpr float kHipSpread = 0.1f;
  static constexpr Vec3 kShoulder{0, 0.9f, 0};
  static constexpr float kShoulderSpread = 0.27f;
};

// One moment of a character's animation: the whole body's lift, lean and turn, and each limb's
// swing (about x: positive forward) and raise (about z: positive away from the body), degrees.
struct CharacterPose {
  float lift = 0;       // body up, world units
  float sway = 0;       // body sideways, world units
  float lean = 0;       // body forward, degrees about the hips
  float twist = 0;      // body turn about y, degrees
  std::array<float, 4> swing{};  // LegLeft, LegRight, ArmLeft, ArmRight
  std::array<float, 4> raise{};

  // The animation state names the worker's animator plays; `normalizedTime` is clip lengths
  // played (loops go past 1). An unknown or empty state stands idle.
  static CharacterPose Evaluate(std::string_view state, float normalizedTime);

  // The part's matrix in the character's space.
  Mat4 PartMatrix(CharacterPart part) const;
};

}  // namespace kindling
