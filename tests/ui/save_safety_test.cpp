/*
 * Runs SaveSafety through simulated 60 Hz frames against a fake StoragePersistence that counts
 * requests and gives whatever answer the test sets. The fixture points the global
 * StoragePersistence::Current at the fake before it loads the scene. The tests then change the
 * store, the answer or that pointer and let time pass.
 */
#include <gtest/gtest.h>

#include "core/statistics.hpp"
#include "platform/app/app.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/storage_persistence.hpp"
#include "platform/store/memory_settings_store.hpp"
#include "platform/widgets/text.hpp"
#include "ui/save_safety.hpp"

namespace kindling {
namespace {

struct FakePersistence : StoragePersistence {
  bool kept = false;
  int asked = 0;
  bool Kept() const override { return kept; }
  void Ask() override { ++asked; }
};

class SaveSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.SetStore(std::make_unique<MemorySettingsStore>());
    StoragePersistence::Current = &persistence;
    app.scenes.Register("S", [this](Scene& s) {
      SceneObject& o = s.CreateObject("safety");
      safety = &o.AddComponent<SaveSafety>();
      safety->note = &s.CreateObject("note", &o).AddComponent<Text>("");
    });
    app.scenes.LoadNow("S");
  }
  // The static pointer outlives the fixture, and members die in reverse order, fake before app, so
  // it is cleared while both still exist.
  void TearDown() override { StoragePersistence::Current = nullptr; }
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) app.Frame(1.0 / 60.0);
  }

  App app;
  FakePersistence persistence;
  SaveSafety* safety = nullptr;
};

// Asked once a first picture is finished, never before and never again; the line follows the
// browser's answer.
TEST_F(SaveSafetyTest, AsksOnceAfterTheFirstPictureAndShowsTheAnswer) {
  Seconds(3);
  EXPECT_EQ(persistence.asked, 0);
  EXPECT_EQ(safety->note->text, SaveSafety::kAtRiskText);
  app.Store().SetInt(Statistics::kPicturesKeys[3], 1);
  Seconds(3);
  EXPECT_EQ(persistence.asked, 1);
  // The answer changes after the request, so the line has to follow it without asking again.
  persistence.kept = true;
  Seconds(3);
  EXPECT_EQ(persistence.asked, 1);
  EXPECT_EQ(safety->note->text, SaveSafety::kKeptText);
}

TEST_F(SaveSafetyTest, WithoutABrowserTheLineIsHidden) {
  StoragePersistence::Current = nullptr;
  // SetUp loaded the scene with the fake in place; loading again reruns the builder, which
  // repoints safety.
  app.scenes.LoadNow("S");
  Seconds(1);
  EXPECT_FALSE(safety->note->Object().IsOnInScene());
}

}  // namespace
}  // namespace kindling
