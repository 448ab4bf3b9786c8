/*
 * Keeps lines in a file that may hold more than the limit for a while; Lines hides the surplus and
 * Replace removes it. Append only adds to the end and counts, so the whole file is rewritten just
 * now and then. Open picks this store when a folder is set and the memory store otherwise.
 */
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/log/log.hpp"
#include "platform/services/line_store.hpp"

namespace kindling {
namespace {

namespace fs = std::filesystem;

// A file of lines. Appends go to its end; once it holds twice the limit it is cut back to
// the newest lines through a copy renamed over it, so a crash mid-way leaves one whole file.
class FileLineStore : public LineStore {
 public:
  FileLineStore(fs::path path, std::size_t maxLines) : LineStore(maxLines), _path(std::move(path)) {
    // A missing file reads as no lines, so a new store starts at 0.
    _count = ReadAll().size();
  }

  void Append(std::string_view line) override {
    std::ofstream out(_path, std::ios::binary | std::ios::app);
    out << line << '\n';
    out.flush();
    if (!out) {
      // Warns once per run of failures; the next append that works arms the warning again.
      if (!_failed) Log::Warning("cannot write " + _path.string());
      _failed = true;
      return;
    }
    _failed = false;
    // With a limit of 1000, the append that makes 2000 lines cuts the file to 1000. If that
    // rewrite fails, the count stays high and the next append tries again.
    if (++_count >= 2 * MaxLines()) Replace(ReadAll());
  }

  std::vector<std::string> Lines() const override {
    std::vector<std::string> lines = ReadAll();
    if (lines.size() > MaxLines()) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(MaxLines()));
    return lines;
  }

  void Replace(const std::vector<std::string>& lines) override {
    const std::size_t skip = lines.size() > MaxLines() ? lines.size() - MaxLines() : 0;
    fs::path fresh = _path;
    fresh += ".new";
    {
      // The inner scope closes the stream before the rename, so the complete file is what gets
      // moved into place.
      std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
      for (std::size_t i = skip; i < lines.size(); ++i) out << lines[i] << '\n';
      out.flush();
      if (!out) {
        Log::Warning("cannot write " + fresh.string());
        // The old file is still untouched here, and _count still describes it.
        return;
      }
    }
    std::error_code error;
    fs::rename(fresh, _path, error);
    if (error) {
      Log::Warning("cannot replace " + _path.string() + ": " + error.message());
      return;
    }
    _count = lines.size() - skip;
  }

 private:
  std::vector<std::string> ReadAll() const {
    std::vector<std::string> lines;
    std::ifstream in(_path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      // Blank lines are skipped, so they do not count towards the limit.
      if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
  }

  fs::path _path;
  std::size_t _count = 0;
  bool _failed = false;
};

}  // namespace

std::unique_ptr<LineStore> LineStore::Open(std::string_view name, std::size_t maxLines) {
  if (folder.empty()) return std::make_unique<MemoryLineStore>(maxLines);
  std::error_code error;
  fs::create_directories(folder, error);
  return std::make_unique<FileLineStore>(fs::path(folder) / fs::path(std::string(name)), maxLines);
}

}  // namespace kindling
