#pragma once
#include <cstddef>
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

// Lines for this run only (tests, and a headless run asked for no files). The lines lie back to
// back in one buffer made at the start for lines of a usual length, so appending does not
// allocate: a dropped line's room is taken back when the buffer's end is reached.
class MemoryLineStore : public LineStore {
 public:
  static constexpr std::size_t kUsualLineLength = 128;

  explicit MemoryLineStore(std::size_t maxLines);
  void Append(std::string_view line) override;
  std::vector<std::string> Lines() const override;
  void Replace(const std::vector<std::string>& lines) override;

 private:
  std::string _text;                  // the kept lines in order, from _start
  std::size_t _start = 0;
  std::vector<std::size_t> _lengths;  // a ring of the kept lines' lengths, oldest at _oldest
  std::size_t _oldest = 0;
  std::size_t _count = 0;
};

}  // namespace kindling
