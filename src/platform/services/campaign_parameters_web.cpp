#include <emscripten.h>

#include "platform/services/campaign_parameters.hpp"

// clang-format off
EM_JS(int, kindling_campaign_parameters, (char* out, int size), {
  try {
    var page = new URLSearchParams(location.search);
    var parts = [];
    ["utm_source", "utm_medium", "utm_campaign", "utm_term", "utm_content"].forEach(function(name) {
      var value = page.get(name);
      if (value !== null) parts.push(name + "=" + encodeURIComponent(value));
    });
    var text = parts.join("&");
    if (lengthBytesUTF8(text) >= size) return -1;
    stringToUTF8(text, out, size);
    return lengthBytesUTF8(text);
  } catch (e) {
    return -1;
  }
});
// clang-format on

namespace kindling {

// Outside input: a text too long for the record is not cut into something else, it is left out.
std::string CampaignParameters() {
  char text[kMaxCampaignText + 1] = {};
  const int length = kindling_campaign_parameters(text, static_cast<int>(sizeof text));
  return length > 0 ? std::string(text, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace kindling
