#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "commands.hpp"
#include "scenes/levels/level_builder.hpp"
#include "scenes/levels/level_layout_check.hpp"
#include "scenes/levels/level_preview.hpp"
#include "scenes/levels/level_source.hpp"
#include "scenes/levels/level_template_json.hpp"
#include "platform/text/text_file.hpp"

namespace kindling::cli {

namespace {

constexpr const char* kUsage =
    "usage: kindling-cli level build SOURCE... --out DIR\n"
    "       kindling-cli level check FILE...\n"
    "       kindling-cli level preview FILE --png OUT [--size PIXELS]\n"
    "       kindling-cli level sheet FILE... --png OUT [--size PIXELS] [--columns N]\n";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "level: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

// Splits the words into file arguments and "--name value" options.
struct Arguments {
  // `options` is keyed by the name with its dashes, as in "--out". A non-empty `problem` means the
  // split stopped early and the other two are incomplete.
  std::vector<std::string> files;
  std::map<std::string, std::string> options;
  std::string problem;
};

// With `--size` known, the words `a.json --size 300` give one file, "a.json", and the option
// "--size" with "300". The word after an option is taken as its value even if it starts with
// dashes, and a repeated option keeps its last value.
Arguments Split(std::span<char*> args, std::initializer_list<const char*> known) {
  Arguments out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string word = args[i];
    if (!word.starts_with("--")) {
      out.files.push_back(word);
      continue;
    }
    bool isKnown = false;
    for (const char* k : known) isKnown = isKnown || word == k;
    if (!isKnown) {
      out.problem = "unknown option " + word;
      return out;
    }
    if (i + 1 >= args.size()) {
      out.problem = word + " needs a value";
      return out;
    }
    out.options[word] = args[++i];
  }
  return out;
}

// A missing option is no error: it yields `fallback`, which is not held to the range. On a bad
// value `out` stays untouched and `problem` holds the message.
bool ReadCount(const Arguments& a, const char* name, int fallback, int lo, int hi, int& out, std::string& problem) {
  auto it = a.options.find(name);
  if (it == a.options.end()) {
    out = fallback;
    return true;
  }
  char* end = nullptr;
  long v = std::strtol(it->second.c_str(), &end, 10);
  // Empty text needs its own test, because strtol would give 0 with `end` at the terminator, as if
  // it had read a number. "12x" fails on the leftover "x", and a number too big for a long comes
  // back as the largest long, which the range refuses. The range also makes the cast to int below
  // lossless.
  if (it->second.empty() || *end != '\0' || v < lo || v > hi) {
    problem = std::string(name) + " expects a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    return false;
  }
  out = static_cast<int>(v);
  return true;
}

void PrintError(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

int Build(const Arguments& a) {
  auto out = a.options.find("--out");
  if (out == a.options.end()) return Usage("build needs --out DIR");
  if (a.files.empty()) return Usage("build needs at least one SOURCE");
  // Build everything before writing anything, so a broken source leaves the set as it was.
  std::vector<LevelTemplate> built;
  std::map<int, std::string> numbers;
  bool failed = false;
  for (const std::string& file : a.files) {
    LevelSourceRead read = ReadLevelSourceFile(file);
    if (!read.source) {
      PrintError(read.error);
      failed = true;
      continue;
    }
    // The number names the output file, so two sources with the same one would overwrite each
    // other. emplace keeps the first file, which lets the message name it. The number stays taken
    // even if that first source then fails to build.
    auto [it, fresh] = numbers.emplace(read.source->number, file);
    if (!fresh) {
      PrintError(file + ":-: number " + std::to_string(read.source->number) + " is also used by " + it->second);
      failed = true;
      continue;
    }
    LevelBuild build = BuildLevel(*read.source);
    if (!build.level) {
      PrintError(build.error);
      failed = true;
      continue;
    }
    built.push_back(std::move(*build.level));
  }
  // The loop goes on after a bad source, so one run reports the errors of all of them before
  // giving up here.
  if (failed) return 1;
  for (const LevelTemplate& level : built) {
    std::string path = out->second + "/level_" + std::to_string(level.number) + ".json";
    std::string error;
    // A failed write ends the command at once; level files written before it stay on disk.
    if (!WriteTextFile(path, WriteLevelTemplate(level), error)) {
      PrintError(path + ": (file): " + error);
      return 1;
    }
    std::printf("wrote %s (%s, %zu pieces)\n", path.c_str(), level.name.c_str(), level.slots.size());
  }
  return 0;
}

// Goes through every file even after a failure, so one run shows all problems. A file gets its
// "ok" line only if it was read and its layout check found nothing.
int Check(const Arguments& a) {
  if (a.files.empty()) return Usage("check needs at least one FILE");
  bool failed = false;
  for (const std::string& file : a.files) {
    LevelTemplateRead read = ReadLevelTemplateFile(file);
    if (!read.level) {
      PrintError(read.error);
      failed = true;
      continue;
    }
    std::vector<std::string> problems = CheckLevelLayout(*read.level);
    for (const std::string& p : problems) PrintError(file + ": " + p);
    if (!problems.empty()) {
      failed = true;
      continue;
    }
    std::printf("%s: ok (%s, %zu pieces)\n", file.c_str(), read.level->name.c_str(), read.level->slots.size());
  }
  return failed ? 1 : 0;
}

// Serves both `preview` (one file) and `sheet` (one or more). Unlike Check, it stops at the first
// file that cannot be read, and then writes no picture.
int Preview(const Arguments& a, bool sheet) {
  auto png = a.options.find("--png");
  if (png == a.options.end()) return Usage(std::string(sheet ? "sheet" : "preview") + " needs --png OUT");
  if (a.files.empty() || (!sheet && a.files.size() != 1))
    return Usage(sheet ? "sheet needs at least one FILE" : "preview takes exactly one FILE");
  std::string problem;
  int size = 0, columns = 0;
  if (!ReadCount(a, "--size", sheet ? 300 : 800, 64, 4096, size, problem)) return Usage(problem);
  // For `preview` this yields the fallback, as Split does not accept `--columns` there.
  if (!ReadCount(a, "--columns", 6, 1, 50, columns, problem)) return Usage(problem);
  std::vector<LevelTemplate> levels;
  for (const std::string& file : a.files) {
    LevelTemplateRead read = ReadLevelTemplateFile(file);
    if (!read.level) {
      PrintError(read.error);
      return 1;
    }
    levels.push_back(std::move(*read.level));
  }
  // levels[0] exists: a preview has exactly one file by the check above, and a file that cannot be
  // read has already returned.
  RasterImage image = sheet ? RenderLevelContactSheet(levels, size, columns) : RenderLevelPreview(levels[0], size);
  std::string error;
  if (!WritePng(png->second, image, error)) {
    PrintError(png->second + ": " + error);
    return 1;
  }
  std::printf("wrote %s (%dx%d)\n", png->second.c_str(), image.Width(), image.Height());
  return 0;
}

}  // namespace

int RunLevelCommand(std::span<char*> args) {
  if (args.empty()) return Usage("missing sub-command");
  std::string verb = args[0];
  std::span<char*> rest = args.subspan(1);
  Arguments a;
  if (verb == "build") a = Split(rest, {"--out"});
  else if (verb == "check") a = Split(rest, {});
  else if (verb == "preview") a = Split(rest, {"--png", "--size"});
  else if (verb == "sheet") a = Split(rest, {"--png", "--size", "--columns"});
  else return Usage("unknown sub-command '" + verb + "'");
  // Must come before the verbs run, since after a problem the files and options may be incomplete.
  if (!a.problem.empty()) return Usage(a.problem);
  if (verb == "build") return Build(a);
  if (verb == "check") return Check(a);
  // Only `preview` and `sheet` get this far; unknown verbs returned above.
  return Preview(a, verb == "sheet");
}

}  // namespace kindling::cli
