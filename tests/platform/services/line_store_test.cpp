#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/line_store.hpp"

namespace kindling {
namespace {

std::vector<std::string> Numbers(int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back(std::to_string(i));
  return out;
}

// A ring of lines in a file: the newest kept, whole across reopening.
TEST(LineStore, AFileKeepsTheNewestLinesAcrossRuns) {
  const auto folder = std::filesystem::temp_directory_path() / ("kindling-lines-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  LineStore::folder = folder.string();
  {
    auto lines = LineStore::Open("log.jsonl", 10);
    for (int i = 1; i <= 25; ++i) lines->Append(std::to_string(i));
    EXPECT_EQ(lines->Lines(), Numbers(16, 25));
  }
  {
    auto lines = LineStore::Open("log.jsonl", 10);
    EXPECT_EQ(lines->Lines(), Numbers(16, 25));
    lines->Replace(Numbers(1, 3));
  }
  EXPECT_EQ(LineStore::Open("log.jsonl", 10)->Lines(), Numbers(1, 3));
  // The file may hold up to twice the ten-line limit, counted at three bytes a line: two digits
  // and a line break.
  EXPECT_LE(std::filesystem::file_size(folder / "log.jsonl"), 2u * 10 * 3);
  LineStore::folder.clear();
  EXPECT_TRUE(LineStore::Open("log.jsonl", 10)->Lines().empty()) << "without a folder nothing reaches the disk";
  std::filesystem::remove_all(folder);
}

// The memory ring, past a wrap, with lines longer than its buffer was made for, and after a
// replace that leaves it part full.
TEST(LineStore, MemoryKeepsTheNewestLinesOldestFirst) {
  MemoryLineStore lines(10);
  for (int i = 1; i <= 25; ++i) lines.Append(std::to_string(i));
  EXPECT_EQ(lines.Lines(), Numbers(16, 25));
  std::vector<std::string> longLines;
  for (int i = 0; i < 30; ++i) {
    longLines.push_back(std::string(static_cast<std::size_t>(50 + 40 * i), static_cast<char>('a' + i % 26)));
    lines.Append(longLines.back());
  }
  EXPECT_EQ(lines.Lines(), std::vector<std::string>(longLines.end() - 10, longLines.end()));
  lines.Replace(Numbers(1, 13));
  EXPECT_EQ(lines.Lines(), Numbers(4, 13));
  lines.Replace(Numbers(1, 3));
  for (int i = 4; i <= 12; ++i) lines.Append(std::to_string(i));
  EXPECT_EQ(lines.Lines(), Numbers(3, 12));
}

}  // namespace
}  // namespace kindling
