/*
 * Holds the lines in memory and mirrors them to one local storage item as newline-terminated text.
 * The item is read once, at construction; after that Lines answers from memory, and each Append or
 * Replace trims first and then writes everything back.
 */
#include <deque>
#include <sstream>

#include "platform/log/log.hpp"
#include "platform/services/line_store.hpp"
#include "platform/store/local_storage.hpp"

namespace kindling {
namespace {

// A ring of lines in one item of local storage, written whole at every change (the item is
// small: a few hundred lines).
class LocalStorageLineStore : public LineStore {
 public:
  LocalStorageLineStore(std::string key, std::size_t maxLines) : LineStore(maxLines), _key(std::move(key)) {
    if (std::optional<std::string> text = local_storage::Read(_key)) {
      std::istringstream in{std::move(*text)};
      for (std::string line; std::getline(in, line);) {
        if (!line.empty()) _lines.push_back(std::move(line));
      }
      // The item may hold more lines than this store's limit, for example when it was saved under
      // a larger one.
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
    // A refused write loses nothing for this run, since the lines stay in memory and the next
    // change writes them all again. The warning comes once until a write succeeds.
    if (local_storage::Write(_key, text)) {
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
  // The prefix sets these items apart from others in the same storage: "events-pending.jsonl"
  // becomes "kindling.events-pending.jsonl".
  return std::make_unique<LocalStorageLineStore>("kindling." + std::string(name), maxLines);
}

}  // namespace kindling
