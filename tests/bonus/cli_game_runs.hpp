#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/time/date_time.hpp"
#include "platform/time/round_trip_text.hpp"

namespace kindling::testing {

// Runs of the headless game on one saved store, each a fresh start of the app at a wall-clock
// time counted in seconds from a fixed moment, with the states the script printed.
class CliGameRuns : public ::testing::Test {
 public:
  struct Run {
    int status = -1;
    std::string out;
    std::vector<nlohmann::json> states;
    // The last printed state's field of a class, e.g. Field("BoosterManager", "currentBoosterSpeed").
    nlohmann::json Field(const std::string& className, const std::string& field) const {
      for (auto it = states.rbegin(); it != states.rend(); ++it) {
        if (it->contains(className) && (*it)[className].is_object() && (*it)[className].contains(field)) {
          return (*it)[className][field];
        }
      }
      ADD_FAILURE() << "no " << className << "." << field << " in\n" << out;
      return nullptr;
    }
    // Real seconds since the start of the run when the last full state was printed: the headless
    // wall clock moves with the frames.
    double RealSeconds() const {
      for (auto it = states.rbegin(); it != states.rend(); ++it) {
        if (it->contains("time")) return (*it)["time"]["real"].get<double>();
      }
      ADD_FAILURE() << "no full state in\n" << out;
      return 0.0;
    }
  };

 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    _dir = std::filesystem::temp_directory_path() /
           ("kindling-economy-" + std::to_string(::getpid()) + "-" + test->name());
    std::filesystem::remove_all(_dir);
    std::filesystem::create_directories(_dir);
  }
  void TearDown() override { std::filesystem::remove_all(_dir); }

  // The wall clock `seconds` after 2024-05-01T12:00:00+02:00.
  static std::string At(double seconds) {
    const DateTime start = *ParseRoundTrip("2024-05-01T12:00:00.0000000+02:00");
    return FormatRoundTrip(start.AddSeconds(seconds));
  }

  std::filesystem::path StorePath() const { return _dir / "store.db"; }

  // The next run starts from no saved store at all.
  void ForgetStore() { std::filesystem::remove(_dir / "store.db"); }

  Run Play(double startSeconds, const std::string& script) { return PlayAt(At(startSeconds), script); }

  // A start with the wall clock at `now` (round-trip text) and more of the driver's options.
  Run PlayAt(const std::string& now, const std::string& script, const std::string& options = "") {
    const auto file = _dir / "run.script";
    // Consent was answered on an earlier start; written before the first frame reads it.
    std::ofstream(file) << "store set-int gdpr_accepted 1\n" << script;
    const std::string command = std::string(KINDLING_CLI_PATH) + " script --store " + (_dir / "store.db").string() +
                                " --now " + now + " " + options + " " + file.string() + " 2>&1";
    Run run;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::array<char, 1 << 16> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) run.out += buffer.data();
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
      const auto parsed = nlohmann::json::parse(line, nullptr, false);
      if (parsed.is_object()) run.states.push_back(parsed);
    }
    EXPECT_EQ(run.status, 0) << run.out;
    return run;
  }

 private:
  std::filesystem::path _dir;
};

}  // namespace kindling::testing
