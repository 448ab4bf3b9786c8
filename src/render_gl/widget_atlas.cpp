/*
 * Fills one RGBA pixel buffer with the font's glyphs and the sprite sheet, and keeps a table from
 * sprite name to atlas coordinates. Build has to come first: it sizes the buffer and empties the
 * table before AddSheet copies the art into the rows from kArtTop down. AddSheet checks the image
 * and its whole index before it writes, so a rejected sheet leaves pixels and table as they were.
 */
#include "render_gl/widget_atlas.hpp"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#include "platform/log/log.hpp"

namespace kindling {
namespace {
// Sheet row y lands in atlas row kArtTop + y, both in the copied pixels and in the sprites'
// coordinates.
constexpr int kArtTop = FontAtlas::kSize - FontAtlas::kArtRows;

// Transparent pixels take the colour of an opaque neighbour, so filtering towards a sprite's
// edge fades its own colour out instead of darkening it.
void BleedEdges(std::vector<std::uint8_t>& rgba, int width, int top, int rows) {
  // The passes work in place: colour can run on to the right and down within one pass, but creeps
  // only one pixel left or up. Three passes therefore give a margin of three pixels on those
  // slower sides.
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = top; y < top + rows; ++y) {
      for (int x = 0; x < width; ++x) {
        std::uint8_t* p = &rgba[static_cast<std::size_t>(y * width + x) * 4];
        // Filled pixels keep alpha 0 but are no longer black, so later steps leave them alone and
        // can use them as a source.
        if (p[3] != 0 || (p[0] | p[1] | p[2]) != 0) continue;
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = x + dx, ny = y + dy;
          // Stopping at the art's first and last row keeps the glyphs' white from leaking into the
          // sheet.
          if (nx < 0 || nx >= width || ny < top || ny >= top + rows) continue;
          const std::uint8_t* q = &rgba[static_cast<std::size_t>(ny * width + nx) * 4];
          if (q[3] == 0 && (q[0] | q[1] | q[2]) == 0) continue;
          p[0] = q[0], p[1] = q[1], p[2] = q[2];
          break;
        }
      }
    }
  }
}
}  // namespace

void WidgetAtlas::Build(std::span<const unsigned char> fontFile, std::span<const unsigned char> sheetPng,
                        std::string_view sheetIndex) {
  _font.Build(fontFile);
  _rgba.assign(static_cast<std::size_t>(kSize) * kSize * 4, 0);
  const std::vector<std::uint8_t>& alpha = _font.Pixels();
  // The font's pixels are one byte of coverage each, in the same order as the atlas: a coverage of
  // 128 becomes 255, 255, 255, 128.
  for (std::size_t i = 0; i < alpha.size(); ++i) {
    if (alpha[i] == 0) continue;
    _rgba[i * 4] = _rgba[i * 4 + 1] = _rgba[i * 4 + 2] = 255;
    _rgba[i * 4 + 3] = alpha[i];
  }
  _sprites.clear();
  // No sheet is no error: the atlas then holds text only, and the table stays empty.
  if (sheetPng.empty()) return;
  std::string error;
  if (!AddSheet(sheetPng, sheetIndex, error)) Log::Error("art: the sprite sheet could not be read; " + error);
}

bool WidgetAtlas::AddSheet(std::span<const unsigned char> png, std::string_view index, std::string& error) {
  int width = 0, height = 0, channels = 0;
  // Asking for four channels gives RGBA whatever the file holds; the deleter frees the pixels on
  // each early return too.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 4), stbi_image_free);
  if (!pixels) {
    error = "the image is no PNG";
    return false;
  }
  if (width > kSize || height > FontAtlas::kArtRows) {
    error = "the sheet is " + std::to_string(width) + "x" + std::to_string(height) + ", more than the atlas keeps (" +
            std::to_string(kSize) + "x" + std::to_string(FontAtlas::kArtRows) + ")";
    return false;
  }
  // With exceptions off, malformed JSON gives a discarded value, which fails the object test
  // below.
  const nlohmann::json doc = nlohmann::json::parse(index, nullptr, false);
  if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object()) {
    error = "the index is not a JSON object with \"sprites\"";
    return false;
  }
  std::unordered_map<std::string, AtlasSprite> sprites;
  const float k = 1.0f / kSize;
  for (const auto& item : doc["sprites"].items()) {
    const std::string& name = item.key();
    const nlohmann::json& s = item.value();
    // A missing or non-integer field reads as -1, which the range check rejects, so all five
    // fields are required, the border included.
    const auto number = [&s](const char* key) {
      return s.is_object() && s.contains(key) && s[key].is_number_integer() ? s[key].get<int>() : -1;
    };
    const int x = number("x"), y = number("y"), w = number("w"), h = number("h"), slice = number("slice");
    // Two opposite borders must fit into the shorter side: a 20x12 sprite may have a slice of 6,
    // not 7.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || slice < 0 || x + w > width || y + h > height || 2 * slice > std::min(w, h)) {
      error = "sprite \"" + name + "\" lies outside the sheet or has a bad border";
      return false;
    }
    // Half a pixel in from the edge, so filtering never reaches the neighbour.
    AtlasSprite sprite;
    // A sprite 10 pixels wide at x = 4 is read from 4.5 to 13.5, a width of 9.
    sprite.uv = {(static_cast<float>(x) + 0.5f) * k, (static_cast<float>(kArtTop + y) + 0.5f) * k,
                 (static_cast<float>(w) - 1.0f) * k, (static_cast<float>(h) - 1.0f) * k};
    sprite.slicePixels = static_cast<float>(slice);
    sprite.sliceU = sprite.sliceV = static_cast<float>(slice) * k;
    sprites.emplace(name, sprite);
  }
  for (int y = 0; y < height; ++y) {
    std::copy_n(pixels.get() + static_cast<std::size_t>(y * width) * 4, static_cast<std::size_t>(width) * 4,
                _rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>((kArtTop + y) * kSize) * 4));
  }
  // Bleeding needs the copied pixels in place and covers only the rows this sheet filled.
  BleedEdges(_rgba, kSize, kArtTop, height);
  // The new table replaces the old one whole, so names from an earlier sheet are gone.
  _sprites = std::move(sprites);
  return true;
}

// The pointer goes stale once Build or AddSheet replaces the table.
const AtlasSprite* WidgetAtlas::FindSprite(const std::string& name) const {
  auto it = _sprites.find(name);
  return it == _sprites.end() ? nullptr : &it->second;
}

}  // namespace kindling
