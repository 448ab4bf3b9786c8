#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/drop_shadow.hpp"
#include "platform/widgets/image.hpp"
#include "platform/widgets/rect_layout.hpp"
#include "platform/widgets/state_colors.hpp"
#include "platform/widgets/text.hpp"
#include "ui/screen_layout.hpp"
#include "ui/screen_orientation.hpp"

namespace kindling {

inline constexpr Color kLayoutWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kLayoutFallbackInk{0.17f, 0.10f, 0.06f, 1.0f};
inline constexpr float kLayoutFallbackFontSize = 48.0f;

// Makes the screen's objects with the places and looks the layout gives them; the code here
// says only what each object is and what it does.
class LayoutScreenBuilder {
 public:
  LayoutScreenBuilder(Scene& scene, ScreenLayout& layout) : _scene(scene), _layout(layout) {}

  // An object at the layout's node `name` (else the shared node `kind`), with the node's image
  // when it has a sprite, a colour or a style with a face. `takesTaps` off for decoration.
  SceneObject& Node(SceneObject* parent, std::string name, const std::string& kind = {}, bool takesTaps = true) {
    const NodeLayout& node = _layout.Node(name, kind);
    SceneObject& o = Place(parent, std::move(name), kind, node);
    const WidgetStyle* style = _layout.Style(node.style);
    const bool hasFace = !node.sprite.empty() || node.color || (style && (style->face || !style->sprite.empty()));
    if (!hasFace) return o;
    auto& image = o.AddComponent<Image>();
    image.sprite = !node.sprite.empty() ? node.sprite : style ? style->sprite : std::string();
    image.color = node.color ? *node.color : style && style->face ? style->face->normal : kLayoutWhite;
    image.raycastTarget = takesTaps;
    if (style && style->face) AddStates(o, *style->face);
    if (style && style->shadow) {
      auto& shadow = o.AddComponent<DropShadow>();
      shadow.sprite = style->shadowSprite;
      shadow.offset = style->shadowOffset;
      shadow.spread = style->shadowSpread;
      shadow.color = style->shadowColor;
    }
    return o;
  }

  // Decoration: an icon or a frame that lets taps through to what lies under it.
  SceneObject& Decoration(SceneObject* parent, std::string name, const std::string& kind = {}) {
    return Node(parent, std::move(name), kind, false);
  }

  // A label at its node, coloured by its node's style or else its parent's.
  Text& Label(SceneObject& parent, std::string name, std::string text, const std::string& kind = {}) {
    const NodeLayout& node = _layout.Node(name, kind);
    SceneObject& o = Place(&parent, std::move(name), kind, node);
    Text& label = Dress(o, std::move(text), node.style.empty() ? StyleOf(parent) : node.style, node.fontSize, node.color);
    label.shrinkToFit = node.shrinkToFit;
    return label;
  }

  // A button at its node; its caption covers it in the button's style, at the node's font size
  // when it gives one (buttons of one style differ in size).
  Button& MakeButton(SceneObject& parent, std::string name, std::string caption, const std::string& kind,
                     std::function<void()> onClick) {
    const float fontSize = _layout.Node(name, kind).fontSize;
    SceneObject& o = Node(&parent, name, kind);
    auto& button = o.AddComponent<Button>();
    if (onClick) button.AddListener(std::move(onClick));
    if (!caption.empty()) {
      SceneObject& label = _scene.CreateObject(name + "Caption", &o);
      label.AddComponent<RectLayout>().Stretch();
      Dress(label, std::move(caption), StyleOf(o), fontSize, std::nullopt);
    }
    return button;
  }

  // A modal panel: a dim backdrop that swallows taps, a card with its title and a close
  // button. Switched off until the stack opens it.
  SceneObject& Panel(SceneObject& parent, std::string name, std::string title, std::function<void()> onClose) {
    SceneObject& panel = Node(&parent, name, "panelBackdrop");
    SceneObject& window = Node(&panel, name + "Window", "panelWindow");
    Label(window, name + "Title", std::move(title), "panelTitle");
    MakeButton(window, name + "CloseButton", "", "panelClose", std::move(onClose));
    panel.SwitchOff();
    return panel;
  }

  ScreenLayout& Layout() const { return _layout; }

  // Where widgets with a landscape place are listed, so they follow the screen's shape.
  ScreenOrientation* orientation = nullptr;

 private:
  static ScreenOrientation::Place PlaceOf(const NodeLayout& node) {
    return {node.anchorMin, node.anchorMax, node.pivot, node.position, node.size};
  }

  SceneObject& Place(SceneObject* parent, std::string name, const std::string& kind, const NodeLayout& node) {
    const NodeLayout* landscape = _layout.LandscapeNode(name, kind);
    SceneObject& o = _scene.CreateObject(std::move(name), parent);
    auto& rect = o.AddComponent<RectLayout>(node.size);
    rect.anchorMin = node.anchorMin;
    rect.anchorMax = node.anchorMax;
    rect.pivot = node.pivot;
    o.transform.SetLocalPosition(Vec3{node.position.x, node.position.y, 0.0f});
    if (!node.style.empty()) _styles[&o] = node.style;
    if (landscape && orientation) orientation->widgets.push_back({&rect, PlaceOf(node), PlaceOf(*landscape)});
    return o;
  }

  std::string StyleOf(const SceneObject& o) const {
    for (const SceneObject* at = &o; at; at = at->Parent()) {
      if (auto it = _styles.find(at); it != _styles.end()) return it->second;
    }
    return {};
  }

  Text& Dress(SceneObject& o, std::string text, const std::string& styleName, float fontSize, std::optional<Color> colour) {
    const WidgetStyle* style = _layout.Style(styleName);
    auto& label = o.AddComponent<Text>(std::move(text));
    label.fontSize = fontSize > 0 ? fontSize : style && style->fontSize > 0 ? style->fontSize : kLayoutFallbackFontSize;
    label.color = colour ? *colour : style && style->text ? style->text->normal : kLayoutFallbackInk;
    if (style) {
      label.outlineColor = style->outline;
      label.outlineWidth = style->outlineWidth;
      if (style->text && !colour) AddStates(o, *style->text);
    }
    return label;
  }

  static void AddStates(SceneObject& o, const StateSet& set) {
    auto& states = o.AddComponent<StateColors>();
    states.pressed = set.pressed;
    states.disabled = set.disabled;
    states.finished = set.finished;
  }

  Scene& _scene;
  ScreenLayout& _layout;
  std::map<const SceneObject*, std::string> _styles;
};

// The object's image, made (as decoration) when its node gave it none.
inline Image& ImageOf(SceneObject& o) {
  if (Image* image = o.GetComponent<Image>()) return *image;
  Image& image = o.AddComponent<Image>();
  image.raycastTarget = false;
  return image;
}

}  // namespace kindling
