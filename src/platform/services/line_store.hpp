#pragma once
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kindling {

// A bounded list of text lines that outlives the run where the platform has storage: a file
// natively, an item of the page's IndexedDB store on the web. Holds at most MaxLines(); an
// append to a full store drops the oldest line. Lines hold no newline.
class LineStore {
 public:
  explicit LineStore(std::size_t maxLines) : _maxLines(maxLines == 0 ? 1 : maxLines) {}
  virtual ~LineStore() = default;

  virtual void Append(std::string_view line) = 0;
  // Oldest first.
  virtual std::vector<std::string> Lines() const = 0;
  // The store holds `lines` (their newest MaxLines()) and nothing else.
  virtual void Replace(const std::vector<std::string>& lines) = 0;
  std::size_t MaxLines() const { return _maxLines; }

  // The folder Open() keeps its files in natively, set by the app before the first scene;
  // empty keeps the lines in memory only. The web keeps them in IndexedDB regardless.
  static inline std::string folder;
  static std::unique_ptr<LineStore> Open(std::string_view name, std::size_t maxLines);

 private:
  std::size_t _maxLines;
};

// Lines for this run only (tests, and a headless run asked for no files).
class MemoryLineStore : public LineStore {
 public:
  using LineStore::LineStore;
  void Append(std::string_view line) override;
  std::vector<std::string> Lines() const override { return {_lines.begin(), _lines.end()}; }
  void Replace(const std::vector<std::string>& lines) override;

 private:
  std::deque<std::string> _lines;
};

}  // namespace kindling
