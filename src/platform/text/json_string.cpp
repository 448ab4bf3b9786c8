/*
 * Writes text as a quoted JSON string, checking the whole of it first, so a refused text adds
 * nothing to the output.
 */
#include "platform/text/json_string.hpp"

#include "platform/text/utf8.hpp"

namespace kindling {

bool AppendJsonString(std::string_view text, std::string& out) {
  if (!utf8::IsValid(text)) return false;
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20) {
          const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
          out.append(escaped, sizeof escaped);
        } else {
          out += ch;  // UTF-8 sequences pass as they are
        }
    }
  }
  out += '"';
  return true;
}

}  // namespace kindling
