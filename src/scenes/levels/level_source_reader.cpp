/*
 * Turns the text of a designer's level source into a LevelSource, or into a list of problems with
 * their line numbers. SourceParser walks the lines once and hands each block statement to a reader
 * for that block; they share the position in the lines, so a block reader leaves off just after
 * what it used up. Problems pile up in one string instead of stopping the parse, and the source is
 * returned only if that string stayed empty. Palettes gather along the way, so a grid knows just
 * the characters defined above it.
 */
#include <cmath>
#include <cstdlib>

#include "platform/text/utf8.hpp"
#include "scenes/levels/level_source.hpp"
#include "platform/text/text_file.hpp"

namespace kindling {

namespace {

std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  std::size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Comments run from a '#' that starts a word to the end of the line; grid rows keep theirs.
std::string StripComment(const std::string& s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    // "size=2 # big" is cut to "size=2 ", while the '#' in "a#b" stays because no blank comes
    // before it.
    if (s[i] == '#' && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t')) return s.substr(0, i);
  }
  return s;
}

// Succeeds only if strtod uses the text up to its last character, so "1.5x" fails; "inf" and "nan"
// do parse but are refused as not finite. On failure `out` keeps its old value.
bool ParseFloat(const std::string& text, float& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
  out = static_cast<float>(v);
  return true;
}

bool ParseInt(const std::string& text, int& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol clamps an overflowing number to the ends of long, and the limit of one million either
  // way then refuses it, so the cast to int loses nothing.
  long v = std::strtol(text.c_str(), &end, 10);
  if (end != text.c_str() + text.size() || v < -1000000 || v > 1000000) return false;
  out = static_cast<int>(v);
  return true;
}

// Splits at the first comma: "1,2,3" fails because "2,3" is no number, and "1," fails on its empty
// half. A bad second half leaves out.x already written, so use `out` only after true.
bool ParsePair(const std::string& text, SourcePoint& out) {
  std::size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  return ParseFloat(text.substr(0, comma), out.x) && ParseFloat(text.substr(comma + 1), out.y);
}

// Good for one Run, which moves the source and the errors out and leaves the position at the end
// of the lines.
class SourceParser {
 public:
  SourceParser(const std::string& text, const std::string& file) : _file(file) {
    _lines = SplitLines(text);
    _source.file = file;
  }

  LevelSourceRead Run() {
    // Set as soon as the keyword turns up, even with a bad value, so a malformed line is not
    // reported as missing too.
    bool sawNumber = false, sawName = false, sawKind = false;
    while (_at < _lines.size()) {
      int lineNo = static_cast<int>(_at) + 1;
      std::vector<std::string> w = SplitWords(StripComment(_lines[_at++]));
      if (w.empty()) continue;
      const std::string& key = w[0];
      if (key == "number") {
        sawNumber = true;
        if (w.size() != 2 || !ParseInt(w[1], _source.number) || _source.number < 1 || _source.number > 999)
          Fail(lineNo, "number: expected a whole number from 1 to 999");
      } else if (key == "name") {
        sawName = true;
        // Goes back to the raw line because the split words no longer show the spacing inside the
        // name; _at has already moved on, hence the - 1. The trimmed line starts with the key, so
        // dropping four characters leaves the name.
        std::string rest = Trim(StripComment(_lines[_at - 1]));
        _source.name = Trim(rest.substr(4));
        if (_source.name.empty()) Fail(lineNo, "name: expected the picture's name");
        // The template is JSON, which holds only UTF-8.
        else if (!utf8::IsValid(_source.name)) Fail(lineNo, "name: expected UTF-8 text");
      } else if (key == "kind") {
        sawKind = true;
        auto kind = w.size() == 2 ? CurrentLevelStateFromName(w[1]) : std::nullopt;
        if (!kind)
          Fail(lineNo, "kind: expected MatchSticksState, RocketState, NailState, Candle or Jigsaw");
        else
          _source.kind = *kind;
      } else if (key == "mask_camera") {
        if (w.size() == 2 && (w[1] == "yes" || w[1] == "no"))
          _source.maskCamera = w[1] == "yes";
        else
          Fail(lineNo, "mask_camera: expected yes or no");
      } else if (key == "box_pieces") {
        if (w.size() != 2 || !ParseInt(w[1], _source.boxPieces) || _source.boxPieces < 1 || _source.boxPieces > 50)
          Fail(lineNo, "box_pieces: expected a whole number from 1 to 50");
      } else if (key == "unit") {
        if (w.size() != 2 || !ParseFloat(w[1], _source.unit) || _source.unit <= 0)
          Fail(lineNo, "unit: expected a positive number");
      } else if (key == "palette") {
        ReadPalette(lineNo, w);
      } else if (key == "line" || key == "points") {
        ReadPointBlock(lineNo, w);
      } else if (key == "circle") {
        ReadCircle(lineNo, w);
      } else if (key == "grid") {
        ReadGrid(lineNo, w);
      } else {
        Fail(lineNo, "unknown statement '" + key + "'");
      }
    }
    if (!sawNumber) Fail(0, "number: missing");
    if (!sawName) Fail(0, "name: missing");
    if (!sawKind) Fail(0, "kind: missing");
    // Only when nothing else went wrong: a block with an error is not added to the shapes, and
    // this message would then mislead.
    if (_source.shapes.empty() && _error.empty()) Fail(0, "nothing to lay: add a line, circle, points or grid block");
    LevelSourceRead result;
    if (_error.empty())
      result.source = std::move(_source);
    else
      result.error = std::move(_error);
    return result;
  }

 private:
  void Fail(int line, const std::string& problem) {
    if (!_error.empty()) _error += '\n';
    _error += _file + ":" + (line > 0 ? std::to_string(line) : std::string("-")) + ": " + problem;
  }

  // Reads "key=value" options after the block's fixed words; returns false after reporting.
  bool ReadOptions(int lineNo, const std::vector<std::string>& words, std::size_t from, SourceShape& shape) {
    // shape.kind must be set before the call, as it decides which options are known: "radius=2" on
    // a line block ends as an unknown option. The loop goes on after a bad word, so one pass
    // reports them all.
    bool ok = true;
    for (std::size_t i = from; i < words.size(); ++i) {
      const std::string& word = words[i];
      if (word == "closed" && shape.kind == SourceShapeKind::Line) {
        shape.closed = true;
        continue;
      }
      std::size_t eq = word.find('=');
      if (eq == std::string::npos) {
        Fail(lineNo, "unexpected word '" + word + "'");
        ok = false;
        continue;
      }
      std::string key = word.substr(0, eq), value = word.substr(eq + 1);
      bool good = true;
      if (key == "piece") {
        shape.piece = PieceKindFromName(value);
        good = shape.piece.has_value();
        if (!good) Fail(lineNo, "piece: expected stick, square, jigsaw, nail, candle or rocket");
      } else if (key == "spacing" && shape.kind != SourceShapeKind::Grid) {
        // A spacing of 0 in the shape means the piece's default, which a designer gets by leaving
        // the option out; "spacing=0" itself is refused.
        good = ParseFloat(value, shape.spacing) && shape.spacing > 0.05f;
        if (!good) Fail(lineNo, "spacing: expected a number above 0.05");
      } else if (key == "stick" && (shape.kind == SourceShapeKind::Line || shape.kind == SourceShapeKind::Circle)) {
        good = ParseFloat(value, shape.stickLength) && shape.stickLength >= 0.3f && shape.stickLength <= 3;
        if (!good) Fail(lineNo, "stick: expected a length from 0.3 to 3");
      } else if (key == "size") {
        good = ParseFloat(value, shape.size) && shape.size > 0.05f && shape.size <= 5;
        if (!good) Fail(lineNo, "size: expected a number above 0.05 and at most 5");
      } else if (key == "center" && shape.kind == SourceShapeKind::Circle) {
        good = ParsePair(value, shape.center);
        if (!good) Fail(lineNo, "center: expected X,Y");
      } else if (key == "radius" && shape.kind == SourceShapeKind::Circle) {
        good = ParseFloat(value, shape.radius) && shape.radius > 0;
        if (!good) Fail(lineNo, "radius: expected a positive number");
      } else if (key == "from" && shape.kind == SourceShapeKind::Circle) {
        good = ParseFloat(value, shape.fromDegrees);
        if (!good) Fail(lineNo, "from: expected degrees");
      } else if (key == "to" && shape.kind == SourceShapeKind::Circle) {
        good = ParseFloat(value, shape.toDegrees);
        if (!good) Fail(lineNo, "to: expected degrees");
      } else if (key == "cell" && shape.kind == SourceShapeKind::Grid) {
        good = ParseFloat(value, shape.cell) && shape.cell >= 0.1f && shape.cell <= 5;
        if (!good) Fail(lineNo, "cell: expected a size from 0.1 to 5");
      } else if (key == "at" && shape.kind == SourceShapeKind::Grid) {
        good = ParsePair(value, shape.at);
        if (!good) Fail(lineNo, "at: expected X,Y");
      } else {
        Fail(lineNo, "unknown option '" + key + "'");
        good = false;
      }
      ok = ok && good;
    }
    return ok;
  }

  bool ReadColor(int lineNo, const std::vector<std::string>& words, SourceShape& shape) {
    auto tag = words.size() >= 2 ? ColorTagFromName(words[1]) : std::nullopt;
    if (!tag) {
      Fail(lineNo, words[0] + ": expected a colour tag after '" + words[0] + "' (Red, White, ..., SkinColor)");
      return false;
    }
    shape.color = *tag;
    return true;
  }

  // Collects the lines of a block up to its "end"; reports a block left open.
  bool BlockLines(int startLine, std::vector<std::pair<int, std::string>>& out, bool keepComments) {
    while (_at < _lines.size()) {
      int lineNo = static_cast<int>(_at) + 1;
      std::string raw = _lines[_at++];
      // The comment goes before the test for "end", so "end # roof" closes a points block; where
      // comments are kept, only a bare "end" does. Blank lines are dropped, so an empty grid row
      // has to be written with dots.
      std::string text = Trim(keepComments ? raw : StripComment(raw));
      if (text == "end") return true;
      if (!text.empty()) out.emplace_back(lineNo, text);
    }
    Fail(startLine, "block has no 'end'");
    return false;
  }

  void ReadPalette(int lineNo, const std::vector<std::string>& words) {
    // The block is still read after this, or its lines would be taken for statements and reported
    // one by one.
    if (words.size() != 1) Fail(lineNo, "palette: takes no options");
    std::vector<std::pair<int, std::string>> lines;
    if (!BlockLines(lineNo, lines, false)) return;
    for (auto& [n, text] : lines) {
      std::vector<std::string> w = SplitWords(text);
      if (w.size() != 2 || w[0].size() != 1) {
        Fail(n, "palette: expected a single character and a colour tag");
        continue;
      }
      char c = w[0][0];
      if (c == '.') {
        Fail(n, "palette: '.' always means an empty cell");
        continue;
      }
      if (w[1] == "empty") {
        // Stored as a key without a colour, so a grid's lookup finds it, unlike a character that
        // was never defined.
        _palette[c] = std::nullopt;
        continue;
      }
      auto tag = ColorTagFromName(w[1]);
      if (!tag) {
        Fail(n, "palette: unknown colour tag '" + w[1] + "'");
        continue;
      }
      _palette[c] = *tag;
    }
  }

  void ReadPointBlock(int lineNo, const std::vector<std::string>& words) {
    SourceShape shape;
    shape.kind = words[0] == "line" ? SourceShapeKind::Line : SourceShapeKind::Points;
    shape.line = lineNo;
    bool ok = ReadColor(lineNo, words, shape);
    // The call stands before `&& ok` so that the options are checked even when the colour was
    // wrong.
    ok = ReadOptions(lineNo, words, 2, shape) && ok;
    std::vector<std::pair<int, std::string>> lines;
    if (!BlockLines(lineNo, lines, false)) return;
    for (auto& [n, text] : lines) {
      for (const std::string& w : SplitWords(text)) {
        SourcePoint p;
        if (!ParsePair(w, p)) {
          Fail(n, "expected X,Y but found '" + w + "'");
          ok = false;
          continue;
        }
        shape.points.push_back(p);
      }
    }
    std::size_t need = shape.kind == SourceShapeKind::Line ? 2 : 1;
    // Counted only when the words were good; a point dropped as unreadable would otherwise bring a
    // second message for the same mistake.
    if (ok && shape.points.size() < need)
      Fail(lineNo, words[0] + (need == 2 ? ": needs at least two points" : ": needs at least one point"));
    else if (ok)
      _source.shapes.push_back(std::move(shape));
  }

  void ReadCircle(int lineNo, const std::vector<std::string>& words) {
    SourceShape shape;
    shape.kind = SourceShapeKind::Circle;
    shape.line = lineNo;
    bool ok = ReadColor(lineNo, words, shape);
    ok = ReadOptions(lineNo, words, 2, shape) && ok;
    // A radius that passed the options is above 0, so 0 here means it was left out.
    if (ok && shape.radius <= 0) {
      Fail(lineNo, "circle: needs radius=R");
      ok = false;
    }
    // The defaults 0 and 360 make a full turn and pass, while from=90 to=90 leaves no arc to lay.
    if (ok && shape.fromDegrees == shape.toDegrees) {
      Fail(lineNo, "circle: from and to are the same angle");
      ok = false;
    }
    if (ok) _source.shapes.push_back(std::move(shape));
  }

  void ReadGrid(int lineNo, const std::vector<std::string>& words) {
    SourceShape shape;
    shape.kind = SourceShapeKind::Grid;
    shape.line = lineNo;
    bool ok = ReadOptions(lineNo, words, 1, shape);
    // A copy, so a palette block further down does not alter this grid.
    shape.palette = _palette;
    std::vector<std::pair<int, std::string>> lines;
    if (!BlockLines(lineNo, lines, true)) return;
    for (auto& [n, text] : lines) {
      // Spaces inside a row pass like dots. The break leaves one message for a row, however many
      // unknown characters it holds.
      for (char c : text) {
        if (c == '.' || c == ' ') continue;
        if (!_palette.contains(c)) {
          Fail(n, std::string("grid: '") + c + "' is not in the palette");
          ok = false;
          break;
        }
      }
      shape.rows.push_back(text);
      // rowLines[i] belongs to rows[i]. It cannot be worked out from the block's first line, since
      // blank lines are skipped.
      shape.rowLines.push_back(n);
    }
    if (ok && shape.rows.empty()) {
      Fail(lineNo, "grid: has no rows");
      ok = false;
    }
    if (ok) _source.shapes.push_back(std::move(shape));
  }

  std::string _file;
  std::vector<std::string> _lines;
  // Index of the next unread line; the numbers in messages count from 1.
  std::size_t _at = 0;
  // Later palette blocks add characters or replace them; nothing clears the map.
  std::map<char, std::optional<ColorTag>> _palette;
  LevelSource _source;
  std::string _error;
};

}  // namespace

LevelSourceRead ReadLevelSource(const std::string& text, const std::string& file) {
  return SourceParser(text, file).Run();
}

LevelSourceRead ReadLevelSourceFile(const std::string& path) {
  std::string error;
  auto text = ReadTextFile(path, error);
  if (!text) return {std::nullopt, path + ":-: " + error};
  return ReadLevelSource(*text, path);
}

}  // namespace kindling
