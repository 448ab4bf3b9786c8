/*
 * Reads and writes whole files in binary mode, so bytes and line ends stay as they are, and splits
 * text into lines and words that own their characters.
 */
#include "platform/text/text_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace kindling {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

std::optional<std::string> ReadTextFile(const std::string& path, std::string& error) {
  File in{std::fopen(path.c_str(), "rb")};
  if (!in) {
    error = std::string("cannot open: ") + std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  char chunk[8192];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, in.get())) > 0;) text.append(chunk, got);
  // fread gives 0 both at the end of the file and on an error; only ferror tells them apart.
  if (std::ferror(in.get())) {
    error = "read failed";
    return std::nullopt;
  }
  return text;
}

bool WriteTextFile(const std::string& path, const std::string& text, std::string& error) {
  File out{std::fopen(path.c_str(), "wb")};
  if (!out) {
    error = std::string("cannot create: ") + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), out.get()) == text.size();
  // fclose flushes what is still buffered, so its result counts as part of the write. It comes
  // first in the test so that a short write still closes the file, and release() keeps the pointer
  // from closing it again.
  if (std::fclose(out.release()) != 0 || !written) {
    error = "write failed";
    return false;
  }
  return true;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    // "a\n\nb" gives "a", "" and "b"; "a\n" gives just "a", because nothing remains after the
    // break.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    // Tested after the blanks are skipped, so trailing blanks or an empty line add no empty word.
    if (i == line.size()) return words;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    words.emplace_back(line.substr(start, i - start));
  }
}

}  // namespace kindling
