/*
 * Bakes a font into a single-channel coverage texture and looks up the baked glyphs by codepoint.
 * Build clears the old state, draws the white patch and panel, checks the file, packs the glyphs
 * into the upper rows, then sorts them and fills the ASCII table and the '?' fallback that Find
 * uses. When the file is refused, the patch and panel are still there but no glyphs are. Pointers
 * from Find lead into _glyphs, so another Build invalidates them.
 */
#include "render_gl/font_atlas.hpp"

#include <algorithm>
#include <cmath>

#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "platform/log/log.hpp"

namespace kindling {
namespace {
// Glyphs fill the atlas above this row; the white patch and the panel sit below it, the art
// below them.
constexpr int kPanelTop = kindling::FontAtlas::kSize - kindling::FontAtlas::kArtRows - kindling::FontAtlas::kPanelPixels - 4;
// With the sizes in the header kPanelTop is 380, so glyphs get rows 0 to 375 and four empty rows
// keep filtering from mixing them with the panel.
constexpr int kGlyphRows = kPanelTop - 4;

// Multiplication sign, ellipsis, degree sign, check mark, no-break space and bullet.
constexpr char32_t kExtraCharacters[] = {0x00D7, 0x2026, 0x00B0, 0x2713, 0x00A0, 0x2022};
// The letters Spanish and Brazilian Portuguese add (lower case and capitals), and their opening
// marks; the font's subset in CMakeLists.txt holds the same.
constexpr char32_t kLatinLetters[] = {U'á', U'é', U'í', U'ó', U'ú', U'ñ', U'ü', U'ã', U'õ', U'ç', U'â', U'ê', U'ô', U'à',
                                      U'Á', U'É', U'Í', U'Ó', U'Ú', U'Ñ', U'Ü', U'Ã', U'Õ', U'Ç', U'Â', U'Ê', U'Ô', U'À',
                                      U'¿', U'¡'};

// Font files store numbers with the high byte first, whatever the machine's own order; the caller
// makes sure four bytes remain.
std::uint32_t ReadU32(std::span<const unsigned char> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
         static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

// The font reader trusts the file's table directory and reads wherever it points, so a
// truncated or foreign file would read past the buffer: check the directory first.
bool LooksLikeAFont(std::span<const unsigned char> b) {
  // The fixed header takes 12 bytes and each table record 16, so both sizes are checked before
  // anything in them is read.
  if (b.size() < 12) return false;
  const std::uint32_t tag = ReadU32(b, 0);
  if (tag != 0x00010000u && tag != 0x74727565u /* true */ && tag != 0x4F54544Fu /* OTTO */) return false;
  const std::size_t tables = static_cast<std::size_t>(b[4]) << 8 | b[5];
  if (tables == 0 || b.size() < 12 + 16 * tables) return false;
  for (std::size_t i = 0; i < tables; ++i) {
    // Held in 64 bits so that the sum cannot wrap: 0xFFFFFFF0 + 0x20 would come out as 0x10 in 32
    // bits and pass the check.
    const std::uint64_t offset = ReadU32(b, 12 + 16 * i + 8), length = ReadU32(b, 12 + 16 * i + 12);
    if (offset + length > b.size()) return false;
  }
  return true;
}

std::vector<char32_t> MakeCharacters() {
  std::vector<char32_t> all;
  for (char32_t c = 0x20; c < 0x7F; ++c) all.push_back(c);
  for (char32_t c : kExtraCharacters) all.push_back(c);
  for (char32_t c : kLatinLetters) all.push_back(c);
  return all;
}
}  // namespace

std::span<const char32_t> FontAtlas::Characters() {
  // Built on the first call and kept for the whole run, so the returned span stays valid.
  static const std::vector<char32_t> characters = MakeCharacters();
  return characters;
}

void FontAtlas::DrawWhiteAndPanel() {
  const int top = kPanelTop;
  // Rounded square: coverage of a corner circle, one pixel of soft edge.
  for (int y = 0; y < kPanelPixels; ++y) {
    for (int x = 0; x < kPanelPixels; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      const float r = kPanelRadius, size = static_cast<float>(kPanelPixels);
      // The nearest point of the inner square from 24 to 40; along the straight sides only one
      // axis differs. Pixel (0, 32) lies 23.5 from it and gets full coverage, while the corner
      // pixel (0, 0) lies about 33.2 away and gets none.
      const float cx = std::clamp(px, r, size - r), cy = std::clamp(py, r, size - r);
      const float d = std::hypot(px - cx, py - cy);
      const float coverage = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
      _pixels[static_cast<std::size_t>((top + y) * kSize + x)] = static_cast<std::uint8_t>(coverage * 255.0f + 0.5f);
    }
  }
  const float k = 1.0f / kSize;
  // Inset by half a texel at each edge, from 0.5 to 63.5 across, so linear sampling stays inside
  // the panel.
  _panel = {0.5f * k, (static_cast<float>(top) + 0.5f) * k, (kPanelPixels - 1.0f) * k, (kPanelPixels - 1.0f) * k};
  const int wx = kPanelPixels + 8;
  for (int y = top; y < top + 8; ++y)
    for (int x = wx; x < wx + 8; ++x) _pixels[static_cast<std::size_t>(y * kSize + x)] = 255;
  // The middle of the 8 by 8 patch, with four white pixels on each side, so filtering still reads
  // pure white.
  _white = {(static_cast<float>(wx) + 4.0f) * k, (static_cast<float>(top) + 4.0f) * k};
}

bool FontAtlas::Build(std::span<const unsigned char> fontFile) {
  _pixels.assign(static_cast<std::size_t>(kSize) * kSize, 0);
  _glyphs.clear();
  _ascii.fill(0);
  _fallback = nullptr;
  DrawWhiteAndPanel();

  stbtt_fontinfo info{};
  if (!LooksLikeAFont(fontFile) || stbtt_InitFont(&info, fontFile.data(), 0) == 0) {
    Log::Error("font: the font file could not be read; texts are not drawn");
    return false;
  }
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  _ascent = static_cast<float>(ascent) * scale;
  // The font gives descent as a negative number below the baseline; the sign is turned here.
  _descent = static_cast<float>(-descent) * scale;
  _lineGap = static_cast<float>(gap) * scale;

  std::span<const char32_t> wanted = Characters();
  std::vector<int> codepoints(wanted.begin(), wanted.end());
  // Runs parallel to codepoints: packed[i] belongs to codepoints[i], which the loop below relies
  // on.
  std::vector<stbtt_packedchar> packed(codepoints.size());
  stbtt_pack_context pack{};
  // The packer is told the atlas is only kGlyphRows high, so it neither clears nor fills the rows
  // below, and the panel drawn earlier survives. Two pixels of padding separate the glyphs.
  stbtt_PackBegin(&pack, _pixels.data(), kSize, kGlyphRows, kSize, 2, nullptr);
  stbtt_PackSetOversampling(&pack, 1, 1);
  stbtt_pack_range range{};
  range.font_size = kBakePixels;
  range.array_of_unicode_codepoints = codepoints.data();
  range.num_chars = static_cast<int>(codepoints.size());
  range.chardata_for_range = packed.data();
  const int ok = stbtt_PackFontRanges(&pack, fontFile.data(), 0, &range, 1);
  stbtt_PackEnd(&pack);
  if (ok == 0) Log::Warning("font: some characters did not fit the atlas");

  const float k = 1.0f / kSize;
  for (std::size_t i = 0; i < codepoints.size(); ++i) {
    // A space is exempt from the test below, so a font without one does not show '?' between
    // words.
    const char32_t c = static_cast<char32_t>(codepoints[i]);
    // The font may lack a character (a subset leaves it out): skip it so '?' stands in.
    if (c != U' ' && stbtt_FindGlyphIndex(&info, codepoints[i]) == 0) continue;
    const stbtt_packedchar& p = packed[i];
    _glyphs.push_back({c, p.xoff, p.yoff, p.xoff2, p.yoff2, p.x0 * k, p.y0 * k, p.x1 * k, p.y1 * k, p.xadvance});
  }
  // Must come before the next steps: the ASCII table stores positions, the fallback is a pointer
  // into the vector, and Find's binary search needs the order.
  std::sort(_glyphs.begin(), _glyphs.end(), [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
  for (std::size_t i = 0; i < _glyphs.size(); ++i) {
    if (_glyphs[i].codepoint < 128) _ascii[_glyphs[i].codepoint] = static_cast<int>(i) + 1;
  }
  _fallback = Find(U'?');
  return !_glyphs.empty();
}

const Glyph* FontAtlas::Find(char32_t codepoint) const {
  if (codepoint < 128) {
    const int index = _ascii[codepoint];
    return index > 0 ? &_glyphs[static_cast<std::size_t>(index - 1)] : _fallback;
  }
  // The search stops at the first glyph not below the codepoint, which may be a different
  // character or the end, hence the test for equality.
  auto it = std::lower_bound(_glyphs.begin(), _glyphs.end(), codepoint,
                             [](const Glyph& g, char32_t c) { return g.codepoint < c; });
  return it != _glyphs.end() && it->codepoint == codepoint ? &*it : _fallback;
}

}  // namespace kindling
