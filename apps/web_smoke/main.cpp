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
#include "platform/store/indexed_db_store.hpp"
#include "platform/store/page_store.hpp"
#include "platform/time/round_trip_text.hpp"
#include "platform/time/system_wall_clock.hpp"
#include "scenes/levels/level_template_json.hpp"

// clang-format off
// The page's store (kindling-store.js) as a stand-in whose writes wait until the smoke test
// settles them, as IndexedDB's transactions commit or fail later.
EM_JS(void, InstallStandInPageStore, (), {
  globalThis.kindlingStore = {
    available: true, holding: true, items: new Map(), disk: new Map(), waiting: [],
    requested: 0, committed: 0, committedAt: 0, failed: 0, lastOk: true, quotaFull: false, moved: 0,
    put: function(k, v) {
      // The value lands in items even when no write is queued, so this page goes on seeing it
      // until reopen() replaces items.
      this.items.set(k, v);
      if (!this.available || !this.holding) return 0;
      this.waiting.push([++this.requested, k, v]);
      // Request numbers start at 1, which leaves 0 to mean that nothing was queued.
      return this.requested;
    },
    settle: function(ok) {
      for (var i = 0; i < this.waiting.length; ++i) {
        var w = this.waiting[i];
        this.lastOk = ok;
        this.quotaFull = !ok;
        // A refusal leaves disk and committed alone. If request 2 is refused and request 3
        // commits, committed goes from 1 to 3: it holds the last committed request's number, not a
        // tally.
        if (ok) { this.disk.set(w[1], w[2]); this.committed = w[0]; this.committedAt = 1e12; } else { this.failed += 1; }
      }
      this.waiting = [];
    },
    reopen: function() { this.items = new Map(this.disk); }
  };
});
EM_JS(void, SettleWrites, (int ok), { globalThis.kindlingStore.settle(ok !== 0); });
// Acts as a page reload: items becomes a copy of disk, so values whose write was refused or never
// queued are gone.
EM_JS(void, ReopenPage, (), { globalThis.kindlingStore.reopen(); });
EM_JS(void, SetHolding, (int holding), { globalThis.kindlingStore.holding = holding !== 0; });
EM_JS(int, ScriptWasInjected, (), { return globalThis.injected !== undefined ? 1 : 0; });
// The JSON breaks off after a key, so it cannot parse. It goes straight to disk, and a store sees
// it only after ReopenPage().
EM_JS(void, WriteBrokenSnapshot, (), { globalThis.kindlingStore.disk.set('kindling-smoke', '{"format":1,"values":'); });
// Looks in items, not disk, so the copy is found without its write being settled. The text must
// match WriteBrokenSnapshot's exactly.
EM_JS(int, BrokenSnapshotKeptAside, (), {
  return globalThis.kindlingStore.items.get('kindling-smoke.corrupt') === '{"format":1,"values":' ? 1 : 0;
});
// clang-format on

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  if (!ok) ++failures;
}

// Compares bytes because == would reject a NaN that came back intact and accept 0.0f in place of
// -0.0f.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

int Committed() { return kindling::page_store::Read().committed; }

// Node has no page store: first the store must fall back to memory, then it runs against the
// stand-in so the real JavaScript calls are exercised too.
void CheckIndexedDbStore() {
  using kindling::IndexedDbStore;
  {
    IndexedDbStore store("kindling-smoke");
    store.SetInt("kept in memory", 1);
    Check(!store.Health().canSave && store.GetInt("kept in memory") == 1, "no IndexedDB: memory only, and it says so");
    Check(!store.Save() && kindling::Log::Contains("no IndexedDB"), "no IndexedDB: save fails");
  }
  InstallStandInPageStore();
  const float nan = std::nanf("7");
  {
    // Written through OpenSettingsStore but read back below through IndexedDbStore, so the checks
    // also fail if the opener picks another kind of store.
    std::unique_ptr<kindling::SettingsStore> store = kindling::OpenSettingsStore("kindling-smoke");
    store->SetInt("int", -123456);
    store->SetFloat("float", 0.1f);
    store->SetFloat("negative zero", -0.0f);
    store->SetFloat("nan", nan);
    // Quotes and brackets here, and in the next key, would end a string literal if text were
    // pasted into script source; that key would then set the global ScriptWasInjected() looks for.
    store->SetString("text", "it's \"quoted\"'); alert(1); //");
    store->SetString("\"); globalThis.injected = 1; (\"", "ünïcödé ✓");
    Check(store->Save() && Committed() == 0, "a save starts its transaction and is not counted done before it commits");
    SettleWrites(1);
    Check(Committed() == 1 && !store->Health().lastSaveFailed, "a committed transaction counts the save done");
  }
  ReopenPage();
  {
    IndexedDbStore store("kindling-smoke");
    Check(store.GetInt("int") == -123456 && SameBits(store.GetFloat("float"), 0.1f) &&
              SameBits(store.GetFloat("negative zero"), -0.0f) && SameBits(store.GetFloat("nan"), nan) &&
              store.GetString("text") == "it's \"quoted\"'); alert(1); //" &&
              store.GetString("\"); globalThis.injected = 1; (\"") == "ünïcödé ✓",
          "every value reads back exactly");
    Check(!ScriptWasInjected(), "keys and values ran no script");
    store.SetInt("int", 1);
    store.Save();
    SettleWrites(0);
    Check(store.Health().lastSaveFailed && store.Health().canSave, "a transaction refused for the quota fails the save");
    // Nothing was set since the refusal, so the store itself has to remember that its last
    // snapshot never reached the disk.
    Check(store.Save(), "the next save starts again without new changes");
    SettleWrites(1);
    ReopenPage();
    Check(!store.Health().lastSaveFailed && IndexedDbStore("kindling-smoke").GetInt("int") == 1,
          "and writes what the refused one lost");
    // Without holding, put() queues nothing: the settle below has no write to commit, and
    // reopening brings back the 1 saved earlier.
    SetHolding(0);
    const int before = Committed();
    store.SetInt("int", 2);
    store.Save();
    SettleWrites(1);
    ReopenPage();
    Check(Committed() == before && IndexedDbStore("kindling-smoke").GetInt("int") == 1,
          "while another tab plays, nothing is written");
    SetHolding(1);
  }
  WriteBrokenSnapshot();
  ReopenPage();
  {
    IndexedDbStore store("kindling-smoke");
    Check(store.Entries().empty() && store.Health().damagedOnOpen, "an unreadable snapshot starts empty");
    Check(BrokenSnapshotKeptAside(), "and is kept aside");
  }
}

void CheckTimeAndRandom() {
  // Seven fraction digits and an offset other than UTC, so losing either one changes the text.
  const char* text = "2024-05-01T14:03:07.1234567+02:00";
  std::optional<kindling::DateTime> parsed = kindling::ParseRoundTrip(text);
  Check(parsed && kindling::FormatRoundTrip(*parsed) == text, "date-time text round trip");
  kindling::SystemWallClock clock;
  kindling::DateTime now = clock.Now();
  std::printf("now: %s\n", kindling::FormatRoundTrip(now).c_str());
  // An offset left out of the subtraction would show as 3600 seconds for a single hour; the 5
  // seconds only allow for the two clock reads.
  Check(std::fabs(clock.UtcNow().SecondsSince(now)) < 5.0, "local and UTC now name the same instant");
  // Must match the native build's pinned draws.
  kindling::Random random(12345);
  // Each draw moves the generator on, and && evaluates left to right, so the order of these calls
  // is part of what is compared.
  bool same = random.NextUint() == 2314518269u && random.NextUint() == 2498321016u &&
              random.NextUint() == 2055377852u && random.NextUint() == 4042509560u && random.Range(0, 1000) == 295;
  Check(same, "random draws match the native build");
}

// The web build's exceptions: bad files and saves are answered, as natively, by errors the JSON
// library throws and the game catches.
void CheckCaughtErrors() {
  const kindling::LevelTemplateRead read = kindling::ReadLevelTemplate("{\"format\": 1,", "level_5.json");
  Check(!read.level && read.error.find("level_5.json: (json): parse error at line 1") != std::string::npos,
        "a broken level file is reported, not thrown");
  // This text is valid JSON, so the refusal has to come from a value's type and not from a syntax
  // error.
  Check(!kindling::Money::FromJson(R"({"value":"1.5","moneyPrefix":2})") &&
            kindling::Log::Contains("Stored amount does not parse"),
        "a stored amount of the wrong type is refused");
}

// The runtime itself: a scene, a component's timed sequence and the automation protocol.
struct Waiter : kindling::Component {
  bool done = false;
  kindling::Sequence Run() {
    co_await kindling::WaitFor(0.5);
    done = true;
  }
  // The wait begins with the first frame, not when the component is added.
  void OnFirstFrame() override { StartSequence(Run()); }
  const char* DescribedName() const override { return "Waiter"; }
  // The automation commands below read this field as Waiter.done.
  void Describe(nlohmann::json& out) const override { out["done"] = done; }
};

void CheckRuntime() {
  kindling::App app;
  app.scenes.Register("Smoke", [](kindling::Scene& s) { s.CreateObject("waiter").AddComponent<Waiter>(); });
  app.scenes.LoadNow("Smoke");
  kindling::Automation automation(app, nullptr);
  // 0.4 stops short of the 0.5 second wait, so done must still be false here.
  automation.Execute("advance 0.4");
  bool early = nlohmann::json::parse(automation.Execute("state Waiter"))["Waiter"]["done"] == false;
  automation.Execute("until Waiter.done == 1 1");
  Check(early && !automation.HadError(), "a sequence waits its time and the protocol sees it");
}

}  // namespace

int main() {
  kindling::Log::Info("web smoke");
  // front() needs at least one logged line, which the call above supplies.
  std::puts(kindling::Log::Last(1).front().c_str());
  CheckIndexedDbStore();
  CheckTimeAndRandom();
  CheckCaughtErrors();
  CheckRuntime();
  std::printf("%s\n", failures == 0 ? "web smoke passed" : "web smoke FAILED");
  return failures == 0 ? 0 : 1;
}
