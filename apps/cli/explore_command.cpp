/*
 * Plays the game at random from a seed, in child processes, and checks each step's answer until
 * enough game time has passed or a check breaks. RunExploreCommand picks the store and hands it to
 * Explorer, whose Run repeats Act; an action goes through Step and Send to the child, which
 * refreshes _last and _buttons, and Checked then judges them. Restart ends a child, compares the
 * store file with what the game last showed and starts the next child on it. The random choices
 * come from one generator, so adding or reordering draws changes what a seed plays. The store's
 * lock is held here only while no child uses the store.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands.hpp"
#include "core/ledger.hpp"
#include "core/money.hpp"
#include "explore_checks.hpp"
#include "explore_child.hpp"
#include "option_words.hpp"
#include "platform/store/sqlite_store.hpp"
#include "platform/store/store_lock.hpp"
#include "platform/time/date_time.hpp"
#include "platform/time/round_trip_text.hpp"

namespace kindling::cli {
namespace {

using nlohmann::json;

// Fixed rather than the present, so that a seed meets the same dates on each run. Run dereferences
// the parsed result at once, so this must stay in a form ParseRoundTrip accepts.
constexpr const char* kFirstStart = "2026-06-01T09:00:00.0000000+00:00";
// Without a button or anything going on for this long, the player is stuck.
constexpr double kWayOnSeconds = 10;
// Waiting on something that keeps going (a long fire, an advertisement) ends here.
constexpr double kLongestWait = 120;
// Steps after a restore or import button within which its new progress shows.
constexpr int kReplaceSteps = 30;

// The seed and minutes must be given on the command line; the zeros here are never played.
struct ExploreOptions {
  std::uint64_t seed = 0;
  double minutes = 0;
  std::string store;  // empty: a new store of its own, removed after a run that broke nothing
  bool verbose = false;  // each step on standard error as it goes
};

ExploreOptions ParseExploreOptions(std::span<char*> args) {
  const std::vector<std::string> words(args.begin(), args.end());
  ExploreOptions options;
  bool haveSeed = false;
  bool haveMinutes = false;
  for (OptionWords option(words); option.Next();) {
    if (option.Is("--seed")) {
      const std::string& text = option.Value();
      std::size_t used = 0;
      try {
        options.seed = std::stoull(text, &used);
      } catch (const std::exception&) {
        // stoull throws for text without a number and for one too large; zero sends both to the
        // same message below.
        used = 0;
      }
      // stoull alone is too lenient: it reads "12x" as 12 with used at 2 of 3 characters, and
      // wraps "-1" to the largest value. Testing used for 0 first also keeps text[0] away from an
      // empty string.
      if (used == 0 || used != text.size() || text[0] == '-') throw std::runtime_error("--seed needs a whole number, not " + text);
      haveSeed = true;
    } else if (option.Is("--minutes")) {
      options.minutes = option.Minutes(0.01, 1e6, "a number from 0.01 to 1e6");
      haveMinutes = true;
    } else if (option.Is("--verbose")) {
      options.verbose = true;
    } else if (option.Is("--store")) {
      options.store = option.Value();
    } else {
      throw std::runtime_error("explore: unknown option " + option.Option());
    }
  }
  if (!haveSeed || !haveMinutes) throw std::runtime_error("explore needs --seed N --minutes M");
  return options;
}

// The children run the same binary as this command, whatever the working directory or PATH says.
std::string SelfPath() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw std::runtime_error("explore: cannot find kindling-cli itself");
  return self.string();
}

// The state's time.game or time.real; 0 before the game has answered.
double TimeOf(const json& state, const char* clock) {
  // Indexing a const json with a missing key is undefined, so the key is tested first; _last is an
  // empty object between games.
  if (!state.is_object() || !state.contains("time")) return 0.0;
  return state["time"].value(clock, 0.0);
}

// Numbers are rounded to one decimal before they are sent, so the recorded line is exactly what
// the game received.
std::string Fixed(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// Runs `cli ARGS...` to its end; its exit status (-1 when it did not exit) and standard output.
int RunOnce(const std::string& cli, const std::vector<std::string>& args, std::string& out) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  // Built before the fork, so that the child has nothing to allocate before execv. The pointers
  // borrow from cli and args, which outlive the call.
  std::vector<const char*> argv{cli.c_str()};
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDERR_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    execv(argv[0], const_cast<char* const*>(argv.data()));
    // _exit skips the parent's exit handlers and its copied output buffers, which would otherwise
    // be flushed twice. SaveCommand counts 127 as a command that did not end cleanly.
    _exit(127);
  }
  // The parent's own copy of the write end must go before the reading starts, or read would never
  // meet the end of the output.
  close(pipeEnds[1]);
  char buffer[4096];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(got));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One game process's part of the run, as a script that replays it.
struct Segment {
  std::string start;  // the command line that started it
  // The steps as they were sent, each with a "# " line above it when it carried a note.
  std::vector<std::string> lines;
  std::string end;  // how it ended
};

// Plays the real game at random from a seed and checks it after every step; see the README.
class Explorer {
 public:
  // The lock is built from the member _store, not the moved parameter, so _store must stay
  // declared before _lock.
  Explorer(const ExploreOptions& options, std::string store, std::string errorsPath)
      : _options(options), _store(std::move(store)), _errorsPath(std::move(errorsPath)), _lock(_store),
        _random(options.seed), _cli(SelfPath()) {}

  // 0 when every check held, 1 when one broke (reported on standard output).
  int Run() {
    // A store that another process holds ends the run here, before anything is played; the
    // exception becomes exit status 2.
    if (_lock.Take() == StoreLock::Outcome::Busy) throw std::runtime_error(_lock.BusyMessage());
    StartGame(*ParseRoundTrip(kFirstStart));
    while (!_broken && GameSeconds() < _options.minutes * 60) Act();
    // The last game is quit like the others, so its final save is checked too, but no new game
    // follows.
    if (!_broken) Restart(Ending::Quit, false);
    if (_broken) {
      Report();
      return 1;
    }
    std::cout << json{{"seed", _options.seed}, {"steps", _step}, {"games", _segments.size()}, {"storeChanges", _storeChanges},
                      {"gameMinutes", GameSeconds() / 60}}.dump()
              << '\n';
    return 0;
  }

 private:
  // The endings differ in what the store must hold afterwards: Quit must have saved the money of
  // its moment, PauseKill must leave exactly the save the pause made, and Kill may lose whatever
  // came after the last save.
  enum class Ending { Quit, Kill, PauseKill };

  double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(_random); }
  // n must be at least 1, as n - 1 would wrap at 0; callers test _buttons and _codes for emptiness
  // first.
  std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(_random); }
  template <std::size_t N>
  const char* PickOf(const char* const (&words)[N]) { return words[Pick(N)]; }

  // Spans the whole run: the ended games' seconds plus the current one's. Restart adds a game's
  // time and clears _last together, so nothing is counted twice.
  double GameSeconds() const { return _finishedSeconds + TimeOf(_last, "game"); }
  // The game's wall clock moves with its frames, with clock jumps and with time spent paused.
  DateTime WallNow() const { return _gameStart.AddSeconds(TimeOf(_last, "real") + _wallExtra); }

  // A new process starts unpaused, focused and with its clocks at zero, so the copies of that
  // state kept here are reset with it.
  void StartGame(const DateTime& now) {
    _gameStart = now;
    _wallExtra = 0;
    _paused = false;
    _focused = true;
    // Drawn from the run's generator, so the child's own randomness follows from the run's seed as
    // well.
    const std::uint64_t seed = _random();
    _lock.Release();  // the game takes the store's lock for as long as it runs
    _game = std::make_unique<ExploreChild>(_cli, _store, seed, FormatRoundTrip(now), _errorsPath);
    _segments.push_back({"kindling-cli script --store " + _store + " --seed " + std::to_string(seed) + " --now " +
                             FormatRoundTrip(now) + " -",
                         {}, {}});
    _paidOnce.NewProcess();
    // With no lines of its own this still asks for buttons and state, so Act has something to
    // choose from. A failure shows only in _broken, which callers must test.
    Send({}, "the game's first answer");
  }

  // Sends a step (with `buttons` and `state` after it) and checks what came back.
  bool Step(const std::string& line, const std::string& note = {}) {
    ++_step;
    // Recorded before it is sent, so a step that hangs or ends the game is still the last line of
    // the report.
    _segments.back().lines.push_back(note.empty() ? line : "# " + note + "\n" + line);
    if (!Send({line}, line)) return false;
    if (_options.verbose) {
      const json& ledger = _last.contains("Ledger") ? _last["Ledger"] : json();
      std::cerr << _step << " " << _last.value("scene", "") << " t=" << Fixed(GameSeconds()) << " money="
                << (ledger.is_object() ? ledger.value("money", 0.0) : 0.0) << " buttons=" << _buttons.size() << ": " << line
                << (note.empty() ? "" : "  # " + note)
                << (_last.contains("OpenOffers") ? " offers=" + _last["OpenOffers"].dump() : "") << '\n';
    }
    // The state followed here changes only once the game has answered the line.
    if (line == "pause") _paused = true;
    if (line == "resume") _paused = false;
    if (line.starts_with("focus ")) _focused = line == "focus on";
    // The offset may be negative: "clock +-3600" leaves "-3600", which takes an hour off.
    if (line.starts_with("clock +")) _wallExtra += std::stod(line.substr(7));
    // Time advanced during a pause is added by hand, because WallNow otherwise counts only the
    // state's own real time.
    if (line.starts_with("advance ") && _paused) _wallExtra += std::stod(line.substr(8));
    // Only the bare word reads the clipboard; "clipboard CODE" fills it. Codes that are read are
    // kept for later pastes and imports.
    if (line == "clipboard") {
      for (const json& out : _answer) {
        if (out.is_object() && out.contains("clipboard") && !out["clipboard"].get<std::string>().empty()) {
          _codes.push_back(out["clipboard"].get<std::string>());
        }
      }
    }
    return Checked();
  }

  bool Send(std::vector<std::string> lines, const std::string& what) {
    // Run adds `state` after this, so the answer ends with the array of buttons and then the
    // state, and is taken apart from the back.
    lines.push_back("buttons");
    ExploreChild::Answer answer = _game->Run(lines);
    if (answer.hung) return Broke("the game did not answer within " + std::to_string(ExploreChild::kAnswerSeconds) + " s to: " + what);
    if (answer.ended) {
      // Kill is called for its wait: a process that has already ended keeps its own exit status,
      // which the message shows.
      const int status = _game->Kill();
      return Broke("the game ended by itself (" + Status(status) + ") at: " + what + ErrorsTail());
    }
    _last = answer.lines.back();
    answer.lines.pop_back();
    // Cleared first, so that an answer without an array of buttons cannot leave the previous
    // step's buttons to be tapped.
    _buttons = json::array();
    if (!answer.lines.empty() && answer.lines.back().is_array()) {
      _buttons = answer.lines.back();
      answer.lines.pop_back();
    }
    _answer = std::move(answer.lines);
    return true;
  }

  bool Checked() {
    if (const std::string problem = explore::LedgerProblem(_last); !problem.empty()) return Broke(problem);
    const json& ledger = _last.contains("Ledger") ? _last["Ledger"] : json();
    // A changed opening number means that the ledger was opened anew since the last check.
    const bool reopened = ledger.is_object() && ledger.value("opening", 0) != _ledgerOpening;
    // A restore or import the player chose replaces the progress, its offers and their ids
    // with it, once the game screen has loaded again.
    if (_replacedByPlayer) {
      // Repeated at each step until the new progress shows, so the old game's offers and payments
      // are not held against the new one.
      _offers.Forget();
      _paidOnce.Forget();
    }
    // The list is built in full before the loop looks at it, so both watches see this state even
    // when the first one finds a problem. The first problem in this order is the one reported.
    for (const std::string& problem :
         {_offers.Check(_last), _paidOnce.Check(_last), explore::IdleUpgradeProblem(_last, _buttons)}) {
      if (!problem.empty()) return Broke(problem);
    }
    if (reopened) {
      _ledgerOpening = ledger.value("opening", 0);
      // A new level loads the totals saved with its money; only the player's restore or import replaces them.
      if (ledger.value("opened", "") == "replaced" && !_replacedByPlayer) {
        return Broke("the ledger's saved totals did not add up with the saved money");
      }
      _replacedByPlayer = false;
    }
    // A choice that only asked (and was answered no) replaced nothing.
    if (_replacedByPlayer && _step - _replacedAtStep > kReplaceSteps) _replacedByPlayer = false;
    return true;
  }

  bool Broke(const std::string& what) {
    // The first problem is kept, since later ones may only follow from it. Returning false lets
    // callers write `return Broke(...)`.
    if (!_broken) _problem = what;
    _broken = true;
    return false;
  }

  // A way on: some button to press within 10 s, or something going on meanwhile.
  void CheckWayOn() {
    // A paused or unfocused game may rightly offer nothing, so it is not judged.
    if (_paused || !_focused || !_buttons.empty()) return;
    std::string signature = explore::WorkSignature(_last);
    double still = 0;
    for (double waited = 0; waited < kLongestWait; waited += 1) {
      if (!Step("advance 1")) return;
      if (!_buttons.empty()) return;
      const std::string now = explore::WorkSignature(_last);
      // Counts unchanged seconds in a row: nine still ones and then a change start again from 0,
      // and ten in a row break the run. A game that keeps changing is left alone after 120.
      still = now == signature ? still + 1 : 0;
      signature = now;
      if (still >= kWayOnSeconds) {
        Broke("no way on: no button to press and nothing going on for " + Fixed(kWayOnSeconds) + " s in " +
              _last.value("scene", "") + " (ModalPanels " + (_last.contains("ModalPanels") ? _last["ModalPanels"].dump() : "none") + ")");
        return;
      }
    }
  }

  void Act() {
    if (_paused) {
      // While paused: 55% resume, 25% up to four hours pass, 7% the clock jumps, 7% the process is
      // killed and 6% it quits.
      const double roll = Uniform(0, 1);
      if (roll < 0.55) {
        Step("resume");
      } else if (roll < 0.8) {
        Step("advance " + Fixed(Uniform(1, 4 * 3600)));
      } else if (roll < 0.87) {
        Step(std::string("clock +") + PickOf({"-3600", "-120", "600", "7200"}));
      } else if (roll < 0.94) {
        Restart(Ending::PauseKill, true);
      } else {
        Restart(Ending::Quit, true);
      }
      return;
    }
    if (!_focused && Uniform(0, 1) < 0.6) {
      Step("focus on");
      return;
    }
    const bool adShowing = _last.contains("HouseAds") && !_last["HouseAds"].value("showing", json()).is_null();
    struct Choice {
      double weight;
      int action;
    };
    // Weights are relative, not percentages. With buttons and no advertisement they add up to
    // 83.2, so a button is pressed about 54% of the time; with no buttons the total is 38.2 and
    // waiting leads with about 52%.
    const Choice choices[] = {
        {_buttons.empty() ? 0.0 : 45.0, 0},  // a button
        {6, 1},                              // the world
        {20, 2},                             // waiting
        {2, 3},                              // pause
        {2, 4},                              // focus off
        {0.5, 5},                            // low memory
        {2, 6},                              // the clock
        {adShowing ? 25.0 : 1.0, 7},         // the advertisement
        {1.5, 8},                            // the clipboard
        {1.2, 9},                            // quit
        {1.2, 10},                           // kill
        {0.8, 11},                           // pause and kill
    };
    double total = 0;
    for (const Choice& c : choices) total += c.weight;
    double roll = Uniform(0, total);
    // Stands if rounding in the subtractions below leaves no choice selected.
    int action = 2;
    for (const Choice& c : choices) {
      // For example, with buttons, a roll of 50 passes the first weight, leaves 5, and falls
      // within the world's 6.
      if (roll < c.weight) {
        action = c.action;
        break;
      }
      roll -= c.weight;
    }
    switch (action) {
      case 0: {
        const json& b = _buttons[Pick(_buttons.size())];
        // x and y are the button's left and top, so the tap goes to its middle.
        Tap(b["x"].get<double>() + b["width"].get<double>() / 2, b["y"].get<double>() + b["height"].get<double>() / 2);
        break;
      }
      case 1:
        Tap(Uniform(0, 1080), Uniform(0, 1920));
        break;
      case 2:
        if (Step("advance " + std::string(PickOf({"0.5", "1", "2", "5", "10", "30", "60", "120"})))) CheckWayOn();
        break;
      case 3: Step("pause"); break;
      case 4: Step("focus off"); break;
      case 5: Step("lowmemory"); break;
      case 6: Step(std::string("clock +") + PickOf({"-86400", "-3600", "-60", "60", "900", "3600", "10800", "90000"})); break;
      case 7:
        // "complete" stands twice to be picked half the time.
        if (Step(std::string("ad ") + PickOf({"complete", "complete", "skip", "fail"}))) CheckWayOn();
        break;
      case 8:
        // With no code read so far, the clipboard is either read or filled with text that is no
        // code.
        if (_codes.empty() || Uniform(0, 1) < 0.4) {
          Step(Uniform(0, 1) < 0.8 ? "clipboard" : "clipboard not-a-save-code");
        } else {
          Step("clipboard " + _codes[Pick(_codes.size())]);
        }
        break;
      case 9: Restart(Ending::Quit, true); break;
      case 10: Restart(Ending::Kill, true); break;
      default: Restart(Ending::PauseKill, true); break;
    }
  }

  // Between two games, as a player with the store's file might: a save code out, one in, a
  // backup back. What it leaves in the store is what the next game must find.
  bool SaveCommand(json& saved) {
    std::vector<std::string> args;
    const double roll = Uniform(0, 1);
    // 40% export, 30% import and 30% restore; while there is no code to import, its share goes to
    // export.
    if (roll < 0.4 || (roll < 0.7 && _codes.empty())) {
      args = {"save", "export", "--store", _store};
    } else if (roll < 0.7) {
      args = {"save", "import", "--store", _store, _codes[Pick(_codes.size())]};
    } else {
      args = {"save", "restore", std::to_string(1 + Pick(3)), "--store", _store};
    }
    std::string line = "kindling-cli";
    for (const std::string& a : args) line += " " + a;
    // Joined to the ended game's segment, so the report shows the command between the two games.
    // Restart must have set the end before this.
    _segments.back().end += ", then " + line;
    _lock.Release();
    std::string out;
    const int status = RunOnce(_cli, args, out);
    if (_lock.Take() == StoreLock::Outcome::Busy) return Broke("the store is still locked after " + line);
    // Statuses 0 to 2 are ordinary answers, so a refused import or a missing backup breaks
    // nothing. A signal (-1) or a failed exec (127) does.
    if (status < 0 || status > 2) return Broke(line + " did not end cleanly (status " + std::to_string(status) + ")");
    // The code is the first line of the output; an output of a lone newline holds none.
    if (args[1] == "export" && status == 0 && out.size() > 1) _codes.push_back(out.substr(0, out.find('\n')));
    if (args[1] != "export" && status == 0) {
      ++_storeChanges;
      // The caller's copy is replaced, because the next game must find what this command left, not
      // what the last game saved.
      saved = explore::SavedProgress(StoreFile());
      _replacedByPlayer = true;
      // Counts from the next step: a change after step 100 is marked 101, and the allowance lapses
      // at step 132, when the difference first exceeds 30.
      _replacedAtStep = _step + 1;
      _offers.Forget();
      _paidOnce.Forget();
    }
    return true;
  }

  // A tap at a point, named after the button it lands on (the topmost, drawn last), if any.
  void Tap(double x, double y) {
    std::string name;
    for (const json& b : _buttons) {
      const double left = b["x"].get<double>();
      const double top = b["y"].get<double>();
      if (x >= left && x <= left + b["width"].get<double>() && y >= top && y <= top + b["height"].get<double>()) {
        name = b.value("name", "");
      }
    }
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Matched as parts of the lower-cased name, before the tap is sent, because Step runs the
    // checks that read the flag. A word that matches a harmless button only relaxes those checks
    // for some steps.
    for (const char* word : {"import", "restore", "backup", "cloud", "code", "file", "yes", "confirm"}) {
      if (lower.find(word) == std::string::npos) continue;
      // The player's own choice may put another progress in place, its offers gone.
      _replacedByPlayer = true;
      _replacedAtStep = _step + 1;
    }
    if (Step("tap " + Fixed(x) + " " + Fixed(y), name)) CheckWayOn();
  }

  // Ends the game as told and, when `again`, starts it anew on the same store some time later,
  // checking that it finds the last save.
  void Restart(Ending ending, bool again) {
    // The pause has to come first, since its save is what the store is compared with after the
    // kill.
    if (ending == Ending::PauseKill && !_paused && !Step("pause")) return;
    // Copied, because _last is cleared below while the checks and the next start time still need
    // the ended game's final state.
    const json before = _last;
    const json& ledger = before.contains("Ledger") ? before["Ledger"] : json();
    int status = 0;
    if (ending == Ending::Quit) {
      status = _game->Quit();
      _segments.back().end = "quit";
    } else {
      status = _game->Kill();
      _segments.back().end = ending == Ending::Kill ? "kill -9" : "kill -9 (while paused)";
    }
    _game.reset();
    _finishedSeconds += TimeOf(before, "game");
    _last = json::object();
    // Only a quit must end in an exit; a killed process reports a signal.
    if (ending == Ending::Quit && !WIFEXITED(status)) {
      Broke("the game did not end cleanly on quit (" + Status(status) + ")" + ErrorsTail());
      return;
    }
    // Taking the lock also proves that the ended game let go of it, and keeps others out while the
    // file is read.
    if (_lock.Take() == StoreLock::Outcome::Busy) {
      Broke("the store is still locked after its game ended");
      return;
    }
    json saved = explore::SavedProgress(StoreFile());
    // What the game itself last reported its store to hold, against what the file holds now.
    const json shown = explore::SavedProgress(before.value("store", json::object()));
    std::string problem;
    // Right after a restore or import the shown money is the old game's until the new one loads.
    if (ending == Ending::Quit && ledger.is_object() && ledger.value("open", false) && !_replacedByPlayer) {
      json live = saved;
      // The live amount is turned into the store's text form first, so that like is compared with
      // like.
      live["TotalMoney"] = MoneyText(ledger["money"].get<double>());
      live["TotalDiamonds_"] = ledger["gems"];
      const json moneyOnly = {{"TotalMoney", live["TotalMoney"]}, {"TotalDiamonds_", live["TotalDiamonds_"]}};
      problem = explore::ProgressDifference(moneyOnly, saved);
      if (!problem.empty()) problem = "quitting did not save the money and gems of its moment: " + problem;
      // A quit may save more than the last state showed, so the rest of the progress is only
      // tested for loss, not for equality.
      if (problem.empty()) problem = explore::ProgressLost(shown, saved);
      // The search keeps a message that already has its prefix from getting a second one.
      if (!problem.empty() && problem.find("quitting") == std::string::npos) problem = "quitting saved less progress than the game had saved before: " + problem;
    }
    if (ending == Ending::PauseKill) {
      problem = explore::ProgressDifference(shown, saved);
      if (!problem.empty()) problem = "the store after a kill is not the save the pause made: " + problem;
    }
    if (!problem.empty()) {
      Broke(problem);
      return;
    }
    // What was offered or paid since the last save may be gone after a plain kill, so the watches
    // start over.
    if (ending == Ending::Kill) {
      _offers.Forget();
      _paidOnce.Forget();
    }
    if (!again) return;
    if (Uniform(0, 1) < 0.15 && !SaveCommand(saved)) return;

    // The game stays closed for anything from no time to 25 hours.
    const double away = std::stod(PickOf({"0", "5", "60", "900", "7200", "10800", "90000"}));
    // Worked out from the ended game's start and extra time before StartGame resets both.
    StartGame(WallNowOf(before).AddSeconds(away));
    // The comparison below runs only for a save with IsFirstTimeStart at 1; a missing key reads as
    // null and skips it.
    if (_broken || saved["IsFirstTimeStart"] != 1) return;
    // The pause makes the game save at once, before play can change what it loaded.
    if (!Step("wait-scene GamePlay 30") || !Step("pause")) return;
    // What the game loaded, saved straight back, is what it found.
    json loaded = explore::SavedProgress(_last["store"]);
    json expected = saved;
    for (const char* amount : {"TotalMoney", "TotalDiamonds_"}) {
      // Money moves only by ledger entries, which that check follows.
      expected.erase(amount);
      loaded.erase(amount);
    }
    problem = explore::ProgressDifference(expected, loaded);
    if (!problem.empty()) {
      Broke("the restarted game did not find the last save: " + problem);
      return;
    }
    const json& reopened = _last.contains("Ledger") ? _last["Ledger"] : json();
    // Only a save that carries the ledger's start money can be held to adding up with it.
    if (saved[Ledger::kStartMoneyKey].is_string() && reopened.is_object() && reopened.value("opened", "") != "saved") {
      Broke("the restarted game's ledger did not add up with its saved money (" + reopened.value("opened", "") + ")");
      return;
    }
    // Undoes the pause made for the comparison, so play goes on from a running game.
    Step("resume");
  }

  // Like WallNow but for a given state, because Restart has cleared _last by the time it needs
  // this.
  DateTime WallNowOf(const json& state) const {
    return _gameStart.AddSeconds(TimeOf(state, "real") + _wallExtra);
  }

  static std::string MoneyText(double full) { return Money(full).ToJson(); }

  // Reads the file directly, so call it only while this process holds the lock and no game is
  // writing.
  json StoreFile() const {
    SqliteStore file(_store);
    json out = json::object();
    for (const auto& [key, value] : file.Entries()) {
      if (const int* i = std::get_if<int>(&value)) out[key] = *i;
      else if (const float* f = std::get_if<float>(&value)) out[key] = *f;
      else out[key] = std::get<std::string>(value);
    }
    return out;
  }

  static std::string Status(int status) {
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    return "status " + std::to_string(status);
  }

  std::string ErrorsTail() const {
    std::ifstream in(_errorsPath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string tail;
    // At most the last five lines: with eight in the file it starts at index 3.
    for (std::size_t i = lines.size() > 5 ? lines.size() - 5 : 0; i < lines.size(); ++i) tail += "\n  stderr: " + lines[i];
    return tail;
  }

  // A store of its own starts new, so seed and minutes are enough to replay it. A given store has
  // been changed by the run, so the replay needs a copy from before.
  void Report() const {
    std::cout << "explore: seed " << _options.seed << ", step " << _step << " (game minute " << Fixed(GameSeconds() / 60)
              << "): " << _problem << '\n'
              << "replay: kindling-cli explore --seed " << _options.seed << " --minutes " << _options.minutes
              << (_options.store.empty() ? "" : " --store COPY_OF_THE_STORE_AS_IT_WAS") << '\n'
              << "steps, one game process each (the last line is the step that broke):\n";
    for (const Segment& s : _segments) {
      std::cout << "# " << s.start << '\n';
      for (const std::string& line : s.lines) std::cout << line << '\n';
      if (!s.end.empty()) std::cout << "# then " << s.end << '\n';
    }
  }

  ExploreOptions _options;
  std::string _store;
  std::string _errorsPath;
  StoreLock _lock;
  std::mt19937_64 _random;
  std::string _cli;
  // Empty between games, from the end of one process to the start of the next.
  std::unique_ptr<ExploreChild> _game;
  DateTime _gameStart;
  // Seconds the wall clock has moved beyond the current game's own real time; below zero after
  // jumps back.
  double _wallExtra = 0;
  double _finishedSeconds = 0;
  bool _paused = false;
  bool _focused = true;
  // The latest state the game printed; an empty object while no game has answered.
  json _last = json::object();
  json _buttons = json::array();
  std::vector<json> _answer;
  // Save codes seen so far, kept across games, so an old one can come back much later.
  std::vector<std::string> _codes;
  std::vector<Segment> _segments;
  explore::OfferWatch _offers;
  explore::PaidOnce _paidOnce;
  int _ledgerOpening = 0;
  bool _replacedByPlayer = false;
  int _replacedAtStep = 0;
  int _step = 0;
  int _storeChanges = 0;  // imports and restores between games that worked
  bool _broken = false;
  std::string _problem;
};

}  // namespace

int RunExploreCommand(std::span<char*> args) {
  try {
    const ExploreOptions options = ParseExploreOptions(args);
    // Stays empty for a store the user named, which is how the clean-up below knows to leave it
    // alone.
    std::filesystem::path folder;
    std::string store = options.store;
    if (store.empty()) {
      // mkdtemp writes the folder's real name over the X's, so it needs a string of its own to
      // change.
      std::string pattern = (std::filesystem::temp_directory_path() / "kindling-explore-XXXXXX").string();
      if (!mkdtemp(pattern.data())) throw std::runtime_error("explore: no folder for its store");
      folder = pattern;
      store = (folder / "store.sqlite").string();
    }
    const std::string errors = store + ".game-errors.txt";
    // The explorer is a temporary, gone at the end of this line with its child and its lock,
    // before the folder is removed.
    const int status = Explorer(options, store, errors).Run();
    if (status == 0 && !folder.empty()) std::filesystem::remove_all(folder);
    if (status != 0) std::cout << "store kept: " << store << '\n';
    return status;
  } catch (const std::exception& e) {
    std::cerr << "explore: " << e.what() << '\n';
    // Tells a run that could not be carried out from one that found a problem, which is 1.
    return 2;
  }
}

}  // namespace kindling::cli
