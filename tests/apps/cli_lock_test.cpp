#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "../platform/temp_dir.hpp"

namespace kindling {
namespace {

struct Finished {
  int status = -1;
  std::string out, err;
};

std::string Contents(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Finished Cli(const testing::TempDir& dir, const std::string& arguments) {
  const std::string out = dir.File("out.txt"), err = dir.File("err.txt");
  const int status = std::system((std::string(KINDLING_CLI_PATH) + " " + arguments + " </dev/null >" + out + " 2>" + err).c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Contents(out), Contents(err)};
}

// `script` on the store, fed through a pipe that stays open: the game runs, holding its store,
// until the pipe closes.
class RunningGame {
 public:
  explicit RunningGame(const std::string& store) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    _pid = fork();
    if (_pid == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      close(in[1]);
      close(out[0]);
      execl(KINDLING_CLI_PATH, KINDLING_CLI_PATH, "script", "--store", store.c_str(), "-", nullptr);
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    _in = in[1];
    _out = out[0];
  }
  ~RunningGame() {
    if (_pid > 0 && Wait() < 0) kill(_pid, SIGKILL);
  }
  // One line of the protocol and its answer.
  std::string Ask(const std::string& line) {
    const std::string sent = line + "\n";
    if (write(_in, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size())) return {};
    std::string answer;
    for (char c; read(_out, &c, 1) == 1 && c != '\n';) answer += c;
    return answer;
  }
  // Closes its input and waits for it to end; its exit status.
  int Wait() {
    if (_in >= 0) close(_in);
    _in = -1;
    int status = 0;
    if (waitpid(_pid, &status, 0) != _pid) return -1;
    close(_out);
    _pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t _pid = -1;
  int _in = -1, _out = -1;
};

// While one game runs on a store, every other writer of that store is turned away with exit 1
// and the store is left as the running game has it; readers run beside it. Once it ends, the
// store is free again.
TEST(CliLock, OneWriterPerStoreReadersBesideIt) {
  testing::TempDir dir;
  const std::string store = dir.File("game.sqlite");
  ASSERT_EQ(Cli(dir, "play --minutes 1 --seed 4 --store " + store).status, 0);
  const Finished exported = Cli(dir, "save export --store " + store);
  ASSERT_EQ(exported.status, 0) << exported.err;
  const std::string code = exported.out.substr(0, exported.out.find('\n'));
  const std::string backups = Cli(dir, "save backups --store " + store).out;

  RunningGame game(store);
  ASSERT_EQ(game.Ask("state AdsManager").rfind(R"({"AdsManager":{)", 0), 0u) << "the game did not start";
  const std::string busy = "the game is already running on " + store;
  for (const std::string& writer : {"play --minutes 1 --store " + store, "script --store " + store + " -",
                                   "save import --store " + store + " " + code, "save restore 1 --store " + store}) {
    SCOPED_TRACE(writer);
    const Finished refused = Cli(dir, writer);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(busy), std::string::npos) << refused.err;
  }
  EXPECT_EQ(Cli(dir, "save backups --store " + store).out, backups) << "the refused import made no backup";
  const Finished reader = Cli(dir, "save export --store " + store);
  EXPECT_EQ(reader.status, 0) << reader.err;
  EXPECT_EQ(reader.out.substr(0, reader.out.find('\n')), code);

  EXPECT_EQ(game.Wait(), 0);
  const Finished after = Cli(dir, "save import --store " + store + " " + code);
  EXPECT_EQ(after.status, 0) << after.err;
}

}  // namespace
}  // namespace kindling
