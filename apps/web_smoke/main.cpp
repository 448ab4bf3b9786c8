#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/money.hpp"
#include "platform/app/app.hpp"
#include "platform/app/automation.hpp"
#include "platform/log/log.hpp"
#include "platform/random/random.hpp"
#include "platform/store/open_settings_store.hpp"
#include "platform/store/web_local_storage_store.hpp"
#include "platform/time/round_trip_text.hpp"
#include "platform/time/system_wall_clock.hpp"
#include "scenes/levels/level_template_json.hpp"

// clang-format off
EM_JS(void, InstallStandInLocalStorage, (), {
  var items = new Map();
  globalThis.localStorage = {
    getItem: function(k) { return items.has(k) ? items.get(k) : null; },
    setItem: function(k, v) {
      // Throws before the map is touched, so a refused save leaves the previous snapshot in place.
      if (globalThis.smokeStorageFull) throw new Error('QuotaExceededError');
      items.set(k, String(v));
    },
    removeItem: function(k) { items.delete(k); }
  };
});
EM_JS(void, SetStorageFull, (int full), { globalThis.smokeStorageFull = full !== 0; });
// One key saved below contains code that would set globalThis.injected; it stays undefined as long
// as keys are handled as plain data.
EM_JS(int, ScriptWasInjected, (), { return globalThis.injected !== undefined ? 1 : 0; });
// The JSON breaks off after "values":, so it cannot parse.
EM_JS(void, WriteBrokenSnapshot, (), { localStorage.setItem('kindling-smoke', '{"format":1,"values":'); });
EM_JS(int, BrokenSnapshotKeptAside, (), {
  return localStorage.getItem('kindling-smoke.corrupt') === '{"format":1,"values":' ? 1 : 0;
});
// clang-format on

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  if (!ok) ++failures;
}

// Compares bytes, since == calls NaN unequal to itself and -0.0 equal to 0.0.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Node has no local storage: first the store must fall back to memory, then it runs against a
// small stand-in so the real JavaScript path is exercised too.
void CheckLocalStorageStore() {
  using kindling::WebLocalStorageStore;
  {
    WebLocalStorageStore store("kindling-smoke");
    store.SetInt("kept in memory", 1);
    Check(!store.IsPersistent() && store.GetInt("kept in memory") == 1, "no local storage: memory only");
    // Save is evaluated first, so a line it logs is there when the log is searched.
    Check(!store.Save() && kindling::Log::Contains("no local storage"), "no local storage: save fails and says so");
  }
  InstallStandInLocalStorage();
  // JSON has no number for NaN, so it shows whether the store's encoding can carry one.
  const float nan = std::nanf("7");
  {
    // Opened through the factory here and as WebLocalStorageStore below: the values come back only
    // if the factory chose the same storage and name.
    std::unique_ptr<kindling::SettingsStore> store = kindling::OpenSettingsStore("kindling-smoke");
    store->SetInt("int", -123456);
    store->SetFloat("float", 0.1f);
    store->SetFloat("negative zero", -0.0f);
    store->SetFloat("nan", nan);
    // The quotes and bracket would end a JavaScript string literal and run the rest if the text
    // were pasted into source.
    store->SetString("text", "it's \"quoted\"'); alert(1); //");
    store->SetString("\"); globalThis.injected = 1; (\"", "ünïcödé ✓");
    Check(store->Save(), "save to local storage");
  }
  {
    WebLocalStorageStore store("kindling-smoke");
    Check(store.IsPersistent(), "reopen from local storage");
    Check(store.GetInt("int") == -123456 && SameBits(store.GetFloat("float"), 0.1f) &&
              SameBits(store.GetFloat("negative zero"), -0.0f) && SameBits(store.GetFloat("nan"), nan) &&
              store.GetString("text") == "it's \"quoted\"'); alert(1); //" &&
              store.GetString("\"); globalThis.injected = 1; (\"") == "ünïcödé ✓",
          "every value reads back exactly");
    Check(!ScriptWasInjected(), "keys and values ran no script");
    SetStorageFull(1);
    // Changes the saved -123456, so there is something new to write when storage refuses.
    store.SetInt("int", 1);
    Check(!store.Save() && kindling::Log::Contains("refused"), "a full local storage fails the save");
    SetStorageFull(0);
    // Nothing is set again in between; the same store has to recover from the refusal by itself.
    Check(store.Save(), "the next save writes it");
  }
  WriteBrokenSnapshot();
  {
    // The broken text has replaced the good snapshot under this name, so the store must come up
    // empty yet persistent, with the old text moved to the .corrupt key.
    WebLocalStorageStore store("kindling-smoke");
    Check(store.IsPersistent() && store.Entries().empty(), "an unreadable snapshot starts empty");
    Check(BrokenSnapshotKeptAside(), "and is kept aside");
  }
}

void CheckTimeAndRandom() {
  // Seven fractional digits and an offset, all of which must come back character for character.
  const char* text = "2024-05-01T14:03:07.1234567+02:00";
  std::optional<kindling::DateTime> parsed = kindling::ParseRoundTrip(text);
  Check(parsed && kindling::FormatRoundTrip(*parsed) == text, "date-time text round trip");
  kindling::SystemWallClock clock;
  kindling::DateTime now = clock.Now();
  std::printf("now: %s\n", kindling::FormatRoundTrip(now).c_str());
  // The offset has to be taken into account: comparing clock faces alone would be 7200 s out at
  // +02:00. Five seconds leaves room for the time between the two readings.
  Check(std::fabs(clock.UtcNow().SecondsSince(now)) < 5.0, "local and UTC now name the same instant");
  // Must match the native build's pinned draws.
  kindling::Random random(12345);
  // Each draw moves the generator on, and && fixes their order, so one extra or missing draw
  // upsets those after it.
  bool same = random.NextUint() == 2314518269u && random.NextUint() == 2498321016u &&
              random.NextUint() == 2055377852u && random.NextUint() == 4042509560u && random.Range(0, 1000) == 295;
  Check(same, "random draws match the native build");
}

// The web build's exceptions: bad files and saves are answered, as natively, by errors the JSON
// library throws and the game catches.
void CheckCaughtErrors() {
  // The object stops after a comma. The error must also carry the file name passed in, so a reader
  // can tell which level is broken.
  const kindling::LevelTemplateRead read = kindling::ReadLevelTemplate("{\"format\": 1,", "level_5.json");
  Check(!read.level && read.error.find("level_5.json: (json): parse error at line 1") != std::string::npos,
        "a broken level file is reported, not thrown");
  // This is well-formed JSON, so the refusal has to come from the field types and not from the
  // parser.
  Check(!kindling::Money::FromJson(R"({"value":"1.5","moneyPrefix":2})") &&
            kindling::Log::Contains("Stored amount does not parse"),
        "a stored amount of the wrong type is refused");
}

// The runtime itself: a scene, a component's timed sequence and the automation protocol.
struct Waiter : kindling::Component {
  bool done = false;
  kindling::Sequence Run() {
    co_await kindling::WaitFor(0.5);
    // Reached only once the wait is over, so the flag marks the end of the sequence.
    done = true;
  }
  void OnFirstFrame() override { StartSequence(Run()); }
  const char* DescribedName() const override { return "Waiter"; }
  // Makes the flag readable to automation as Waiter.done, which CheckRuntime relies on.
  void Describe(nlohmann::json& out) const override { out["done"] = done; }
};

void CheckRuntime() {
  kindling::App app;
  app.scenes.Register("Smoke", [](kindling::Scene& s) { s.CreateObject("waiter").AddComponent<Waiter>(); });
  app.scenes.LoadNow("Smoke");
  kindling::Automation automation(app, nullptr);
  // 0.4 s falls short of the 0.5 s wait, so done must still be false here; the until command below
  // then waits for it to turn true.
  automation.Execute("advance 0.4");
  bool early = nlohmann::json::parse(automation.Execute("state Waiter"))["Waiter"]["done"] == false;
  automation.Execute("until Waiter.done == 1 1");
  Check(early && !automation.HadError(), "a sequence waits its time and the protocol sees it");
}

}  // namespace

int main() {
  kindling::Log::Info("web smoke");
  // Reads the line back from the log's memory, which the storage checks also search.
  std::puts(kindling::Log::Last(1).front().c_str());
  CheckLocalStorageStore();
  CheckTimeAndRandom();
  CheckCaughtErrors();
  CheckRuntime();
  std::printf("%s\n", failures == 0 ? "web smoke passed" : "web smoke FAILED");
  return failures == 0 ? 0 : 1;
}
