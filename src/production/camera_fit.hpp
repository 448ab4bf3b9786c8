#pragma once
#include <cstdint>
#include <vector>

#include "platform/app/screen_locate.hpp"
#include "platform/render/mesh_bounds.hpp"
#include "platform/scene/component.hpp"
#include "platform/widgets/placement_watch.hpp"
#include "platform/widgets/rect.hpp"

namespace kindling {

class Camera;
class FieldsScript;
class SceneObject;

// Keeps the active picture whole on any screen. The level's camera pose stays as authored;
// the camera steps back or in along its view (dolly) and shifts its lens so
// that the picture, with the box and the head of the line beside it, fills the world area
// between the top bar and the upgrade panel. Once the picture is finished the picture, the box
// and the crew at their places round it count (the line's head no longer), so the closing move
// and the level-end panels keep them in view, and once the fire is lit the burning picture goes
// in the middle with the spots where its character strikes and watches. The fit is redone only
// when the view, the box, the screen or the world area changed since the last one.
// Answers `locate figure` for the active picture.
class CameraFit : public Component, public NamedWorldBounds {
 public:
  // Share of the world area's smaller side kept free round what is shown.
  static constexpr float kMargin = 0.02f;
  // The least share of the area's binding side the figure takes up.
  static constexpr float kFigureShare = 0.63f;
  // Once the picture is finished the crew round it, the box and the fire's character are part
  // of the moment: the picture may give up more of the area so that none of them is cut.
  static constexpr float kEndFigureShare = 0.35f;

  Camera* camera = nullptr;
  // The world area lies below the top widgets (the bar and what stands under it: the picture's
  // name, the corner buttons) and above the bottom panel; without them it is the whole screen.
  std::vector<SceneObject*> topBars;
  SceneObject* bottomPanel = nullptr;
  // The panels' column: while it covers only one side of the screen (a landscape screen), the
  // world area is the other side, and the bars count only where they lie over it.
  SceneObject* sideColumn = nullptr;
  // Buttons over the world along its top or its bottom edge (the bonus offers: a row under the
  // top bar upright, beside the column on a landscape screen). The area leaves them out on the
  // edge they stand at, shown or not, so the picture does not jump as offers come and go, and
  // at the largest their own scale grows to (a pulse, a grown offer), so it stays put while
  // they animate and the camera is not refitted every frame.
  std::vector<SceneObject*> offers;
  float offersLargestScale = 1.0f;
  // The same for what shows seldom and for minutes (a running bonus's countdown), counted only
  // while shown, so the picture keeps that room the rest of the time.
  std::vector<SceneObject*> offersWhileShown;
  // Windows that, while on, hide part of the world area; the picture moves to the larger
  // free band above or below each.
  std::vector<SceneObject*> covers;

  void OnCreated() override;
  void OnDestroyed() override;
  void OnLateFrame() override;

  // The world area for a screen, bottom-left pixels, covers taken out.
  Rect WorldArea(Vec2 screenSize) const;
  // Sets the camera's dolly and lens shift so that `shown` (empty: the figure alone) fills
  // `area`, the figure keeping at least `figureShare` of it. `figureInMiddle`: the figure, not
  // the middle of everything shown, goes as near the area's middle as keeps everything in.
  static void Fit(Camera& camera, const Bounds3& figure, const Bounds3& shown, Rect area, Vec2 screenSize,
                  float figureShare = kFigureShare, bool figureInMiddle = false);

  Bounds3 WorldBoundsNamed(std::string_view name) const override;
  const char* DescribedName() const override { return "CameraFit"; }
  void Describe(nlohmann::json& out) const override;

 private:
  // Measures the level's picture, box and line head once per level.
  void Measure(const FieldsScript& field) const;
  // The figure with the box on the ground and the head of the line.
  Bounds3 WithBeside(const FieldsScript& field) const;
  // The finished figure, the box, and the crew at their places round it (`crew` workers).
  Bounds3 AtTheEnd(const FieldsScript& field, int crew) const;
  // That with the fire's character where it strikes the match and where it stays to watch.
  Bounds3 WithFinale(const FieldsScript& field, int crew) const;
  // The box set down where it lands, its tray open; empty without one.
  Bounds3 BoxLanded(const FieldsScript& field) const;

  mutable const FieldsScript* _measured = nullptr;
  mutable Bounds3 _figure;
  mutable Bounds3 _lineHead;  // a worker standing at the head of the line
  mutable Bounds3 _finaleSpots;  // the fire's character standing at its strike and watch points
  mutable std::vector<Bounds3> _crewPlaces;  // a worker standing at each place round the finished picture

  // The world area, worked out again only when something its widgets' placement reads changed.
  Rect CurrentWorldArea(Vec2 screenSize);
  std::vector<PlacementWatch::Watched> _areaWidgets;
  PlacementWatch _areaWatch;
  float _areaOffersScale = 0;
  Rect _area{};

  // What the last fit was made from.
  struct FitInputs {
    const FieldsScript* field = nullptr;
    std::uint64_t cameraStamp = 0, boxStamp = 0;
    Vec2 screen{};
    Rect area{};
    bool finished = false;
    bool finale = false;
    int crew = 0;
    float fieldOfView = 0;

    bool operator==(const FitInputs&) const = default;
  };
  FitInputs _fitted;
};

}  // namespace kindling
