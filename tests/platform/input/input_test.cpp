/*
 * Feeds queued touch, mouse and key events to Input and checks what each frame shows of them.
 * Events may be queued at any time between frames; BeginFrame makes them visible and EndFrame
 * closes the frame. The rule behind most cases is that one finger, button or key changes state at
 * most once per frame, so a press and its release queued together are spread over two frames. The
 * last test runs the same rule through App::Frame and a component.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/app.hpp"
#include "platform/input/input.hpp"
#include "platform/input/key_names.hpp"

namespace kindling {
namespace {

// What one frame showed of the touches, as "id:Phase@x,y".
std::vector<std::string> Frame(Input& input) {
  // Runs one complete frame, so a test that calls this must not have a frame open. The touches are
  // copied into strings before EndFrame, which keeps the result independent of later frames.
  input.BeginFrame();
  std::vector<std::string> seen;
  for (const Touch& t : input.Touches()) {
    // A phase other than the first three prints as Ended.
    const char* phase = t.phase == TouchPhase::Began ? "Began"
                        : t.phase == TouchPhase::Moved ? "Moved"
                        : t.phase == TouchPhase::Stationary ? "Stationary"
                                                            : "Ended";
    // The casts drop fractions, so the tests that compare these strings use whole coordinates.
    seen.push_back(std::to_string(t.id) + ":" + phase + "@" + std::to_string(static_cast<int>(t.position.x)) + "," +
                   std::to_string(static_cast<int>(t.position.y)));
  }
  input.EndFrame();
  return seen;
}

using Seen = std::vector<std::string>;

TEST(InputTest, HeldTouchGoesThroughEveryPhase) {
  Input input;
  input.QueueTouchDown(3, {10, 20});
  input.BeginFrame();
  // Stops the test here if the count is wrong, because the next checks read touch 0.
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_TRUE(input.PressBegan());
  EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{0, 0}));
  input.EndFrame();

  EXPECT_EQ(Frame(input), (Seen{"3:Stationary@10,20"}));
  // Two moves in one frame merge into one: the last position wins and the delta runs from the
  // previous frame, (15, 22) - (10, 20) = (5, 2).
  input.QueueTouchMove(3, {14, 20});
  input.QueueTouchMove(3, {15, 22});
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).position, (Vec2{15, 22}));
  EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{5, 2}));
  EXPECT_FALSE(input.PressBegan());
  input.EndFrame();

  input.QueueTouchUp(3, {16, 22});
  // The lift brings its own position, and the ended touch is listed for one frame before it
  // disappears.
  EXPECT_EQ(Frame(input), (Seen{"3:Ended@16,22"}));
  EXPECT_EQ(Frame(input), Seen{});
}

TEST(InputTest, QuickTapBetweenFramesShowsBeganThenEnded) {
  Input input;
  input.QueueTouchDown(0, {5, 5});
  input.QueueTouchMove(0, {6, 5});
  input.QueueTouchUp(0, {7, 5});
  // The move counts towards the first frame, giving x = 6, but the phase stays Began so the press
  // is not hidden. The lift at x = 7 waits for the next frame.
  EXPECT_EQ(Frame(input), (Seen{"0:Began@6,5"}));
  EXPECT_EQ(Frame(input), (Seen{"0:Ended@7,5"}));
  EXPECT_EQ(Frame(input), Seen{});

  // Two taps of one finger between two frames: nothing is lost, each shows in turn.
  input.QueueTouchDown(0, {1, 1});
  input.QueueTouchUp(0, {1, 1});
  input.QueueTouchDown(0, {2, 2});
  input.QueueTouchUp(0, {2, 2});
  // Four queued events need four frames here, because down and up of the same finger never share
  // one.
  EXPECT_EQ(Frame(input), (Seen{"0:Began@1,1"}));
  EXPECT_EQ(Frame(input), (Seen{"0:Ended@1,1"}));
  EXPECT_EQ(Frame(input), (Seen{"0:Began@2,2"}));
  EXPECT_EQ(Frame(input), (Seen{"0:Ended@2,2"}));
}

TEST(InputTest, LiftAndPressAgainInOneFrameEndsFirstAndBeginsNext) {
  Input input;
  input.QueueTouchDown(1, {0, 0});
  Frame(input);
  input.QueueTouchUp(1, {0, 0});
  input.QueueTouchDown(1, {9, 9});
  // The new press has the same id as the one that ends, so it has to wait a frame. Shown together,
  // the two would be indistinguishable by id.
  EXPECT_EQ(Frame(input), (Seen{"1:Ended@0,0"}));
  EXPECT_EQ(Frame(input), (Seen{"1:Began@9,9"}));
}

TEST(InputTest, TouchesKeepTheOrderTheyBeganInAndTheSecondPressIsIndexOne) {
  Input input;
  input.QueueTouchDown(7, {1, 1});
  Frame(input);
  input.QueueTouchDown(2, {2, 2});
  input.BeginFrame();
  // The argument is a position in the touch list, not a finger id. Index 0 is finger 7, which is
  // merely held, index 1 is finger 2, which has just landed, and index 2 does not exist and gives
  // false.
  EXPECT_FALSE(input.PressBegan(0));
  EXPECT_TRUE(input.PressBegan(1));
  EXPECT_FALSE(input.PressBegan(2));
  input.EndFrame();
  input.QueueTouchUp(7, {1, 1});
  // Finger 7 keeps its place during its ending frame, so finger 2 moves up to index 0 one frame
  // later.
  EXPECT_EQ(Frame(input), (Seen{"7:Ended@1,1", "2:Stationary@2,2"}));
  // The remaining finger is now the first touch, but it did not begin now.
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).id, 2);
  EXPECT_FALSE(input.PressBegan());
  input.EndFrame();
}

TEST(InputTest, MouseLeftButtonActsAsOneTouch) {
  Input input;
  input.QueueMouseMove({50, 60});  // no button: a move is not a touch
  EXPECT_EQ(Frame(input), Seen{});
  // The pointer position is kept even while no button is down and can be read after the frame has
  // closed.
  EXPECT_EQ(input.MousePosition(), (Vec2{50, 60}));

  input.QueueMouseDown(0, {50, 60});
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
  ASSERT_EQ(input.TouchCount(), 1);
  // The left button appears under a reserved id, printed as -1 below, which sets it apart from the
  // finger ids used in these tests.
  EXPECT_EQ(input.GetTouch(0).id, Input::kMouseTouchId);
  EXPECT_TRUE(input.PressBegan());
  input.EndFrame();

  input.QueueMouseMove({70, 60});
  EXPECT_EQ(Frame(input), (Seen{"-1:Moved@70,60"}));
  // Held state outlasts the frame, while the down edge belonged to the frame before.
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_FALSE(input.GetMouseButtonDown(0));

  input.QueueMouseUp(0, {71, 61});
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  input.EndFrame();

  // The other buttons are buttons only; a quick click still shows down, then up.
  input.QueueMouseDown(1, {0, 0});
  // Down and up arrive together, so the release is put off, just as with a quick tap.
  input.QueueMouseUp(1, {0, 0});
  EXPECT_EQ(Frame(input), Seen{});
  EXPECT_TRUE(input.GetMouseButton(1));  // still held between the two frames
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonUp(1));
  input.EndFrame();
}

TEST(InputTest, QuickClickIsDownOnOneFrameAndUpOnTheNext) {
  Input input;
  input.QueueMouseDown(0, {3, 4});
  input.QueueMouseUp(0, {3, 4});
  input.BeginFrame();
  // The button and the touch made from it must agree: both begin on the first frame and both end
  // on the second.
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_FALSE(input.GetMouseButtonUp(0));
  EXPECT_TRUE(input.PressBegan());
  input.EndFrame();
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  input.EndFrame();
}

TEST(InputTest, KeyPressedThisFrameVersusHeld) {
  Input input;
  input.QueueKeyDown("Q");
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown("Q"));
  EXPECT_TRUE(input.GetKey("q"));  // names compare without case
  EXPECT_FALSE(input.GetKeyDown(keys::kLeftArrow));
  input.EndFrame();

  // A second down without an up between them leaves the key held and must not count as a new
  // press.
  input.QueueKeyDown("Q");  // the system's key repeat
  input.BeginFrame();
  EXPECT_FALSE(input.GetKeyDown("Q"));
  EXPECT_TRUE(input.GetKey("Q"));
  input.EndFrame();

  input.QueueKeyUp("Q");
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyUp("Q"));
  EXPECT_FALSE(input.GetKey("Q"));
  input.EndFrame();
  input.BeginFrame();
  // The up edge lasts a single frame as well.
  EXPECT_FALSE(input.GetKeyUp("Q"));
  input.EndFrame();

  // Tapped between two frames: down on the first, up on the second.
  input.QueueKeyDown(keys::kSpace);
  input.QueueKeyUp(keys::kSpace);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown(keys::kSpace));
  EXPECT_FALSE(input.GetKeyUp(keys::kSpace));
  input.EndFrame();
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyUp(keys::kSpace));
  EXPECT_FALSE(input.GetKey(keys::kSpace));
  input.EndFrame();
}

TEST(InputTest, ReleaseAllLetsGoOfWhatIsHeld) {
  Input input;
  input.QueueTouchDown(4, {1, 1});
  input.QueueMouseDown(0, {2, 2});
  input.QueueKeyDown(keys::kRightArrow);
  Frame(input);
  input.QueueTouchDown(5, {3, 3});  // begins in the same frame the focus goes
  // Queued after the press of finger 5, so that press is still shown first and its release comes a
  // frame later. Finger 4, the mouse button and the arrow key were already held and are let go in
  // this frame.
  input.QueueReleaseAll();
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyUp(keys::kRightArrow));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  input.EndFrame();
  // Finger 5 is the sole entry, which shows that finger 4 and the mouse touch were already gone.
  EXPECT_EQ(Frame(input), (Seen{"5:Ended@3,3"}));
  EXPECT_EQ(Frame(input), Seen{});
  EXPECT_FALSE(input.GetKey(keys::kRightArrow));
}

// A component reading input in OnFrame, as game code does.
class PressCounter : public Component {
 public:
  // Adds one for each frame in which the first touch began, so a press visible for two frames
  // would be counted twice.
  void OnFrame() override { presses += App::Current().input.PressBegan() ? 1 : 0; }
  int presses = 0;
};

TEST(InputTest, FrameLoopShowsATapToOnFrameExactlyOnce) {
  App app;
  app.scenes.Register("Main", [](Scene& s) { s.CreateObject("reader").AddComponent<PressCounter>(); });
  app.scenes.LoadNow("Main");
  auto* counter = app.scenes.Active()->Find("reader")->GetComponent<PressCounter>();
  app.input.QueueTouchDown(0, {100, 100});
  app.input.QueueTouchUp(0, {100, 100});
  // The tap takes two frames, Began and then Ended. The two further frames show that nothing
  // repeats and that the list empties.
  for (int i = 0; i < 4; ++i) app.Frame(1.0 / 60.0);
  EXPECT_EQ(counter->presses, 1);
  EXPECT_EQ(app.input.TouchCount(), 0);
}

}  // namespace
}  // namespace kindling
