#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace kindling {

// `kindling-cli serve` in a child process, stopped as a terminal stops it.
class ServeProcess {
 public:
  // `more`: further serve options, as words.
  explicit ServeProcess(const std::string& dir, const std::string& site = "", std::vector<std::string> more = {}) {
    std::vector<std::string> words = {KINDLING_CLI_PATH, "serve", "--port", "0", "--data", dir};
    if (!site.empty()) words.insert(words.end(), {"--site", site});
    words.insert(words.end(), more.begin(), more.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    _pid = ::fork();
    if (_pid == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::execv(KINDLING_CLI_PATH, argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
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
    _pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ~ServeProcess() {
    if (_pid > 0) Stop();
  }
  // The address served, from the first line.
  std::string Url() const {
    const std::size_t at = firstLine.find("http://");
    return at == std::string::npos ? std::string() : firstLine.substr(at, firstLine.find(' ', at) - at);
  }
  std::string firstLine;

 private:
  pid_t _pid = -1;
  FILE* _out = nullptr;
};

}  // namespace kindling
