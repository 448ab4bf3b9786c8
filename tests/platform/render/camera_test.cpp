/*
 * Tests how a camera turns screen points into rays and world points back into screen points, and
 * how the main camera is chosen. The projection tests place a woken camera in a scene of their own
 * and compare rays with positions worked out by hand, or send a point out and back. The choice of
 * the main camera is tested on a scene loaded through the app, since the lookup goes through its
 * scene list.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/app/app.hpp"
#include "platform/render/camera.hpp"

namespace kindling {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
 protected:
  // The scene is not loaded through the app, so the object is woken by hand here.
  Camera& MakeCamera(const char* name) {
    SceneObject& o = scene.CreateObject(name);
    Camera& c = o.AddComponent<Camera>();
    scene.Awaken(o);
    return c;
  }
  // Declared before the scene, so it is built first and destroyed last.
  App app;
  Scene scene{"cameras"};
};

TEST_F(CameraTest, PerspectiveRaysFanOutWithTheFieldOfViewAndTheAspect) {
  Camera& camera = MakeCamera("camera");
  camera.fieldOfView = 90.0f;  // a half-height of 1 at distance 1
  struct Case {
    Vec2 point, screen;
    Vec3 through;
  };
  // Screen y grows upwards: {0, 0} is the lower left corner. At {200, 50} on a 200 by 100 screen
  // the ray is at the right edge, where the half-width is 1 * 200 / 100 = 2.
  const Case cases[] = {
      {{50, 50}, {100, 100}, {0, 0, 1}},    {{100, 100}, {100, 100}, {1, 1, 1}}, {{0, 0}, {100, 100}, {-1, -1, 1}},
      {{200, 50}, {200, 100}, {2, 0, 1}},  // twice as wide as high
  };
  for (const Case& c : cases) {
    const Ray ray = camera.ScreenPointToRay(c.point, c.screen);
    ExpectNear(ray.direction, c.through.Normalized());
    // The unnormalized vector has z = 1, so the product lies on the near plane at any angle, not
    // at a fixed distance from the camera.
    ExpectNear(ray.origin, c.through * camera.nearClip);  // on the near plane
  }
}

TEST_F(CameraTest, WorldToScreenPointUndoesScreenPointToRayForAMovedAndTurnedCamera) {
  for (bool orthographic : {false, true}) {
    SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
    Camera& camera = MakeCamera("camera");
    camera.orthographic = orthographic;
    camera.GetTransform().SetLocalPosition({3, 10, -10});
    camera.GetTransform().SetLocalEulerAngles({45, 30, 0});
    const Vec2 screen{1080, 1920};
    for (Vec2 point : {Vec2{540, 960}, Vec2{0, 0}, Vec2{1080, 300}, Vec2{17, 1900}}) {
      for (float distance : {1.0f, 25.0f}) {
        const Vec3 back = camera.WorldToScreenPoint(camera.ScreenPointToRay(point, screen).GetPoint(distance), screen);
        EXPECT_NEAR(back.x, point.x, 0.05f);
        EXPECT_NEAR(back.y, point.y, 0.05f);
        EXPECT_GT(back.z, 0.0f);
      }
    }
    // The third value is the depth along the view, so a point one unit behind the camera has to
    // give a negative one.
    EXPECT_LT(camera.WorldToScreenPoint(camera.GetTransform().Position() - camera.GetTransform().Forward(), screen).z, 0.0f);
  }
}

TEST_F(CameraTest, ATapInTheMiddleReachesTheGroundWhereTheCameraLooks) {
  Camera& camera = MakeCamera("camera");
  camera.GetTransform().SetLocalPosition({0, 10, -10});
  camera.GetTransform().SetLocalEulerAngles({45, 0, 0});  // looking down at the origin
  const Ray ray = camera.ScreenPointToRay({540, 960}, {1080, 1920});
  // Solves origin.y + t * direction.y = 0 for t; the ray points down, so direction.y is negative
  // and t comes out positive.
  const float toGround = -ray.origin.y / ray.direction.y;
  ExpectNear(ray.GetPoint(toGround), {0, 0, 0}, 1e-3f);
}

TEST_F(CameraTest, OrthographicRaysAreParallelAndSpanTheSize) {
  Camera& camera = MakeCamera("camera");
  camera.orthographic = true;
  camera.orthographicSize = 5.0f;
  const Ray corner = camera.ScreenPointToRay({200, 100}, {200, 100});
  ExpectNear(corner.direction, {0, 0, 1});
  // The size is half the height, so the top edge is at 5 and the right edge at 5 * 200 / 100 = 10.
  ExpectNear(corner.origin, {10, 5, camera.nearClip});
  // The depth of 7 is counted from the camera, not from the near plane.
  ExpectNear(camera.WorldToScreenPoint({-10, 0, 7}, {200, 100}), {0, 50, 7});
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAndSkipsSwitchedOffOnes) {
  Camera* tagged = nullptr;
  Camera* first = nullptr;
  app.scenes.Register("View", [&](Scene& s) {
    SceneObject& off = s.CreateObject("off");
    off.tag = Camera::kMainTag;
    off.AddComponent<Camera>();
    off.SwitchOff();
    // Made before the tagged camera, so creation order alone would pick this one.
    first = &s.CreateObject("plain").AddComponent<Camera>();
    SceneObject& main = s.CreateObject("main");
    main.tag = Camera::kMainTag;
    tagged = &main.AddComponent<Camera>();
  });
  app.scenes.LoadNow("View");
  EXPECT_EQ(Camera::Main(app.scenes), tagged);
  tagged->Object().SwitchOff();
  EXPECT_EQ(Camera::Main(app.scenes), first);
  // Switches off only the component while its object stays on; that too takes a camera out of the
  // choice.
  first->SetEnabled(false);
  EXPECT_EQ(Camera::Main(app.scenes), nullptr);
}

}  // namespace
}  // namespace kindling
