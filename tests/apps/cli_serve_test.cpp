/*
 * Starts a real `serve` process on test data, points a headless script run at it and checks that
 * the run takes its cohort and settings from there. ServeProcess owns the child and the reading
 * end of its output, and its first line gives the address that the script run needs. The server
 * must therefore be up before the script starts and is stopped after the script's output has been
 * checked.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "../platform/temp_dir.hpp"

namespace kindling {
namespace {

// `kindling-cli serve` in a child process, stopped as a terminal stops it.
class ServeProcess {
 public:
  // Port 0 lets the system choose a free port, so the address has to be read from the server's
  // first line. Waiting for that line also holds the test back until the server has spoken.
  explicit ServeProcess(const std::string& dir) {
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    _pid = ::fork();
    if (_pid == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::execl(KINDLING_CLI_PATH, KINDLING_CLI_PATH, "serve", "--port", "0", "--data", dir.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    // The parent has closed its writing end by now, so a child that dies early gives end of file
    // here, and firstLine stays empty instead of the read blocking for good.
    _out = ::fdopen(out[0], "r");
    char line[512] = {};
    if (std::fgets(line, sizeof line, _out)) firstLine = line;
  }
  // The exit status after SIGTERM.
  int Stop() {
    ::kill(_pid, SIGTERM);
    int status = 0;
    ::waitpid(_pid, &status, 0);
    std::fclose(_out);
    // Tells the destructor that the child is already reaped and the stream closed.
    _pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // A failed ASSERT leaves the test before its own Stop call; this still ends the server.
  ~ServeProcess() {
    if (_pid > 0) Stop();
  }
  std::string firstLine;

 private:
  pid_t _pid = -1;
  FILE* _out = nullptr;
};

std::string RunScript(const std::string& arguments, const std::string& script) {
  // printf turns each backslash-n into a line break. The script is its format string inside single
  // quotes, so it must hold no percent sign and no single quote.
  const std::string command = "printf '" + script + "' | " + KINDLING_CLI_PATH + " script " + arguments + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

TEST(CliServe, AHeadlessRunTakesItsCohortFromTheServerItIsPointedAt) {
  testing::TempDir data;
  testing::TempDir store;
  // A is the only test in the file, so the drawn case can be checked by name, and its
  // interstitial_frequency of 45 can be looked for in the preferences.
  std::ofstream(data.File("ab.json")) << R"({"DefaultValues": {"ab_test_users": 100}, "ABTests": {"A": {"panel_size": 1, "interstitial_frequency": 45}}})";
  ServeProcess serve(data.Path().string());
  const std::size_t at = serve.firstLine.find("http://");
  ASSERT_NE(at, std::string::npos) << serve.firstLine;
  const std::string url = serve.firstLine.substr(at, serve.firstLine.find(' ', at) - at);

  const std::string out = RunScript("--store " + store.File("s.sqlite") + " --services " + url,
                                    // Consent was answered on an earlier start.
                                    "store set-int gdpr_declined 1\\nwait-scene GamePlay 30\\nstate ABTesting\\nstate Preferences\\n");
  const std::size_t line = out.find("{\"ABTesting\"");
  ASSERT_NE(line, std::string::npos) << out;
  // Other state lines follow, so just the text up to the line break is parsed.
  const nlohmann::json ab = nlohmann::json::parse(out.substr(line, out.find('\n', line) - line))["ABTesting"];
  EXPECT_EQ(ab["drawnCase"], "A");
  EXPECT_NE(out.find("\"interstitial_frequency\":45"), std::string::npos) << out;
  EXPECT_EQ(serve.Stop(), 0);
}

}  // namespace
}  // namespace kindling
