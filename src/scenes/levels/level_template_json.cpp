/*
 * Reads a level template from JSON under strict checks and writes one back in a fixed layout.
 * TemplateReader parses the text and walks the known fields, filling one LevelTemplate and
 * collecting problems by field path; the level is handed out only if there were none. The kind is
 * read before the box, slots, rockets and candles, whose rules depend on it, and the slots before
 * the candles, whose lighting order refers to them. WriteLevelTemplate builds an ordered JSON tree
 * with rounded numbers, and Dump lays it out as text. Key names must match in both halves, since
 * the reader refuses unknown keys.
 */
#include "scenes/levels/level_template_json.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/text/text_file.hpp"

namespace kindling {

namespace {

// Written in the files' own key order; read with the JSON type the rest of the game reads, so
// the browser's module holds one JSON parser (it never writes a level).
using Json = nlohmann::ordered_json;
using ReadJson = nlohmann::json;

constexpr std::size_t kMaxSlots = kMaxLevelSlots;
// Holds for the lists that go through Path: the walks, the gathering points and the rocket flight
// paths.
constexpr std::size_t kMaxPathPoints = 500;

// The number in a name like "level_12.json", or 0 when the name has another form.
int NumberInFileName(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string prefix = "level_", suffix = ".json";
  // Asking for more than the 11 characters of "level_.json" leaves at least one for the digits and
  // keeps the length given to substr below from wrapping under zero.
  if (base.size() <= prefix.size() + suffix.size() || !base.starts_with(prefix) || !base.ends_with(suffix)) return 0;
  std::string digits = base.substr(prefix.size(), base.size() - prefix.size() - suffix.size());
  // With six digits at most, std::stoi cannot overflow and throw. "level_12.json" gives 12 and
  // "level_007.json" gives 7.
  if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoi(digits);
}

// One reader serves one Read, since Finish moves the level and the errors out. The helpers report
// their own failures; the bool they return only says whether the value can be used, so a caller
// need not report it again.
class TemplateReader {
 public:
  explicit TemplateReader(std::string file) : _file(std::move(file)) {}

  LevelTemplateRead Read(const std::string& text) {
    // Every error of the JSON library is the file's fault, not the game's: a number past the
    // double range (1e309) is refused as out of range, not a parse error.
    try {
      const ReadJson root = ReadJson::parse(std::string_view(text));
      if (!root.is_object()) {
        Fail("(json)", "the top level must be an object");
        return Finish();
      }
      ReadRoot(root);
    } catch (const ReadJson::exception& e) {
      const std::string what = e.what();
      // The library's messages begin with a tag such as "[json.exception.parse_error.101] "; only
      // the text after it is kept.
      const std::size_t at = what.find("] ");
      Fail("(json)", at == std::string::npos ? what : what.substr(at + 2));
    }
    return Finish();
  }

 private:
  // One recorded problem is enough to withhold the level, so the other methods may store half-read
  // values and carry on to find more problems.
  LevelTemplateRead Finish() {
    LevelTemplateRead r;
    if (_error.empty())
      r.level = std::move(_level);
    else
      r.error = std::move(_error);
    return r;
  }

  // Adds one line for each problem, as in "level_3.json: box.pieces: missing".
  void Fail(const std::string& field, const std::string& problem) {
    if (!_error.empty()) _error += '\n';
    _error += _file + ": " + field + ": " + problem;
  }

  // Reports keys the format does not know: a misspelt optional field would otherwise vanish.
  void OnlyKeys(const ReadJson& object, const std::string& field, std::initializer_list<const char*> keys) {
    // `object` must be a JSON object, because key() throws on the iterator of an array; the
    // callers test is_object first. An empty `field` stands for the top level and gives the bare
    // key without a leading dot.
    for (auto it = object.begin(); it != object.end(); ++it) {
      bool known = false;
      for (const char* k : keys) known = known || it.key() == k;
      if (!known) Fail(field.empty() ? it.key() : field + "." + it.key(), "unknown field");
    }
  }

  // The pointer leads into the parsed document, so it is valid only while `root` in Read lives. A
  // key that is present with the value null does not count as missing; the caller's type check
  // reports it.
  const ReadJson* Need(const ReadJson& object, const char* key, const std::string& field) {
    auto it = object.find(key);
    if (it == object.end()) {
      Fail(field, "missing");
      return nullptr;
    }
    return &*it;
  }

  static std::string Join(const std::string& parent, const char* key) {
    return parent.empty() ? std::string(key) : parent + "." + key;
  }

  bool Point(const ReadJson& value, const std::string& field, LevelPoint& out) {
    if (!value.is_array() || value.size() != 3) {
      Fail(field, "expected [x, y, z]");
      return false;
    }
    // Gathered here first, so `out` is untouched unless all three coordinates are good.
    float v[3];
    for (std::size_t i = 0; i < 3; ++i) {
      if (!value[i].is_number() || !std::isfinite(value[i].get<double>())) {
        Fail(field, "expected [x, y, z] of finite numbers");
        return false;
      }
      v[i] = static_cast<float>(value[i].get<double>());
    }
    out = {v[0], v[1], v[2]};
    return true;
  }

  bool PointField(const ReadJson& object, const char* key, const std::string& parent, LevelPoint& out) {
    std::string field = Join(parent, key);
    const ReadJson* v = Need(object, key, field);
    return v && Point(*v, field, out);
  }

  bool PoseField(const ReadJson& object, const char* key, LevelPose& out) {
    std::string field = key;
    const ReadJson* v = Need(object, key, field);
    if (!v) return false;
    if (!v->is_object()) {
      Fail(field, "expected {\"position\": [x, y, z], \"rotation\": [x, y, z]}");
      return false;
    }
    OnlyKeys(*v, field, {"position", "rotation"});
    // Both parts are read in any case: a bad position does not stop the rotation from being
    // checked.
    bool ok = PointField(*v, "position", field, out.position);
    return PointField(*v, "rotation", field, out.rotation) && ok;
  }

  bool PathField(const ReadJson& object, const char* key, const std::string& parent, std::size_t minPoints,
                 LevelPath& out) {
    std::string field = Join(parent, key);
    const ReadJson* v = Need(object, key, field);
    return v && Path(*v, field, minPoints, out);
  }

  // A list that is too short or too long is refused whole, before its points are looked at.
  // Otherwise each bad point is left out and gets its own message, under a name such as
  // "paths.vipGoingPath[3]".
  bool Path(const ReadJson& value, const std::string& field, std::size_t minPoints, LevelPath& out) {
    if (!value.is_array()) {
      Fail(field, "expected a list of [x, y, z] points");
      return false;
    }
    if (value.size() < minPoints) {
      Fail(field, "needs at least " + std::to_string(minPoints) + " points, has " + std::to_string(value.size()));
      return false;
    }
    if (value.size() > kMaxPathPoints) {
      Fail(field, "has more than " + std::to_string(kMaxPathPoints) + " points");
      return false;
    }
    out.clear();
    bool ok = true;
    for (std::size_t i = 0; i < value.size(); ++i) {
      LevelPoint p;
      if (Point(value[i], field + "[" + std::to_string(i) + "]", p))
        out.push_back(p);
      else
        ok = false;
    }
    return ok;
  }

  bool Int(const ReadJson& object, const char* key, const std::string& field, int lo, int hi, int& out) {
    const ReadJson* v = Need(object, key, field);
    if (!v) return false;
    // The type test refuses 5.0 and "5" as well as 5.5. An unsigned number too large for long long
    // turns negative in get and so falls below `lo`, which is 0 or 1 in the calls here.
    if (!v->is_number_integer() || v->get<long long>() < lo || v->get<long long>() > hi) {
      Fail(field, "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
      return false;
    }
    out = static_cast<int>(v->get<long long>());
    return true;
  }

  bool Delay(const ReadJson& object, const char* key, const std::string& field, float& out) {
    const ReadJson* v = Need(object, key, field);
    if (!v) return false;
    // Both ends of the range count, so 0 and 10 pass, and a whole number does as well as a
    // fraction.
    if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < 0 || v->get<double>() > 10) {
      Fail(field, "expected seconds from 0 to 10");
      return false;
    }
    out = static_cast<float>(v->get<double>());
    return true;
  }

  // `parse` is one of the FromName functions and gives no value for a name it does not know. A
  // value that is not a string takes the same way out, so both get the message that lists
  // `expected`, and `out` keeps what it held.
  template <typename E>
  bool Name(const ReadJson& object, const char* key, const std::string& field, std::optional<E> (*parse)(std::string_view),
            const char* expected, E& out) {
    const ReadJson* v = Need(object, key, field);
    if (!v) return false;
    std::optional<E> e = v->is_string() ? parse(v->get<std::string>()) : std::nullopt;
    if (!e) {
      Fail(field, std::string("expected one of ") + expected);
      return false;
    }
    out = *e;
    return true;
  }

  void ReadRoot(const ReadJson& root) {
    OnlyKeys(root, "",
             {"format", "number", "name", "currentLevelStateLevel", "isMaskCamera", "cameraPosition",
              "cameraEndingPosition", "centerPoint", "superWorkerPosition", "currentBurnStickPosition", "box",
              "paths", "finalDestinationPoints", "rockets", "candles", "slots"});
    int format = 0;
    // When the field is missing or not a whole number, Int has reported it and reading goes on. A
    // whole number other than the known version stops here, because checking another layout
    // against these fields would only bury the real problem under further messages.
    if (Int(root, "format", "format", 0, 1000000, format) && format != kLevelFormatVersion) {
      Fail("format", "version " + std::to_string(format) + " is not known; this game reads version " +
                         std::to_string(kLevelFormatVersion));
      return;
    }
    if (Int(root, "number", "number", 1, 999, _level.number)) {
      // Compared only when the file name carries a number, so text read under another kind of name
      // is accepted.
      int fromName = NumberInFileName(_file);
      if (fromName != 0 && fromName != _level.number)
        Fail("number", "is " + std::to_string(_level.number) + " but the file is named for level " +
                           std::to_string(fromName));
    }
    if (const ReadJson* name = Need(root, "name", "name")) {
      if (!name->is_string() || name->get<std::string>().empty())
        Fail("name", "expected the picture's name as text");
      else
        _level.name = name->get<std::string>();
    }
    // If this fails, _level still holds the default kind. The checks that depend on the kind are
    // then skipped, so the file is not judged by a kind it never gave.
    bool kindKnown = Name<CurrentLevelState>(root, "currentLevelStateLevel", "currentLevelStateLevel",
                                             CurrentLevelStateFromName,
                                             "MatchSticksState, RocketState, NailState, Candle, Jigsaw",
                                             _level.currentLevelStateLevel);
    if (const ReadJson* mask = Need(root, "isMaskCamera", "isMaskCamera")) {
      if (!mask->is_boolean())
        Fail("isMaskCamera", "expected true or false");
      else
        _level.isMaskCamera = mask->get<bool>();
    }
    PoseField(root, "cameraPosition", _level.cameraPosition);
    PoseField(root, "cameraEndingPosition", _level.cameraEndingPosition);
    PointField(root, "centerPoint", "", _level.centerPoint);
    PointField(root, "superWorkerPosition", "", _level.superWorkerPosition);
    PoseField(root, "currentBurnStickPosition", _level.currentBurnStickPosition);
    ReadBox(root, kindKnown);
    ReadPaths(root);
    PathField(root, "finalDestinationPoints", "", kMinGatheringPoints, _level.finalDestinationPoints);
    // Must come before ReadCandles, which checks the lighting order against the slots stored here.
    ReadSlots(root, kindKnown);
    ReadRockets(root, kindKnown);
    ReadCandles(root, kindKnown);
  }

  void ReadBox(const ReadJson& root, bool kindKnown) {
    const ReadJson* box = Need(root, "box", "box");
    if (!box) return;
    if (!box->is_object()) {
      Fail("box", "expected an object");
      return;
    }
    OnlyKeys(*box, "box", {"kind", "position", "rotation", "pieces"});
    if (Name<BoxKind>(*box, "kind", "box.kind", BoxKindFromName, "MatchBox, NailBox, RocketBox", _level.box.kind) &&
        kindKnown) {
      bool rocketLevel = _level.currentLevelStateLevel == CurrentLevelState::RocketState;
      // Box and level must agree both ways: a rocket level with a MatchBox fails, and so does a
      // nail level with a RocketBox. Outside rocket levels, MatchBox and NailBox both pass.
      if (rocketLevel != (_level.box.kind == BoxKind::RocketBox))
        Fail("box.kind", rocketLevel ? "a rocket level needs a RocketBox" : "a RocketBox only serves rocket levels");
    }
    PointField(*box, "position", "box", _level.box.position);
    PointField(*box, "rotation", "box", _level.box.rotation);
    Int(*box, "pieces", "box.pieces", 1, 50, _level.box.pieces);
  }

  void ReadPaths(const ReadJson& root) {
    const ReadJson* paths = Need(root, "paths", "paths");
    if (!paths) return;
    if (!paths->is_object()) {
      Fail("paths", "expected an object");
      return;
    }
    OnlyKeys(*paths, "paths",
             {"pathTowardsMatchStick", "exitBasePoint", "endTarget", "characterComingPath", "characterBurningPath",
              "characterTargetPath", "characterFirePath", "characterBackPath", "vipComingPath", "vipGoingPath"});
    LevelPaths& p = _level.paths;
    // The queue line has a minimum of its own, while the walks below may be a single point.
    PathField(*paths, "pathTowardsMatchStick", "paths", kMinQueuePoints, p.pathTowardsMatchStick);
    PathField(*paths, "exitBasePoint", "paths", 1, p.exitBasePoint);
    PointField(*paths, "endTarget", "paths", p.endTarget);
    PathField(*paths, "characterComingPath", "paths", 1, p.characterComingPath);
    PathField(*paths, "characterBurningPath", "paths", 1, p.characterBurningPath);
    PathField(*paths, "characterTargetPath", "paths", 1, p.characterTargetPath);
    PathField(*paths, "characterFirePath", "paths", 1, p.characterFirePath);
    PathField(*paths, "characterBackPath", "paths", 1, p.characterBackPath);
    PathField(*paths, "vipComingPath", "paths", 1, p.vipComingPath);
    PathField(*paths, "vipGoingPath", "paths", 1, p.vipGoingPath);
  }

  void ReadSlots(const ReadJson& root, bool kindKnown) {
    const ReadJson* slots = Need(root, "slots", "slots");
    if (!slots) return;
    if (!slots->is_array() || slots->empty()) {
      Fail("slots", "expected a non-empty list of slots");
      return;
    }
    // Tested before the loop, which also bounds the pairwise comparison further down: 2000 slots
    // make 1,999,000 pairs.
    if (slots->size() > kMaxSlots) {
      Fail("slots", "has more than " + std::to_string(kMaxSlots) + " slots");
      return;
    }
    for (std::size_t i = 0; i < slots->size(); ++i) {
      std::string field = "slots[" + std::to_string(i) + "]";
      const ReadJson& s = (*slots)[i];
      if (!s.is_object()) {
        Fail(field, "expected an object");
        continue;
      }
      OnlyKeys(s, field, {"piece", "color", "position", "rotation", "scale"});
      LevelSlot slot;
      bool ok = Name<PieceKind>(s, "piece", field + ".piece", PieceKindFromName,
                                "stick, square, jigsaw, nail, candle, rocket", slot.piece);
      // Needs both names to be known, since an unknown one leaves a default value that would give
      // a false verdict.
      if (ok && kindKnown && !PieceFitsLevel(slot.piece, _level.currentLevelStateLevel)) {
        Fail(field + ".piece", std::string("a ") + std::string(CurrentLevelStateName(_level.currentLevelStateLevel)) +
                                   " level has no " + std::string(PieceKindName(slot.piece)) + " pieces");
        ok = false;
      }
      bool colorOk = Name<ColorTag>(s, "color", field + ".color", ColorTagFromName,
                                    "the colour tags Red, White, ..., SkinColor", slot.color);
      // Square tags belong to square pieces and are barred from sticks; the other pieces take any
      // known tag here. A piece that does not fit the level has cleared `ok`, so it gets no second
      // message about its colour.
      if (ok && colorOk) {
        if (slot.piece == PieceKind::Square && !IsSquareColorTag(slot.color))
          Fail(field + ".color", "a square piece needs one of the Square... tags, not " +
                                     std::string(ColorTagName(slot.color)));
        if (slot.piece == PieceKind::Stick && IsSquareColorTag(slot.color))
          Fail(field + ".color", "a stick cannot take the tile tag " + std::string(ColorTagName(slot.color)));
      }
      ok = PointField(s, "position", field, slot.position) && ok;
      ok = PointField(s, "rotation", field, slot.rotation) && ok;
      if (PointField(s, "scale", field, slot.scale)) {
        // Zero would flatten the piece and a negative factor would mirror it.
        if (slot.scale.x <= 0 || slot.scale.y <= 0 || slot.scale.z <= 0 || slot.scale.x > 20 || slot.scale.y > 20 ||
            slot.scale.z > 20)
          Fail(field + ".scale", "each axis must be above 0 and at most 20");
      }
      // Stored even when a field was bad, so that it does not shift the indices of the slots after
      // it, which the messages below and the lighting order rely on.
      _level.slots.push_back(slot);
      (void)colorOk;
    }
    // Two pieces in one place: one of them can never be seen, and the figure looks unfinished.
    for (std::size_t j = 1; j < _level.slots.size(); ++j) {
      // Looking only at earlier slots tests a pair once and blames the later piece; the break
      // stops at the first one it lies on.
      for (std::size_t i = 0; i < j; ++i) {
        const LevelPoint& a = _level.slots[i].position;
        const LevelPoint& b = _level.slots[j].position;
        // Positions match when they differ by less than 0.01 on each axis, and yaw when it differs
        // by less than 0.5 degrees. Two sticks at one point with yaw 0 and 90 form a cross and
        // pass. Pitch and roll are not compared.
        if (std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f && std::fabs(a.z - b.z) < 0.01f &&
            std::fabs(_level.slots[i].rotation.y - _level.slots[j].rotation.y) < 0.5f) {
          Fail("slots[" + std::to_string(j) + "]", "lies on slots[" + std::to_string(i) + "]");
          break;
        }
      }
    }
  }

  // The section has to be there in a rocket level and absent in the other kinds. With an unknown
  // kind neither can be judged, so the section is skipped without a message.
  void ReadRockets(const ReadJson& root, bool kindKnown) {
    bool wanted = _level.currentLevelStateLevel == CurrentLevelState::RocketState;
    auto it = root.find("rockets");
    if (!kindKnown) return;
    if (it == root.end()) {
      if (wanted) Fail("rockets", "missing: a rocket level needs its flight paths");
      return;
    }
    if (!wanted) {
      Fail("rockets", "only rocket levels have rockets");
      return;
    }
    if (!it->is_object()) {
      Fail("rockets", "expected an object");
      return;
    }
    OnlyKeys(*it, "rockets", {"fireDelay", "pathTemplates"});
    LevelRockets rockets;
    Delay(*it, "fireDelay", "rockets.fireDelay", rockets.fireDelay);
    if (const ReadJson* paths = Need(*it, "pathTemplates", "rockets.pathTemplates")) {
      if (!paths->is_array() || paths->empty()) {
        Fail("rockets.pathTemplates", "expected a non-empty list of paths");
      } else {
        for (std::size_t i = 0; i < paths->size(); ++i) {
          LevelPath path;
          // At least two points, since a single one gives no stretch to fly along.
          if (Path((*paths)[i], "rockets.pathTemplates[" + std::to_string(i) + "]", 2, path))
            rockets.pathTemplates.push_back(std::move(path));
        }
      }
    }
    _level.rockets = std::move(rockets);
  }

  // Follows the same presence rule as ReadRockets, for candle levels. The order must hold the
  // index of each slot exactly once: with three slots [2, 0, 1] passes, while [0, 0, 1] brings two
  // messages, that slot 0 is lit twice and that slot 2 is never lit.
  void ReadCandles(const ReadJson& root, bool kindKnown) {
    bool wanted = _level.currentLevelStateLevel == CurrentLevelState::Candle;
    auto it = root.find("candles");
    if (!kindKnown) return;
    if (it == root.end()) {
      if (wanted) Fail("candles", "missing: a candle level needs its lighting order");
      return;
    }
    if (!wanted) {
      Fail("candles", "only candle levels have candles");
      return;
    }
    if (!it->is_object()) {
      Fail("candles", "expected an object");
      return;
    }
    OnlyKeys(*it, "candles", {"delay", "lightingOrder"});
    LevelCandles candles;
    Delay(*it, "delay", "candles.delay", candles.delay);
    const ReadJson* order = Need(*it, "lightingOrder", "candles.lightingOrder");
    if (order && !order->is_array()) Fail("candles.lightingOrder", "expected a list of slot indices");
    if (order && order->is_array()) {
      std::set<int> seen;
      for (std::size_t i = 0; i < order->size(); ++i) {
        std::string field = "candles.lightingOrder[" + std::to_string(i) + "]";
        const ReadJson& v = (*order)[i];
        // The range is tested on the wide type, before the value is narrowed to int.
        if (!v.is_number_integer() || v.get<long long>() < 0 ||
            v.get<long long>() >= static_cast<long long>(_level.slots.size())) {
          Fail(field, "expected the index of a slot, 0 to " + std::to_string(_level.slots.size()) + " - 1");
          continue;
        }
        int index = static_cast<int>(v.get<long long>());
        if (!seen.insert(index).second) Fail(field, "slot " + std::to_string(index) + " is lit twice");
        candles.lightingOrder.push_back(index);
      }
      // Only the first unlit slot is reported; an empty list would otherwise bring a message for
      // each slot.
      for (std::size_t s = 0; s < _level.slots.size(); ++s) {
        if (!seen.contains(static_cast<int>(s))) {
          Fail("candles.lightingOrder", "slot " + std::to_string(s) + " is never lit");
          break;
        }
      }
    }
    _level.candles = std::move(candles);
  }

  std::string _file;
  // Filled while reading, so after a failure it holds a mixture of file values and defaults.
  LevelTemplate _level;
  std::string _error;
};

// Numbers keep three decimals: enough for placement, and the files stay stable across rebuilds.
// Whole numbers are written without a fraction, and there is no "-0".
Json Rounded(float v) {
  // Worked out in double, so that 0.1f, which is really about 0.1000000015, is written as 0.1
  // without a tail of digits.
  double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
  // -0.0004 rounds to -0.0, which equals its floor and becomes the integer 0. The limit of 1e9
  // keeps the cast well inside long long; larger values stay doubles.
  if (r == std::floor(r) && std::fabs(r) < 1e9) return Json(static_cast<long long>(r));
  return Json(r);
}

Json ToJson(LevelPoint p) { return Json::array({Rounded(p.x), Rounded(p.y), Rounded(p.z)}); }

Json ToJson(const LevelPose& pose) {
  Json j = Json::object();
  j["position"] = ToJson(pose.position);
  j["rotation"] = ToJson(pose.rotation);
  return j;
}

// Also serves finalDestinationPoints, which has the same vector type. Starting from Json::array()
// makes an empty path "[]", where a default Json would print null.
Json ToJson(const LevelPath& path) {
  Json j = Json::array();
  for (const LevelPoint& p : path) j.push_back(ToJson(p));
  return j;
}

// Pretty form with short values kept on one line, so a slot or a point is one line of the file.
void Dump(const Json& value, int indent, std::string& out) {
  std::string flat = value.dump();
  // Single values and empty containers stay flat however long they are, as there is nothing to
  // break. The indent counts towards the 140 columns, but a key printed before the value does not.
  if (flat.size() + static_cast<std::size_t>(indent) <= 140 || !value.is_structured() || value.empty()) {
    out += flat;
    return;
  }
  std::string pad(static_cast<std::size_t>(indent + 2), ' ');
  bool flatList = value.is_array();
  // Stays true only for a list with no list or object inside, such as a long lighting order; a
  // path holds points, which are lists themselves.
  for (const Json& item : value) flatList = flatList && item.is_primitive();
  if (flatList) {
    // Long lists of plain numbers wrap like text instead of taking a line each.
    out += "[\n" + pad;
    std::size_t column = pad.size();
    for (std::size_t i = 0; i < value.size(); ++i) {
      std::string item = value[i].dump() + (i + 1 < value.size() ? "," : "");
      // The 1 is for the space before the item. At column 105 the item "1234," would reach 111 and
      // moves to a new line; at column 104 it would reach 110 and stays.
      if (column + item.size() + 1 > 110) {
        out += "\n" + pad;
        column = pad.size();
      } else if (i > 0) {
        out += ' ';
        ++column;
      }
      out += item;
      column += item.size();
    }
    out += "\n" + std::string(static_cast<std::size_t>(indent), ' ') + "]";
    return;
  }
  bool object = value.is_object();
  out += object ? "{\n" : "[\n";
  std::size_t i = 0;
  for (auto it = value.begin(); it != value.end(); ++it, ++i) {
    out += pad;
    // Dumping the key as JSON adds its quotes and escapes. key() may be called only when iterating
    // an object, hence the test.
    if (object) out += Json(it.key()).dump() + ": ";
    // The nested call starts right after the key and ends without a line break, so the comma and
    // the newline are added here.
    Dump(*it, indent + 2, out);
    if (i + 1 < value.size()) out += ',';
    out += '\n';
  }
  out += std::string(static_cast<std::size_t>(indent), ' ') + (object ? "}" : "]");
}

}  // namespace

// `file` is more than a label for messages: if its name has the form level_N.json, N must match
// the number in the text.
LevelTemplateRead ReadLevelTemplate(const std::string& text, const std::string& file) {
  return TemplateReader(file).Read(text);
}

LevelTemplateRead ReadLevelTemplateFile(const std::string& path) {
  std::string error;
  auto text = ReadTextFile(path, error);
  // Same shape as the reader's own messages, with "(file)" in place of a field name.
  if (!text) return {std::nullopt, path + ": (file): " + error};
  return ReadLevelTemplate(*text, path);
}

// Does no checking: a level that breaks the reader's rules is written all the same. Keys come out
// in the order they are assigned, so moving a line here moves the field in the files. Digits past
// the third decimal are lost, so a level read back may differ slightly from the one written.
std::string WriteLevelTemplate(const LevelTemplate& level) {
  Json root = Json::object();
  root["format"] = kLevelFormatVersion;
  root["number"] = level.number;
  // Must be valid UTF-8, or the library throws when Dump turns the tree into text.
  root["name"] = level.name;
  root["currentLevelStateLevel"] = std::string(CurrentLevelStateName(level.currentLevelStateLevel));
  root["isMaskCamera"] = level.isMaskCamera;
  root["cameraPosition"] = ToJson(level.cameraPosition);
  root["cameraEndingPosition"] = ToJson(level.cameraEndingPosition);
  root["centerPoint"] = ToJson(level.centerPoint);
  root["superWorkerPosition"] = ToJson(level.superWorkerPosition);
  root["currentBurnStickPosition"] = ToJson(level.currentBurnStickPosition);
  Json box = Json::object();
  box["kind"] = std::string(BoxKindName(level.box.kind));
  box["position"] = ToJson(level.box.position);
  box["rotation"] = ToJson(level.box.rotation);
  box["pieces"] = level.box.pieces;
  root["box"] = std::move(box);
  const LevelPaths& p = level.paths;
  Json paths = Json::object();
  paths["pathTowardsMatchStick"] = ToJson(p.pathTowardsMatchStick);
  paths["exitBasePoint"] = ToJson(p.exitBasePoint);
  paths["endTarget"] = ToJson(p.endTarget);
  paths["characterComingPath"] = ToJson(p.characterComingPath);
  paths["characterBurningPath"] = ToJson(p.characterBurningPath);
  paths["characterTargetPath"] = ToJson(p.characterTargetPath);
  paths["characterFirePath"] = ToJson(p.characterFirePath);
  paths["characterBackPath"] = ToJson(p.characterBackPath);
  paths["vipComingPath"] = ToJson(p.vipComingPath);
  paths["vipGoingPath"] = ToJson(p.vipGoingPath);
  root["paths"] = std::move(paths);
  root["finalDestinationPoints"] = ToJson(level.finalDestinationPoints);
  // Left out when unset, because the reader refuses this section in a level of another kind; the
  // same goes for the candles below.
  if (level.rockets) {
    Json rockets = Json::object();
    rockets["fireDelay"] = Rounded(level.rockets->fireDelay);
    Json templates = Json::array();
    for (const LevelPath& path : level.rockets->pathTemplates) templates.push_back(ToJson(path));
    rockets["pathTemplates"] = std::move(templates);
    root["rockets"] = std::move(rockets);
  }
  if (level.candles) {
    Json candles = Json::object();
    candles["delay"] = Rounded(level.candles->delay);
    candles["lightingOrder"] = level.candles->lightingOrder;
    root["candles"] = std::move(candles);
  }
  Json slots = Json::array();
  for (const LevelSlot& s : level.slots) {
    Json slot = Json::object();
    slot["piece"] = std::string(PieceKindName(s.piece));
    slot["color"] = std::string(ColorTagName(s.color));
    slot["position"] = ToJson(s.position);
    slot["rotation"] = ToJson(s.rotation);
    // Written even when it is 1 on each axis, since the reader requires all five fields of a slot.
    slot["scale"] = ToJson(s.scale);
    slots.push_back(std::move(slot));
  }
  root["slots"] = std::move(slots);
  std::string out;
  Dump(root, 0, out);
  out += '\n';
  return out;
}

}  // namespace kindling
