#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scenes/levels/color_tag.hpp"
#include "scenes/levels/current_level_state.hpp"

namespace kindling {

// The most pieces one figure may have.
inline constexpr std::size_t kMaxLevelSlots = 2000;

// Plain data of one level template as stored in assets/levels/level_N.json. World units: the
// ground is the x-z plane, y is up, one match stick is 1.0 long. Rotations are Euler angles in
// degrees (x pitch, y yaw, z roll).

struct LevelPoint {
  float x = 0, y = 0, z = 0;
  constexpr bool operator==(const LevelPoint&) const = default;
};

struct LevelPose {
  LevelPoint position;
  LevelPoint rotation;
  constexpr bool operator==(const LevelPose&) const = default;
};

enum class PieceKind : std::uint8_t { Stick, Square, Jigsaw, Nail, Candle, Rocket };

std::string_view PieceKindName(PieceKind kind);
std::optional<PieceKind> PieceKindFromName(std::string_view name);
// Which pieces a level of the given kind may be made of.
bool PieceFitsLevel(PieceKind piece, CurrentLevelState state);

struct LevelSlot {
  PieceKind piece = PieceKind::Stick;
  LevelPoint position;
  LevelPoint rotation;
  LevelPoint scale{1, 1, 1};
  ColorTag color = ColorTag::Red;
  bool operator==(const LevelSlot&) const = default;
};

enum class BoxKind : std::uint8_t { MatchBox, NailBox, RocketBox };

std::string_view BoxKindName(BoxKind kind);
std::optional<BoxKind> BoxKindFromName(std::string_view name);

struct LevelBox {
  BoxKind kind = BoxKind::MatchBox;
  LevelPoint position;
  LevelPoint rotation;
  int pieces = 5;  // sticks the box shows at once
  bool operator==(const LevelBox&) const = default;
};

using LevelPath = std::vector<LevelPoint>;

struct LevelPaths {
  LevelPath pathTowardsMatchStick;  // point 0 is the pick-up place at the box
  LevelPath exitBasePoint;
  LevelPoint endTarget;
  LevelPath characterComingPath;
  LevelPath characterBurningPath;
  LevelPath characterTargetPath;
  LevelPath characterFirePath;
  LevelPath characterBackPath;
  LevelPath vipComingPath;
  LevelPath vipGoingPath;
  bool operator==(const LevelPaths&) const = default;
};

// Rocket levels: rocket i flies path template i modulo the count. Template points are relative to
// the rocket's own position.
struct LevelRockets {
  float fireDelay = 0.1f;
  std::vector<LevelPath> pathTemplates;
  bool operator==(const LevelRockets&) const = default;
};

// Candle levels: the candles are slots; they are lit in this order, one every `delay` seconds.
struct LevelCandles {
  float delay = 0.05f;
  std::vector<int> lightingOrder;  // slot indices
  bool operator==(const LevelCandles&) const = default;
};

struct LevelTemplate {
  int number = 0;
  std::string name;
  CurrentLevelState currentLevelStateLevel = CurrentLevelState::MatchSticksState;
  std::vector<LevelSlot> slots;  // in laying order
  LevelBox box;
  LevelPaths paths;
  LevelPoint centerPoint;
  std::vector<LevelPoint> finalDestinationPoints;
  LevelPose currentBurnStickPosition;
  LevelPose cameraEndingPosition;  // relative to centerPoint, like cameraPosition
  LevelPose cameraPosition;        // local pose under the camera pivot, which sits on centerPoint
  bool isMaskCamera = false;
  LevelPoint superWorkerPosition;
  std::optional<LevelRockets> rockets;
  std::optional<LevelCandles> candles;
  bool operator==(const LevelTemplate&) const = default;
};

inline constexpr int kLevelFormatVersion = 1;
inline constexpr int kMinQueuePoints = 11;
inline constexpr int kMinGatheringPoints = 10;

}  // namespace kindling
