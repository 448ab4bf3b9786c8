#include <emscripten.h>

#include <cstdlib>
#include <deque>
#include <sstream>

#include "platform/log/log.hpp"
#include "platform/services/line_store.hpp"

// The item's text crosses into JavaScript only as an argument, never as source text.
// clang-format off
EM_JS(char*, kindling_line_store_read, (const char* key), {
  try {
    var value = localStorage.getItem(UTF8ToString(key));
    if (value === null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var out = _malloc(size);
    stringToUTF8(value, out, size);
    return out;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, kindling_line_store_write, (const char* key, const char* value, int length), {
  try {
    localStorage.setItem(UTF8ToString(key), UTF8ToString(value, length));
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

namespace kindling {
namespace {

// A ring of lines in one item of local storage, written whole at every change (the item is
// small: a few hundred lines).
class LocalStorageLineStore : public LineStore {
 public:
  LocalStorageLineStore(std::string key, std::size_t maxLines) : LineStore(maxLines), _key(std::move(key)) {
    if (char* text = kindling_line_store_read(_key.c_str())) {
      std::istringstream in{std::string(text)};
      free(text);
      for (std::string line; std::getline(in, line);) {
        if (!line.empty()) _lines.push_back(std::move(line));
      }
      Trim();
    }
  }

  void Append(std::string_view line) override {
    _lines.emplace_back(line);
    Trim();
    Write();
  }

  std::vector<std::string> Lines() const override { return {_lines.begin(), _lines.end()}; }

  void Replace(const std::vector<std::string>& lines) override {
    _lines.assign(lines.begin(), lines.end());
    Trim();
    Write();
  }

 private:
  void Trim() {
    while (_lines.size() > MaxLines()) _lines.pop_front();
  }

  void Write() {
    std::string text;
    for (const std::string& line : _lines) {
      text += line;
      text += '\n';
    }
    if (kindling_line_store_write(_key.c_str(), text.data(), static_cast<int>(text.size()))) {
      _failed = false;
    } else if (!_failed) {
      _failed = true;
      Log::Warning("local storage refused " + _key);
    }
  }

  std::string _key;
  std::deque<std::string> _lines;
  bool _failed = false;
};

}  // namespace

std::unique_ptr<LineStore> LineStore::Open(std::string_view name, std::size_t maxLines) {
  return std::make_unique<LocalStorageLineStore>("kindling." + std::string(name), maxLines);
}

}  // namespace kindling
