#pragma once
#include <string_view>

// The authored shapes a MeshRenderer can ask for by `meshName`. Each is built in the object's
// local space; "material colour" is the renderer's first material, "second" its second one.
namespace kindling::meshes {

// Material floats the renderer reads, on any mesh: "_Fill" dissolves it (1 whole, 0 gone,
// glowing embers at the edge; no float: whole); "_Enablerimlight" 1 with "_Rimlightscale"
// lights its outline.

// 1.0 long along +x, 0.12 wide, lying on the ground; the head at +x takes the material colour,
// the wooden body the second material's colour when there is one.
inline constexpr std::string_view kMatchStick = "match_stick";
// A 1 x 1 tile on the ground, 0.06 thick, in the material colour.
inline constexpr std::string_view kSquareTile = "square_tile";
// Standing nail 0.25 across the head; the material colour is the head's.
inline constexpr std::string_view kNail = "nail";
// Standing candle 0.4 across in the material colour, with a wick and a flame on top.
inline constexpr std::string_view kCandle = "candle";
// Standing rocket 0.4 across: body in the material colour, white nose, red fins.
inline constexpr std::string_view kRocket = "rocket";
// A 1 x 1 puzzle piece on the ground with two knobs, in the material colour.
inline constexpr std::string_view kJigsawPiece = "jigsaw_piece";
// The match box sleeve: 1.25 along x, 0.8 along z, 0.32 high, open at both z ends; the label
// band takes the material colour.
inline constexpr std::string_view kMatchBox = "match_box";
// The sliding tray that holds the sticks, open on top; slides along local z.
inline constexpr std::string_view kBoxTray = "box_tray";
// A worker about 1.3 tall standing on y = 0 and facing +z. Shirt and sleeves take the material
// colour. Its limbs follow the Animator on its object (or the nearest parent): "Walk",
// "HoldWalk", "Idle", "Drop", "Cheering", "Excited", "SambaDance", "GangamStyle".
inline constexpr std::string_view kWorker = "worker";
// A shoe print on the ground, 0.12 x 0.22, in the material colour (mind its alpha).
inline constexpr std::string_view kFootprint = "footprint";
// A soft round shadow 1 across on the ground, darkest in the middle; drawn dark and
// transparent (the material's alpha, at most 0.35, for each of its three rings).
inline constexpr std::string_view kBlobShadow = "blob_shadow";

// The level templates' piece names draw the same shapes: "stick" is kMatchStick, "square"
// kSquareTile, "jigsaw" kJigsawPiece ("nail", "candle" and "rocket" are already the same).
inline constexpr std::string_view kLevelStick = "stick";
inline constexpr std::string_view kLevelSquare = "square";
inline constexpr std::string_view kLevelJigsaw = "jigsaw";

}  // namespace kindling::meshes
