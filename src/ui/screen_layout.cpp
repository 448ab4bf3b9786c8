/*
 * Turns a layout's JSON text into a ScreenLayout and answers the screen builder's lookups in it.
 * Parse reads palette, styles, nodes and landscape in that order, as later sections refer to
 * earlier ones, while one LayoutReader gathers the problems. A single problem is enough to drop
 * the layout; Load then logs the list and returns an empty one. Node and LandscapeNode record what
 * was asked for, and Problems compares those records with the nodes given, so its answer is
 * complete only once the lookups are done.
 */
#include "ui/screen_layout.hpp"


#include <nlohmann/json.hpp>

#include "platform/log/log.hpp"
#include "platform/text/text_file.hpp"

namespace kindling {
namespace {

using nlohmann::json;

struct NamedPoint {
  const char* name;
  Vec2 at;
};
// Fractions with y counting upwards, so "topLeft" is {0, 1} and "bottomRight" is {1, 0}. Point
// spells these names out in its error text, so a new entry has to be added there too.
constexpr NamedPoint kPoints[] = {
    {"centre", {0.5f, 0.5f}}, {"top", {0.5f, 1}},    {"bottom", {0.5f, 0}},   {"left", {0, 0.5f}},
    {"right", {1, 0.5f}},     {"topLeft", {0, 1}},   {"topRight", {1, 1}},    {"bottomLeft", {0, 0}},
    {"bottomRight", {1, 0}},
};

// Takes either letter case ('C' gives 2 + 10 = 12); -1 marks any other character, which
// ParseHexColor tests for before combining two digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Collects problems with the place they were found, so one run reports them all.
class LayoutReader {
 public:
  // One entry makes Parse reject the layout, so the readers below may return a placeholder after a
  // Problem and carry on to find more.
  std::vector<std::string> problems;

  void Problem(const std::string& where, const std::string& what) { problems.push_back(where + ": " + what); }

  std::optional<Vec2> Pair(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
      Problem(where, "expected [x, y]");
      return std::nullopt;
    }
    return Vec2{value[0].get<float>(), value[1].get<float>()};
  }

  std::optional<Vec2> Point(const json& value, const std::string& where) {
    if (value.is_string()) {
      for (const NamedPoint& p : kPoints) {
        if (value.get<std::string>() == p.name) return p.at;
      }
      Problem(where, "unknown point \"" + value.get<std::string>() +
                         "\" (centre, top, bottom, left, right, topLeft, topRight, bottomLeft, bottomRight)");
      return std::nullopt;
    }
    return Pair(value, where);
  }

  std::optional<Color> Colour(const json& value, const std::map<std::string, Color>& palette, const std::string& where) {
    if (!value.is_string()) {
      Problem(where, "expected a colour (\"#rrggbb\", \"#rrggbbaa\" or a palette name)");
      return std::nullopt;
    }
    const std::string text = value.get<std::string>();
    // The palette is searched first, so an entry whose name looks like a hex colour wins over the
    // colour it spells.
    if (auto it = palette.find(text); it != palette.end()) return it->second;
    if (auto c = ParseHexColor(text)) return c;
    Problem(where, "\"" + text + "\" is neither a palette name nor #rrggbb / #rrggbbaa");
    return std::nullopt;
  }

  std::optional<StateSet> States(const json& value, const std::map<std::string, Color>& palette,
                                 const std::string& where) {
    if (!value.is_object()) {
      auto c = Colour(value, palette, where);
      if (!c) return std::nullopt;
      return StateSet{*c, *c, *c, *c};
    }
    if (!value.contains("normal")) {
      Problem(where, "a colour for each state needs at least \"normal\"");
      return std::nullopt;
    }
    StateSet set;
    auto normal = Colour(value["normal"], palette, where + ".normal");
    if (!normal) return std::nullopt;
    // All four states start from `normal`, which has to happen before the loop: with only normal
    // "#ffffff" and pressed "#cccccc" given, disabled and finished stay white.
    set.normal = set.pressed = set.disabled = set.finished = *normal;
    for (const auto& [key, entry] : value.items()) {
      Color* slot = key == "normal" ? &set.normal : key == "pressed" ? &set.pressed : key == "disabled" ? &set.disabled
                                                 : key == "finished" ? &set.finished : nullptr;
      if (!slot) {
        Problem(where, "unknown state \"" + key + "\" (normal, pressed, disabled, finished)");
        continue;
      }
      if (auto c = Colour(entry, palette, where + "." + key)) *slot = *c;
    }
    return set;
  }

  // Returns `min` after a problem, so the result is never below it. The message shows `min` cut to
  // a whole number, which fits the 0 and 1 passed by the callers here.
  float Number(const json& value, const std::string& where, float min) {
    if (!value.is_number() || value.get<float>() < min) {
      Problem(where, "expected a number of at least " + std::to_string(static_cast<int>(min)));
      return min;
    }
    return value.get<float>();
  }

  // An empty string counts as a problem as well, so an empty result means the read failed, and
  // ReadNode then skips its check for an unknown style.
  std::string Name(const json& value, const std::string& where) {
    if (!value.is_string() || value.get<std::string>().empty()) {
      Problem(where, "expected a name");
      return {};
    }
    return value.get<std::string>();
  }
};

namespace {

using Reader = LayoutReader;

WidgetStyle ReadStyle(Reader& r, const json& value, const std::map<std::string, Color>& palette, const std::string& where) {
  WidgetStyle style;
  if (!value.is_object()) {
    r.Problem(where, "a style is an object");
    return style;
  }
  for (const auto& [key, entry] : value.items()) {
    const std::string at = where + "." + key;
    if (key == "sprite") {
      style.sprite = r.Name(entry, at);
    } else if (key == "color") {
      style.face = r.States(entry, palette, at);
    } else if (key == "text") {
      style.text = r.States(entry, palette, at);
    } else if (key == "fontSize") {
      style.fontSize = r.Number(entry, at, 1);
    } else if (key == "outline") {
      if (auto c = r.Colour(entry, palette, at)) style.outline = *c;
    } else if (key == "outlineWidth") {
      style.outlineWidth = r.Number(entry, at, 0);
    } else if (key == "shadow") {
      if (!entry.is_object()) {
        r.Problem(at, "a shadow is an object (sprite, offset, spread, color)");
        continue;
      }
      // The object's presence turns the shadow on: an empty {} gives the sprite "shadow", offset
      // {0, -12} and spread 18 from the defaults.
      style.shadow = true;
      for (const auto& [sk, sv] : entry.items()) {
        const std::string sat = at + "." + sk;
        if (sk == "sprite") {
          style.shadowSprite = r.Name(sv, sat);
        } else if (sk == "offset") {
          if (auto p = r.Pair(sv, sat)) style.shadowOffset = *p;
        } else if (sk == "spread") {
          style.shadowSpread = r.Number(sv, sat, 0);
        } else if (sk == "color") {
          if (auto c = r.Colour(sv, palette, sat)) style.shadowColor = *c;
        } else {
          r.Problem(sat, "unknown shadow field");
        }
      }
    } else {
      r.Problem(at, "unknown style field (sprite, color, text, fontSize, outline, outlineWidth, shadow)");
    }
  }
  return style;
}

// A node, or with `base` a landscape place laid over that node: then only the place fields
// may be given, and those left out keep the base's.
NodeLayout ReadNode(Reader& r, const json& value, const std::map<std::string, Color>& palette,
                    const std::map<std::string, WidgetStyle>& styles, const std::string& where,
                    const NodeLayout* base = nullptr) {
  // Starting from a copy of the base gives a landscape place the node's style, sprite and colours
  // too, so it is a complete NodeLayout by itself.
  NodeLayout node = base ? *base : NodeLayout{};
  if (!value.is_object()) {
    r.Problem(where, "a node is an object");
    return node;
  }
  // These decide whether the pivot follows the anchor. Take a base pinned at "bottom" with pivot
  // {0.5, 0}: a landscape place with anchor "left" gets {0, 0.5}, one that changes only `position`
  // keeps {0.5, 0}, and an explicit pivot stands in both cases.
  bool pivotGiven = false, anchorGiven = false;
  // Handled ahead of the loop so that explicit fields can change the result. The library visits
  // keys in sorted order, "size" before "stretch", so inside the loop stretch would wipe a given
  // size of [-40, -40]. `false` sets nothing, so it does not undo the anchors of a stretched base.
  if (value.contains("stretch")) {
    if (!value["stretch"].is_boolean()) r.Problem(where + ".stretch", "expected true or false");
    if (value["stretch"] == true) {
      node.anchorMin = {0, 0};
      node.anchorMax = {1, 1};
      node.size = {0, 0};
    }
  }
  for (const auto& [key, entry] : value.items()) {
    const std::string at = where + "." + key;
    if (key == "stretch") continue;
    const bool place = key == "anchor" || key == "anchorMin" || key == "anchorMax" || key == "pivot" ||
                       key == "position" || key == "size";
    if (base && !place) {
      r.Problem(at, "a landscape place takes only anchor, anchorMin, anchorMax, pivot, position, size and stretch");
      continue;
    }
    anchorGiven = anchorGiven || key == "anchor" || key == "anchorMin" || key == "anchorMax";
    // Sorted order brings "anchor" before "anchorMax" and "anchorMin", so those two can refine it:
    // anchor "bottom" with anchorMax [1, 0] spans x from 0.5 to 1.
    if (key == "anchor") {
      if (auto p = r.Point(entry, at)) node.anchorMin = node.anchorMax = *p;
    } else if (key == "anchorMin") {
      if (auto p = r.Point(entry, at)) node.anchorMin = *p;
    } else if (key == "anchorMax") {
      if (auto p = r.Point(entry, at)) node.anchorMax = *p;
    } else if (key == "pivot") {
      pivotGiven = true;
      if (auto p = r.Point(entry, at)) node.pivot = *p;
    } else if (key == "position") {
      if (auto p = r.Pair(entry, at)) node.position = *p;
    } else if (key == "size") {
      if (auto p = r.Pair(entry, at)) node.size = *p;
    } else if (key == "style") {
      node.style = r.Name(entry, at);
      if (!node.style.empty() && !styles.contains(node.style)) r.Problem(at, "unknown style \"" + node.style + "\"");
    } else if (key == "sprite") {
      node.sprite = r.Name(entry, at);
    } else if (key == "color") {
      node.color = r.Colour(entry, palette, at);
    } else if (key == "fontSize") {
      node.fontSize = r.Number(entry, at, 1);
    } else if (key == "hiddenPosition") {
      node.hiddenPosition = r.Pair(entry, at);
    } else if (key == "spriteOff") {
      node.spriteOff = r.Name(entry, at);
    } else if (key == "shrinkToFit") {
      if (!entry.is_boolean()) r.Problem(at, "expected true or false");
      node.shrinkToFit = entry == true;
    } else {
      r.Problem(at, "unknown node field (anchor, anchorMin, anchorMax, pivot, position, size, stretch, style, sprite, spriteOff, color, fontSize, shrinkToFit, hiddenPosition)");
    }
  }
  // A node pinned to an edge turns about that edge unless told otherwise.
  if (!pivotGiven && (!base || anchorGiven) && node.anchorMin == node.anchorMax) node.pivot = node.anchorMin;
  // Anchors apart on either axis free the node from the size check. `stretch` relies on this, as
  // it sets size {0, 0}, which a pinned node may not have.
  const bool stretched = node.anchorMin.x != node.anchorMax.x || node.anchorMin.y != node.anchorMax.y;
  if (!stretched && (node.size.x <= 0 || node.size.y <= 0)) r.Problem(where + ".size", "a pinned node needs a size above 0");
  return node;
}

}  // namespace

std::optional<Color> ParseHexColor(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  // Alpha starts at 1, so six digits give an opaque colour: "#ff8000" becomes 1, 128 / 255 =
  // 0.502, 0, 1.
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int hi = HexDigit(text[1 + i * 2]), lo = HexDigit(text[2 + i * 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<ScreenLayout> ScreenLayout::Parse(std::string_view text, std::string& error) {
  // The `false` turns parse exceptions off: broken syntax gives a discarded value, which is no
  // object and so gets the same error as a top-level array.
  const json doc = json::parse(text, nullptr, false);
  if (!doc.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  Reader r;
  ScreenLayout layout;
  if (doc.value("format", 0) != 1) r.Problem("format", "expected 1");
  for (const auto& [key, entry] : doc.items()) {
    if (key != "format" && key != "reference" && key != "edgeMargin" && key != "palette" && key != "styles" &&
        key != "nodes" && key != "landscape")
      r.Problem(key, "unknown section (format, reference, edgeMargin, palette, styles, nodes, landscape)");
  }
  if (doc.contains("reference")) {
    if (auto p = r.Pair(doc["reference"], "reference"); p && p->x > 0 && p->y > 0) {
      layout._reference = *p;
    } else {
      r.Problem("reference", "expected two sizes above 0");
    }
  }
  if (doc.contains("edgeMargin")) layout._edgeMargin = r.Number(doc["edgeMargin"], "edgeMargin", 0);
  if (doc.contains("palette")) {
    if (!doc["palette"].is_object()) r.Problem("palette", "expected an object of name: \"#rrggbb\"");
    for (const auto& [name, entry] : doc["palette"].items()) {
      auto c = entry.is_string() ? ParseHexColor(entry.get<std::string>()) : std::nullopt;
      if (c) {
        layout._palette[name] = *c;
      } else {
        r.Problem("palette." + name, "expected \"#rrggbb\" or \"#rrggbbaa\"");
      }
    }
  }
  if (doc.contains("styles")) {
    for (const auto& [name, entry] : doc["styles"].items())
      layout._styles[name] = ReadStyle(r, entry, layout._palette, "styles." + name);
  }
  if (!doc.contains("nodes") || !doc["nodes"].is_object()) {
    r.Problem("nodes", "missing: the layout has no nodes");
  } else {
    for (const auto& [name, entry] : doc["nodes"].items())
      layout._nodes[name] = ReadNode(r, entry, layout._palette, layout._styles, "nodes." + name);
  }
  if (doc.contains("landscape")) ReadLandscape(r, doc["landscape"], layout);
  if (!r.problems.empty()) {
    error.clear();
    for (const std::string& p : r.problems) error += (error.empty() ? "" : "\n") + p;
    return std::nullopt;
  }
  return layout;
}

// Needs `_nodes` filled, because each place is laid over the node of the same name. A place for an
// unknown node is refused, so the keys of `_landscape` are always keys of `_nodes` too.
void ScreenLayout::ReadLandscape(LayoutReader& r, const nlohmann::json& value, ScreenLayout& layout) {
  if (!value.is_object()) {
    r.Problem("landscape", "expected an object (minAspect, reference, nodes)");
    return;
  }
  for (const auto& [key, entry] : value.items()) {
    const std::string at = "landscape." + key;
    if (key == "minAspect") {
      layout._landscapeAspect = r.Number(entry, at, 1);
    } else if (key == "reference") {
      if (auto p = r.Pair(entry, at); p && p->x > 0 && p->y > 0) {
        layout._landscapeReference = *p;
      } else {
        r.Problem(at, "expected two sizes above 0");
      }
    } else if (key == "nodes") {
      if (!entry.is_object()) {
        r.Problem(at, "expected an object of places by node name");
        continue;
      }
      for (const auto& [name, place] : entry.items()) {
        auto base = layout._nodes.find(name);
        if (base == layout._nodes.end()) {
          r.Problem(at + "." + name, "no such node to place");
          continue;
        }
        layout._landscape[name] = ReadNode(r, place, layout._palette, layout._styles, at + "." + name, &base->second);
      }
    } else {
      r.Problem(at, "unknown landscape field (minAspect, reference, nodes)");
    }
  }
  // The aspect starts at 0 and Number returns at least 1 even for a wrong value, so 0 here can
  // only mean that minAspect was left out. An empty landscape object is therefore a problem.
  if (layout._landscapeAspect <= 0) r.Problem("landscape.minAspect", "missing: the width to height from which it applies");
}

// Both failures give a default layout without nodes, so each Node call returns the fallback and
// Problems lists it.
ScreenLayout ScreenLayout::Load(const std::string& path) {
  std::string error;
  const std::optional<std::string> text = ReadTextFile(path, error);
  if (!text) {
    Log::Error("screen layout: cannot read " + path + "; the screen is built from fallbacks");
    return {};
  }
  if (auto layout = Parse(*text, error)) return *layout;
  Log::Error("screen layout: " + path + " is wrong; the screen is built from fallbacks:\n" + error);
  return {};
}

// Looks up `name` before `kind` and marks only the entry that answered, so a kind several widgets
// share counts as used after the first. Each miss adds a line, repeats included. The reference
// points into this layout, which must outlive it.
const NodeLayout& ScreenLayout::Node(const std::string& name, const std::string& kind) {
  if (auto it = _nodes.find(name); it != _nodes.end()) {
    _used.insert(name);
    return it->second;
  }
  if (!kind.empty()) {
    if (auto it = _nodes.find(kind); it != _nodes.end()) {
      _used.insert(kind);
      return it->second;
    }
  }
  _missing.push_back(kind.empty() ? name : name + " (or " + kind + ")");
  return _fallback;
}

const NodeLayout* ScreenLayout::LandscapeNode(const std::string& name, const std::string& kind) {
  // Chooses the key the way Node does, by what `_nodes` holds. A node of its own without a
  // landscape place gives null, even if its kind has one; taking the kind's place would mix two
  // nodes.
  const std::string& key = _nodes.contains(name) || kind.empty() ? name : kind;
  auto it = _landscape.find(key);
  if (it == _landscape.end()) return nullptr;
  _landscapeUsed.insert(key);
  return &it->second;
}

const WidgetStyle* ScreenLayout::Style(const std::string& name) const {
  if (name.empty()) return nullptr;
  auto it = _styles.find(name);
  return it == _styles.end() ? nullptr : &it->second;
}

std::vector<std::string> ScreenLayout::Problems() const {
  std::vector<std::string> out;
  for (const std::string& m : _missing) out.push_back("no node " + m);
  for (const auto& [name, node] : _nodes) {
    if (!_used.contains(name)) out.push_back("node " + name + " is not on the screen (misspelt?)");
  }
  for (const auto& [name, node] : _landscape) {
    // A node that was never used is already reported by the loop above, so only used nodes with an
    // unused place are listed here.
    if (_used.contains(name) && !_landscapeUsed.contains(name))
      out.push_back("landscape node " + name + " is not placed by the screen (its kind's place is used)");
  }
  return out;
}

}  // namespace kindling
