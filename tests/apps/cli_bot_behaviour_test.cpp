#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

std::vector<nlohmann::json> JsonLines(std::istream& in) {
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
  }
  return lines;
}

std::vector<nlohmann::json> Play(const std::string& arguments) {
  const std::string command = std::string(KINDLING_CLI_PATH) + " play " + arguments;
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  EXPECT_EQ(::pclose(pipe), 0);
  std::istringstream in(out);
  return JsonLines(in);
}

// Work on the engine's speed must not change the game: the greedy bot's seeded half hour lays
// the same sticks, finishes the same levels, buys the same upgrades and ends each minute with the
// same money (to 1e-9 relative; the amounts' own arithmetic may change) as the recorded run.
// A change that is meant to alter the game records the run anew:
//   kindling-cli play --minutes 30 --bot greedy --seed 5 |
//     sed -E 's/,"game_seconds_per_wall_second":[^,]*//; s/,"wall_seconds":[^,}]*//' > tests/data/greedy_bot_seed5.jsonl
TEST(CliBotBehaviour, TheSeededGreedyRunMatchesItsRecord) {
  std::ifstream file(std::string(KINDLING_FIXTURES) + "/greedy_bot_seed5.jsonl");
  ASSERT_TRUE(file) << "no record of the run";
  const std::vector<nlohmann::json> expected = JsonLines(file);
  const std::vector<nlohmann::json> played = Play("--minutes 30 --bot greedy --seed 5");
  ASSERT_EQ(played.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + expected[i].dump());
    for (const auto& [key, want] : expected[i].items()) {
      ASSERT_TRUE(played[i].contains(key)) << key;
      const nlohmann::json& got = played[i][key];
      if (want.is_number_float()) {
        const double a = want.get<double>();
        const double b = got.get<double>();
        EXPECT_LE(std::abs(a - b), 1e-9 * std::max(std::abs(a), std::abs(b))) << key << ": " << b;
      } else {
        EXPECT_EQ(got, want) << key;
      }
    }
  }
}

}  // namespace
