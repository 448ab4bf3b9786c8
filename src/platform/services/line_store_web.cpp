#include <deque>

#include "platform/services/line_store.hpp"
#include "platform/store/page_store.hpp"
#include "platform/text/text_file.hpp"

namespace kindling {
namespace {

// A ring of lines in one of the page's save items, written whole at every change (the item is
// small: a few hundred lines).
class PageLineStore : public LineStore {
 public:
  PageLineStore(std::string key, std::size_t maxLines) : LineStore(maxLines), _key(std::move(key)) {
    if (std::optional<std::string> text = page_store::Item(_key)) {
      for (std::string& line : SplitLines(*text)) {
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
    // How the write went shows in the store's health, with the settings' own.
    page_store::Put(_key, text);
  }

  std::string _key;
  std::deque<std::string> _lines;
};

}  // namespace

std::unique_ptr<LineStore> LineStore::Open(std::string_view name, std::size_t maxLines) {
  return std::make_unique<PageLineStore>("kindling." + std::string(name), maxLines);
}

}  // namespace kindling
