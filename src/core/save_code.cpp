/*
 * Carries progress from the store to one line of text and back. ProgressOf picks the progress
 * entries, Encode turns them into JSON and Seal adds the format and the checksum; Decode undoes
 * this in reverse order and stops at the first problem with a message and no progress. Replace
 * then writes a progress into the store. Both directions check against the same key table, and
 * Decode itself never touches a store.
 */
#include "core/save_code.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "core/save_code_keys.hpp"
#include "platform/log/log.hpp"
#include "platform/time/round_trip_text.hpp"

namespace kindling {
namespace {

constexpr std::string_view kPrefix = "KINDLING";
// A character's place is its six-bit value, for writing and reading alike, so another order would
// make existing codes unreadable.
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The usual reflected CRC-32: the table, built on the first call, holds the result of eight shifts
// for each byte value. The text "123456789" gives cbf43926.
std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Fills from the right and keeps leading zeros: 0x1A gives "0000001a". Decode counts on exactly
// eight lowercase digits.
std::string Hex(std::uint32_t v) {
  std::string out(8, '0');
  for (int i = 7; i >= 0; --i, v >>= 4) out[static_cast<std::size_t>(i)] = "0123456789abcdef"[v & 15];
  return out;
}

std::string ToBase64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::uint32_t buffer = 0;
  int bits = 0;
  for (unsigned char b : bytes) {
    buffer = (buffer << 8) | b;
    bits += 8;
    // Only the lowest `bits` bits of the buffer are still waiting; the mask drops those already
    // written. The byte "A" (01000001) gives 010000, "Q", and its last two bits, filled up with
    // zeros, give "Q" again: "QQ", with no "=" at the end.
    while (bits >= 6) {
      bits -= 6;
      out += kBase64[(buffer >> bits) & 63];
    }
  }
  if (bits > 0) out += kBase64[(buffer << (6 - bits)) & 63];
  return out;
}

std::optional<std::string> FromBase64(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3 / 4);
  std::uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    // The length of 64 keeps the array's closing null out of the search, so a null character in
    // the text is refused and not read as 64.
    const char* at = std::char_traits<char>::find(kBase64, 64, c);
    if (!at) return std::nullopt;
    buffer = (buffer << 6) | static_cast<std::uint32_t>(at - kBase64);
    bits += 6;
    // "QQ" brings twelve bits: eight make the byte, and the four left over are the filling from
    // ToBase64, which yields no byte.
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xFFu);
    }
  }
  return out;
}

nlohmann::json ToJson(const StoredValue& value) {
  if (const int* i = std::get_if<int>(&value)) return *i;
  // Each float fits a double exactly, so FromJson narrows it back to the same float.
  if (const float* f = std::get_if<float>(&value)) return static_cast<double>(*f);
  return std::get<std::string>(value);
}

// The value as the key's kind wants it, or nothing when the JSON is of another type.
std::optional<StoredValue> FromJson(const ProgressKey& key, const nlohmann::json& json) {
  switch (key.kind) {
    case ProgressValue::Int:
      if (json.is_number_integer()) {
        // Must come before the signed read, where 18446744073709551615 would turn into -1 and pass
        // the range check.
        if (json.is_number_unsigned() && json.get<std::uint64_t>() > std::numeric_limits<int>::max()) return std::nullopt;
        const std::int64_t v = json.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return StoredValue(static_cast<int>(v));
      }
      return std::nullopt;
    case ProgressValue::Float:
      // A whole number is accepted for a float key, while an int key refuses 2.0.
      if (json.is_number()) {
        const double v = json.get<double>();
        // Checked while still a double, because converting a value beyond float's range is
        // undefined.
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
        return StoredValue(static_cast<float>(v));
      }
      return std::nullopt;
    default:
      if (json.is_string()) return StoredValue(json.get<std::string>());
      return std::nullopt;
  }
}

SaveCode::Read Refused(std::string problem) {
  SaveCode::Read read;
  read.problem = std::move(problem);
  return read;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

SaveCode::Progress SaveCode::ProgressOf(const SettingsStore& store, std::size_t* leftOut) {
  Progress progress;
  std::size_t bad = 0;
  for (auto& [key, value] : store.Entries()) {
    const ProgressKey* entry = FindProgressKey(key);
    if (!entry) continue;
    // A bad value costs only its own key here. Left in, it would make Decode refuse the whole
    // code.
    if (std::optional<std::string> problem = CheckProgressValue(*entry, value)) {
      Log::Warning("Save code: left out \"" + key + "\", which " + *problem);
      ++bad;
      continue;
    }
    progress.emplace_back(key, value);
  }
  if (leftOut) *leftOut = bad;
  return progress;
}

std::string SaveCode::Encode(const Progress& progress) {
  nlohmann::json values = nlohmann::json::object();
  for (const auto& [key, value] : progress) values[key] = ToJson(value);
  const nlohmann::json payload = {{"format", kFormat}, {"progress", std::move(values)}};
  // Replacing keeps a byte that is not UTF-8 from failing the whole code.
  return Seal(payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// The checksum is taken over the JSON, not over its base64 text, so Decode can compare it only
// after decoding. The alphabet has no dot, so the separators stay unambiguous.
std::string SaveCode::Seal(std::string_view json, int format) {
  return std::string(kPrefix) + std::to_string(format) + "." + ToBase64(json) + "." + Hex(Crc32(json));
}

SaveCode::Read SaveCode::Decode(std::string_view text) {
  // The limit counts blanks too, as it applies before anything is copied.
  if (text.size() > kMaxLength) return Refused("That is far too long for a save code.");
  // A pasted code may come wrapped over lines or with spaces round it.
  std::string code;
  code.reserve(text.size());
  for (char c : text) {
    if (!IsBlank(c)) code += c;
  }
  if (code.empty()) return Refused("There is no save code to import.");
  if (!code.starts_with(kPrefix)) return Refused("That is not a save code.");
  std::string_view rest = std::string_view(code).substr(kPrefix.size());
  int format = 0;
  // Parsing stops at the first character that is no digit. If the digits run to the end,
  // *afterFormat reads the closing null of `code`, so `rest` must view a whole std::string.
  const auto [afterFormat, formatError] = std::from_chars(rest.data(), rest.data() + rest.size(), format);
  if (formatError != std::errc() || afterFormat == rest.data() || format < 1 || *afterFormat != '.') {
    return Refused("That is not a save code.");
  }
  // Comes before the checksum and the contents, since a later format may lay those out differently
  // and the player should still be told to update.
  if (format > kFormat) return Refused("That code is from a newer version of the game: update the game to import it.");
  rest.remove_prefix(static_cast<std::size_t>(afterFormat - rest.data()) + 1);
  // The format's dot is already gone, so a code cut within its data has no dot left, and one cut
  // within its checksum has fewer than eight characters after it.
  const std::size_t dot = rest.rfind('.');
  if (dot == std::string_view::npos || rest.size() - dot - 1 != 8) return Refused("The code is cut short: its end is missing.");
  const std::optional<std::string> json = FromBase64(rest.substr(0, dot));
  if (!json) return Refused("The code is damaged: it holds characters no save code has.");
  if (Hex(Crc32(*json)) != rest.substr(dot + 1)) return Refused("The code is damaged or cut short: its checksum does not match.");

  // With exceptions off, bad JSON gives a discarded value, which is no object. The inner format
  // must equal the one in the prefix, because the checksum does not cover the prefix.
  const nlohmann::json payload = nlohmann::json::parse(std::string_view(*json), nullptr, false);
  if (!payload.is_object() || payload.size() != 2 || !payload.contains("format") || payload["format"] != format ||
      !payload.contains("progress") || !payload["progress"].is_object()) {
    return Refused("The code is damaged: its contents do not read.");
  }
  // Format 1 is the first; a later format reads its predecessors' codes here, key by key.
  Read read;
  // One bad entry refuses the whole code and drops what was read so far. The JSON object yields
  // its keys in sorted order, which ChosenAt relies on.
  for (const auto& [key, stored] : payload["progress"].items()) {
    const ProgressKey* entry = FindProgressKey(key);
    if (!entry) return Refused("The code holds an unknown value, \"" + key.substr(0, 24) + "\".");
    std::optional<StoredValue> value = FromJson(*entry, stored);
    if (!value) return Refused("\"" + key + "\" in the code has the wrong type.");
    if (std::optional<std::string> problem = CheckProgressValue(*entry, *value)) {
      return Refused("\"" + key + "\" " + *problem + ".");
    }
    read.progress.emplace_back(key, std::move(*value));
  }
  return read;
}

SaveCode::Progress SaveCode::ChosenAt(Progress progress, const DateTime& now) {
  constexpr std::string_view kDeparture = "OfflineGetRewardString";
  // The old departure goes first so that the key cannot appear twice. The binary search needs
  // `progress` sorted by key, and inserting at its result keeps it so.
  std::erase_if(progress, [&](const auto& entry) { return entry.first == kDeparture; });
  const auto at = std::lower_bound(progress.begin(), progress.end(), kDeparture,
                                   [](const auto& entry, std::string_view key) { return entry.first < key; });
  progress.emplace(at, std::string(kDeparture), FormatRoundTrip(now));
  return progress;
}

bool SaveCode::Replace(SettingsStore& store, const Progress& progress) {
  std::set<std::string_view> kept;
  for (const auto& [key, value] : progress) kept.insert(key);
  for (const auto& [key, value] : store.Entries()) {
    // A progress key the new progress lacks has to go, or a value of the old game would mix with
    // the new one.
    if (FindProgressKey(key) && !kept.contains(key)) store.DeleteKey(key);
  }
  for (const auto& entry : progress) {
    const std::string& key = entry.first;
    std::visit([&store, &key](const auto& v) {
      using T = std::decay_t<decltype(v)>;
      if constexpr (std::is_same_v<T, int>) store.SetInt(key, v);
      else if constexpr (std::is_same_v<T, float>) store.SetFloat(key, v);
      else store.SetString(key, v);
    }, entry.second);
  }
  // The only save, after all deletions and writes, so the store is not asked to write a
  // half-replaced progress.
  return store.Save();
}

}  // namespace kindling
