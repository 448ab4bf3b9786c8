/*
 * Runs the balance command of the command-line program as a child process and checks its exit
 * status, its printed output and the files it leaves. Cli captures the run, Read loads a file, and
 * Rows groups the CSV by run name so that a test can set one run against another. Each test works
 * in a TempDir of its own.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../platform/temp_dir.hpp"

namespace kindling::testing {
namespace {

struct Ran {
  // The child's exit code, or -1 if it did not exit normally.
  int status;
  std::string out;
};

Ran Cli(const std::string& arguments) {
  // The command goes through the shell, so arguments must be written as the shell expects; 2>&1
  // brings error messages into out as well.
  FILE* pipe = ::popen((std::string(KINDLING_CLI_PATH) + " " + arguments + " 2>&1").c_str(), "r");
  Ran ran{-1, {}};
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) ran.out += buffer.data();
  // pclose returns a wait status, not the exit code itself, hence the macros.
  const int status = ::pclose(pipe);
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

// A file that cannot be opened reads as an empty string, so a missing output appears as a failed
// expectation in the test.
std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The table's rows by run name, each row its cells by column.
std::map<std::string, std::vector<std::map<std::string, std::string>>> Rows(const std::string& csv) {
  std::istringstream lines(csv);
  std::string line;
  // The first line names the columns, and every later line is cut up by them.
  std::getline(lines, line);
  std::vector<std::string> columns;
  for (std::istringstream header(line); std::getline(header, line, ',');) columns.push_back(line);
  std::map<std::string, std::vector<std::map<std::string, std::string>>> rows;
  while (std::getline(lines, line)) {
    std::map<std::string, std::string> row;
    std::istringstream cells(line);
    // row[column] creates the cell even when the line has run out, so a short line gives empty
    // cells, not missing keys. Cells end at any comma, quoted or not.
    for (const std::string& column : columns) std::getline(cells, row[column], ',');
    rows[row["run"]].push_back(row);
  }
  return rows;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // Moves on by one character, so overlapping matches count too: "aa" is found twice in "aaa".
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(CliBalance, WritesAMinuteARowAndAChartOfThem) {
  TempDir dir;
  const Ran ran = Cli("balance --bot greedy --minutes 4 --out " + dir.File("out"));
  ASSERT_EQ(ran.status, 0) << ran.out;
  const std::string csv = Read(dir.File("out/progression.csv"));
  // The whole header is compared, so adding, renaming or moving a column fails here.
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "run,minute,money,earning_per_stick,profit_price,speed_price,hire_price,workers,level,pictures,sticks");
  const auto rows = Rows(csv);
  ASSERT_EQ(rows.size(), 1u);
  const auto& run = rows.at("default tunables");
  ASSERT_EQ(run.size(), 4u);
  for (std::size_t i = 0; i < run.size(); ++i) EXPECT_EQ(run[i].at("minute"), std::to_string(i + 1));
  // The bot hires and the profit upgrades raise the earning as the game goes.
  EXPECT_GT(std::stoi(run.back().at("workers")), 1);
  EXPECT_GT(std::stod(run.back().at("earning_per_stick")), 500.0);
  EXPECT_GT(std::stoll(run.back().at("sticks")), std::stoll(run.front().at("sticks")));

  const std::string svg = Read(dir.File("out/progression.svg"));
  // rfind from position 0 can match only at the very start, which makes this a test of the prefix.
  EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  EXPECT_NE(svg.find(">money</text>"), std::string::npos);
  EXPECT_EQ(Count(svg, "stroke-dasharray"), 0u) << "one run draws solid lines only";
}

// A store that makes profit cheap, and an A/B case that tunes the timed offers: each plays as a
// second, dashed run.
TEST(CliBalance, ComparesWithTheTunablesOfAStoreOrAnAbCase) {
  TempDir dir;
  // The temporary stream closes at the end of the statement, so the script is complete on disk
  // before the command reads it.
  std::ofstream(dir.File("cheap.script")) << "store set-string upgrade_time_profit_string 1\nstore save\n";
  const Ran made = Cli("script --store " + dir.File("cheap.db") + " " + dir.File("cheap.script"));
  ASSERT_EQ(made.status, 0) << made.out;
  Ran ran = Cli("balance --bot greedy --minutes 4 --out " + dir.File("store") + " --compare " + dir.File("cheap.db"));
  ASSERT_EQ(ran.status, 0) << ran.out;
  // The output is parsed whole with the error output mixed in, so a stray warning would fail here
  // too.
  EXPECT_EQ(nlohmann::json::parse(ran.out)["compared_tunables"], nlohmann::json({{"upgrade_time_profit_string", "1"}}));
  auto rows = Rows(Read(dir.File("store/progression.csv")));
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(rows.at("cheap.db").size(), 4u);
  EXPECT_GT(std::stod(rows.at("cheap.db").back().at("earning_per_stick")),
            std::stod(rows.at("default tunables").back().at("earning_per_stick")));
  EXPECT_GT(Count(Read(dir.File("store/progression.svg")), "stroke-dasharray=\"9 6\""), 0u);

  // The run is expected under case B, whose panel_size is 50 against 0 for A. Of B's values only
  // bonus_timed_frequency may appear among the compared tunables.
  std::ofstream(dir.File("ab.json")) << R"({"DefaultValues": {"ab_test_users": 100},
    "ABTests": {"A": {"panel_size": 0}, "B": {"panel_size": 50, "bonus_timed_frequency": 20, "upgrade_time_seconds": 7}}})";
  ran = Cli("balance --bot greedy --minutes 2 --out " + dir.File("ab") + " --compare " + dir.File("ab.json"));
  ASSERT_EQ(ran.status, 0) << ran.out;
  const auto summary = nlohmann::json::parse(ran.out);
  EXPECT_EQ(summary["compared_tunables"], nlohmann::json({{"bonus_timed_frequency", 20}}));
  EXPECT_EQ(Rows(Read(dir.File("ab/progression.csv"))).count("ab.json case B"), 1u);
}

TEST(CliBalance, AFileThatCannotServeStopsItBeforeAnyRun) {
  TempDir dir;
  // Three ways to fail: JSON cut off in the middle, valid JSON whose only case holds nothing but
  // panel_size, and a file that is never created.
  std::ofstream(dir.File("broken.json")) << "{\"ABTests\": ";
  std::ofstream(dir.File("empty.json")) << R"({"ABTests": {"A": {"panel_size": 3}}})";
  for (const std::string& file : {dir.File("broken.json"), dir.File("empty.json"), dir.File("missing.json")}) {
    const Ran ran = Cli("balance --bot greedy --minutes 240 --out " + dir.File("out") + " --compare " + file);
    EXPECT_EQ(ran.status, 2) << file;
    EXPECT_NE(ran.out.find("balance: "), std::string::npos) << ran.out;
    // The output folder's absence shows that the command stopped before writing anything.
    EXPECT_FALSE(std::filesystem::exists(dir.File("out"))) << file;
  }
}

}  // namespace
}  // namespace kindling::testing
