#include "explore_child.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace kindling::cli {

ExploreChild::ExploreChild(const std::string& cli, const std::string& store, std::uint64_t seed,
                           const std::string& now, const std::string& errorsPath) {
  int in[2];
  int out[2];
  if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("explore: no pipe for the game");
  const std::string seedText = std::to_string(seed);
  const char* argv[] = {cli.c_str(), "script", "--store", store.c_str(), "--seed", seedText.c_str(),
                        "--now", now.c_str(), "-", nullptr};
  _pid = fork();
  if (_pid < 0) throw std::runtime_error("explore: the game could not be started");
  if (_pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    const int errors = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (errors >= 0) dup2(errors, STDERR_FILENO);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    execv(argv[0], const_cast<char* const*>(argv));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  _in = in[1];
  _out = out[0];
  // A game that ended must not end the explorer with SIGPIPE on the next write.
  signal(SIGPIPE, SIG_IGN);
}

ExploreChild::~ExploreChild() {
  if (Running()) Kill();
  if (_in >= 0) close(_in);
  if (_out >= 0) close(_out);
}

bool ExploreChild::ReadLine(std::string& line) {
  for (;;) {
    if (const std::size_t end = _pending.find('\n'); end != std::string::npos) {
      line = _pending.substr(0, end);
      _pending.erase(0, end + 1);
      return true;
    }
    pollfd ready{_out, POLLIN, 0};
    if (poll(&ready, 1, kAnswerSeconds * 1000) <= 0) throw std::runtime_error("hung");
    char buffer[1 << 16];
    const ssize_t got = read(_out, buffer, sizeof buffer);
    if (got <= 0) return false;
    _pending.append(buffer, static_cast<std::size_t>(got));
  }
}

ExploreChild::Answer ExploreChild::Run(const std::vector<std::string>& lines) {
  Answer answer;
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  text += "state\n";
  if (write(_in, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    answer.ended = true;
    return answer;
  }
  try {
    for (std::string line; ReadLine(line);) {
      nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
      if (parsed.is_discarded()) parsed = line;
      const bool state = parsed.is_object() && parsed.contains("time") && parsed.contains("store");
      answer.lines.push_back(std::move(parsed));
      if (state) return answer;
    }
  } catch (const std::runtime_error&) {
    answer.hung = true;
    return answer;
  }
  answer.ended = true;
  return answer;
}

int ExploreChild::Wait() {
  int status = 0;
  while (waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
  }
  _pid = -1;
  return status;
}

int ExploreChild::Quit() {
  const std::string quit = "quit\n";
  (void)!write(_in, quit.data(), quit.size());
  close(_in);
  _in = -1;
  // Whatever it still prints is of no interest; it ends once it has saved.
  char buffer[1 << 16];
  pollfd ready{_out, POLLIN, 0};
  for (;;) {
    const int ready_ = poll(&ready, 1, kAnswerSeconds * 1000);
    if (ready_ == 0) kill(_pid, SIGKILL);  // hung on its way out: the status says so
    if (ready_ <= 0 || read(_out, buffer, sizeof buffer) <= 0) break;
  }
  return Wait();
}

int ExploreChild::Kill() {
  kill(_pid, SIGKILL);
  return Wait();
}

}  // namespace kindling::cli
