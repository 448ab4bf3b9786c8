#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/vec.hpp"

namespace kindling {

class LayoutReader;

// A colour for each state of a button: the normal one (affordable), held down, cannot be
// afforded, nothing left to buy. A style that gives one colour uses it for all four.
struct StateSet {
  Color normal, pressed, disabled, finished;
};

// A look shared by many nodes: the sprite and its colours, the labels' colours and font, the
// rim round the glyphs and the soft shadow under the face.
struct WidgetStyle {
  std::string sprite;
  std::optional<StateSet> face;
  std::optional<StateSet> text;
  float fontSize = 0;  // 0: the node's or the builder's
  Color outline{0, 0, 0, 1};
  float outlineWidth = 0;
  bool shadow = false;
  std::string shadowSprite = "shadow";
  Vec2 shadowOffset{0, -12};
  float shadowSpread = 18;
  Color shadowColor{0, 0, 0, 0.35f};
};

// Where one node sits in its parent (anchors, pivot, position, size in canvas units, as the
// widgets' RectLayout takes them) and what it shows.
struct NodeLayout {
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{100, 100};
  std::string style;
  std::string sprite;
  std::optional<Color> color;
  float fontSize = 0;
  bool shrinkToFit = false;  // a label that shrinks to its width rather than spill
  std::string spriteOff;     // a switch's icon while it is off (`sprite` while on)
  std::optional<Vec2> hiddenPosition;  // where a panel that slides into `position` waits
};

// The screen's layout as data (assets/screens/*.json): a palette of named colours, styles
// and the nodes by object name. Read once and checked whole; the builder then asks for each
// node it makes, by name or by a kind several nodes share, and every node asked for but
// missing, or given but never asked for, is a problem to report.
class ScreenLayout {
 public:
  // The layout, or nullopt with every problem found in `error` (one a line).
  static std::optional<ScreenLayout> Parse(std::string_view json, std::string& error);
  // The file at `path`; a file that is missing or wrong is logged and an empty layout comes
  // back, so the screen is still built (every node at its fallback place).
  static ScreenLayout Load(const std::string& path);

  Vec2 Reference() const { return _reference; }
  float EdgeMargin() const { return _edgeMargin; }
  // A screen at least this much wider than tall (0: never) takes the landscape places, on a
  // canvas of the landscape reference size.
  float LandscapeAspect() const { return _landscapeAspect; }
  Vec2 LandscapeReference() const { return _landscapeReference; }

  // The node called `name`, else the one called `kind`; the fallback (a 100-unit square in
  // the middle) when neither is there, which is noted as a problem.
  const NodeLayout& Node(const std::string& name, const std::string& kind = {});
  // The landscape place of the node that Node(name, kind) gives: that node with the landscape
  // section's place fields laid over it; null when it keeps its place.
  const NodeLayout* LandscapeNode(const std::string& name, const std::string& kind = {});
  // The style; null for none or an unknown name (checked when parsed).
  const WidgetStyle* Style(const std::string& name) const;
  const std::map<std::string, Color>& Palette() const { return _palette; }
  const std::map<std::string, WidgetStyle>& Styles() const { return _styles; }

  // Nodes asked for but missing, and nodes given but never asked for.
  std::vector<std::string> Problems() const;

 private:
  static void ReadLandscape(LayoutReader& r, const nlohmann::json& value, ScreenLayout& layout);

  Vec2 _reference{1080, 1920};
  float _landscapeAspect = 0;
  Vec2 _landscapeReference{1920, 1080};
  std::map<std::string, NodeLayout> _landscape;
  std::set<std::string> _landscapeUsed;
  float _edgeMargin = 0;
  std::map<std::string, Color> _palette;
  std::map<std::string, WidgetStyle> _styles;
  std::map<std::string, NodeLayout> _nodes;
  std::set<std::string> _used;
  std::vector<std::string> _missing;
  NodeLayout _fallback;
};

// "#rrggbb" or "#rrggbbaa"; nullopt for anything else.
std::optional<Color> ParseHexColor(std::string_view text);

}  // namespace kindling
