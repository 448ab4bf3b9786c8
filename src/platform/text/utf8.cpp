/*
 * Walks text one UTF-8 sequence at a time, either to accept or refuse the whole or to make stray
 * bytes printable. Both public functions stop at empty text before calling ValidSequence, which
 * reads the first byte unchecked.
 */
#include "platform/text/utf8.hpp"

#include <cstdint>

namespace kindling::utf8 {
namespace {

// The length of the valid UTF-8 sequence at the start of `text`, or 0 when there is none.
std::size_t ValidSequence(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint32_t point = 0;
  std::uint32_t least = 0;
  // The lead byte gives the length, its own payload bits and the smallest code point that needs
  // that length. For C3 A9 the point starts at 3 and becomes 3 * 64 + 0x29 = 0xE9, which passes;
  // C0 80 gives 0, below 0x80, and is refused.
  if ((lead & 0xe0) == 0xc0) { length = 2; point = lead & 0x1f; least = 0x80; }
  else if ((lead & 0xf0) == 0xe0) { length = 3; point = lead & 0x0f; least = 0x800; }
  else if ((lead & 0xf8) == 0xf0) { length = 4; point = lead & 0x07; least = 0x10000; }
  else return 0;
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0) != 0x80) return 0;
    point = (point << 6) | (byte(i) & 0x3f);
  }
  // Overlong forms, surrogates and points past the last are not UTF-8 either.
  if (point < least || (point >= 0xd800 && point <= 0xdfff) || point > 0x10ffff) return 0;
  return length;
}

}  // namespace

bool IsValid(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = ValidSequence(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

std::string EscapeInvalid(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    if (const std::size_t length = ValidSequence(text)) {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
      continue;
    }
    static const char kHex[] = "0123456789abcdef";
    const auto bad = static_cast<unsigned char>(text[0]);
    out += "\\x";
    out += kHex[bad >> 4];
    out += kHex[bad & 15];
    // Drops one byte only, so a valid character right after a broken lead survives: E2 28 becomes
    // "\xe2(".
    text.remove_prefix(1);
  }
  return out;
}

}  // namespace kindling::utf8
