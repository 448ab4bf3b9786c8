/*
 * Gives screens a shared palette, anchor points and a builder that turns short calls into scene
 * objects with their layout, image, text and button components. Node and Stretched create the
 * objects, and the other methods dress them: a label is a Node with text, a button is a Node with
 * a box and a caption, and a panel combines them all. The builder keeps nothing but the scene
 * reference, so callers can use a local one and drop it once the screen is built.
 */
#pragma once
#include <functional>
#include <string>
#include <utility>

#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/drop_shadow.hpp"
#include "platform/widgets/image.hpp"
#include "platform/widgets/rect_layout.hpp"
#include "platform/widgets/text.hpp"

// The gameplay screen's building blocks: anchors, colours and a builder of boxes, labels,
// buttons and modal panels, shared by the screen and the panels built beside it.
namespace kindling::screen {

// Fractions of a rectangle, x from the left and y from the bottom, used both as anchors in the
// parent and as pivots in the object itself.
inline constexpr Vec2 kTop{0.5f, 1.0f};
inline constexpr Vec2 kBottom{0.5f, 0.0f};
inline constexpr Vec2 kCentre{0.5f, 0.5f};
inline constexpr Vec2 kTopRight{1.0f, 1.0f};
inline constexpr Vec2 kTopLeft{0.0f, 1.0f};

// Faces dark enough for white labels (4.5:1 and more); the palette of assets/screens.
inline constexpr Color kButtonColour{0.66f, 0.23f, 0.07f, 1.0f};
inline constexpr Color kOfferColour{0.12f, 0.48f, 0.23f, 1.0f};
inline constexpr Color kMarkerColour{1.0f, 0.86f, 0.35f, 1.0f};
inline constexpr Color kDimColour{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr Color kWindowColour{0.98f, 0.93f, 0.82f, 1.0f};
inline constexpr Color kInkColour{0.20f, 0.13f, 0.08f, 1.0f};
inline constexpr Color kLightInk{1.0f, 1.0f, 1.0f, 1.0f};

class ScreenBuilder {
 public:
  explicit ScreenBuilder(Scene& scene) : _scene(scene) {}

  // The position runs from the anchor point in the parent to the object's own pivot. With kBottom
  // for both and a position of {0, 70}, the lower edge stands 70 units above the parent's lower
  // edge.
  SceneObject& Node(SceneObject* parent, std::string name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    SceneObject& o = _scene.CreateObject(std::move(name), parent);
    auto& rect = o.AddComponent<RectLayout>(size);
    rect.SetAnchors(anchor);
    rect.pivot = pivot;
    o.transform.SetLocalPosition(Vec3{position.x, position.y, 0.0f});
    return o;
  }

  SceneObject& Stretched(SceneObject* parent, std::string name) {
    SceneObject& o = _scene.CreateObject(std::move(name), parent);
    o.AddComponent<RectLayout>().Stretch();
    return o;
  }

  // Returns the image so that the caller can go on to set its sprite. Boxes take taps unless told
  // otherwise, which is what lets a dim backdrop stop them.
  static Image& Box(SceneObject& o, Color colour, bool takesTaps = true) {
    auto& image = o.AddComponent<Image>();
    image.color = colour;
    image.raycastTarget = takesTaps;
    return image;
  }

  // The pivot is the label's centre whatever the anchor: at kTop with y -110 and a height of 120,
  // the text box spans 50 to 170 units below the parent's top.
  Text& Label(SceneObject& parent, std::string name, std::string text, float fontSize, Vec2 anchor, Vec2 position,
              Vec2 size, Color colour = kInkColour) {
    SceneObject& o = Node(&parent, std::move(name), anchor, kCentre, position, size);
    auto& label = o.AddComponent<Text>(std::move(text));
    label.fontSize = fontSize;
    label.color = colour;
    return label;
  }

  // An empty onClick adds no listener, leaving the caller to attach one, and an empty caption
  // creates no label.
  Button& MakeButton(SceneObject& parent, std::string name, std::string caption, Color colour, Vec2 anchor, Vec2 pivot,
                     Vec2 position, Vec2 size, std::function<void()> onClick) {
    SceneObject& o = Node(&parent, name, anchor, pivot, position, size);
    Box(o, colour).sprite = "button";
    o.AddComponent<DropShadow>().sprite = "shadow";
    auto& button = o.AddComponent<Button>();
    if (onClick) button.AddListener(std::move(onClick));
    // The name is still needed here, which is why it was copied and not moved into Node above.
    if (!caption.empty()) Label(o, name + "Caption", std::move(caption), 48.0f, kCentre, {0, 0}, size, kLightInk);
    return button;
  }

  // A modal panel: a dim backdrop that swallows taps, a window with its title and a close
  // button. Switched off until the stack opens it.
  SceneObject& Panel(SceneObject& parent, std::string name, std::string title, std::function<void()> onClose) {
    SceneObject& panel = Stretched(&parent, name);
    Box(panel, kDimColour);
    SceneObject& window = Node(&panel, name + "Window", kCentre, kCentre, {0, 0}, {940, 1200});
    Box(window, kWindowColour).sprite = "card";
    window.AddComponent<DropShadow>().sprite = "shadow";
    Label(window, name + "Title", std::move(title), 72.0f, kTop, {0, -90}, {740, 120});
    // The centre lies 34 units inside the corner and half the button is 72, so it sticks out 38
    // units past the window's top and right edges.
    SceneObject& close = Node(&window, name + "CloseButton", kTopRight, kCentre, {-34, -34}, {144, 144});
    Box(close, kLightInk).sprite = "close";
    close.AddComponent<Button>().AddListener(std::move(onClose));
    panel.SwitchOff();
    return panel;
  }

 private:
  // Held by reference, so the scene must outlive the builder.
  Scene& _scene;
};

}  // namespace kindling::screen
