/*
 * Checks the renderer's matrices by plain arithmetic, without a GL context. One test sends world
 * points through ViewProjection and compares the pixels with the camera's own answer, another
 * reads depth at the clip planes, and the last moves a normal and a tangent by one model matrix.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/camera.hpp"
#include "platform/scene/scene.hpp"
#include "render_gl/mat4.hpp"
#include "render_gl/view_projection.hpp"

namespace kindling {
namespace {

// What the renderer draws must be where taps and pop-ups think it is: the GL projection of
// a world point lands on the pixel Camera::WorldToScreenPoint gives.
Vec2 Projected(const Camera& camera, Vec3 world, Vec2 screen) {
  // The matrix is stored by columns, so x takes m[0], m[4], m[8] and the translation m[12]. The z
  // row is left out since only the pixel matters.
  const Mat4 vp = ViewProjection(camera, screen);
  const float* m = vp.m;
  const float x = m[0] * world.x + m[4] * world.y + m[8] * world.z + m[12];
  const float y = m[1] * world.x + m[5] * world.y + m[9] * world.z + m[13];
  const float w = m[3] * world.x + m[7] * world.y + m[11] * world.z + m[15];
  // Dividing by w gives -1 to 1, which is then stretched over the screen: 0 lands on pixel 390 of
  // a width of 780.
  return {(x / w + 1.0f) * 0.5f * screen.x, (y / w + 1.0f) * 0.5f * screen.y};
}

TEST(RenderProjectionTest, DrawnPointsLandWhereTheCameraSaysForBothProjections) {
  Scene scene("projection");
  SceneObject& object = scene.CreateObject("camera");
  object.transform.SetLocalPosition({1.85f, 17.185f, -14.088f});
  object.transform.SetLocalEulerAngles({50, 12, 0});
  Camera& camera = object.AddComponent<Camera>();
  const Vec2 screen{780, 1688};
  // Plain, and fitted to a screen: stepped back and shifted off centre.
  for (bool orthographic : {false, true}) {
    for (float dolly : {0.0f, 6.5f}) {
      camera.orthographic = orthographic;
      camera.dolly = dolly;
      camera.lensShift = dolly == 0.0f ? Vec2{} : Vec2{0.15f, -0.3f};
      for (Vec3 p : {Vec3{0, 0, 0}, Vec3{-4.5f, 0, 2.25f}, Vec3{5.973f, 1.2f, -2.8f}}) {
        const Vec3 expected = camera.WorldToScreenPoint(p, screen);
        const Vec2 drawn = Projected(camera, p, screen);
        EXPECT_NEAR(drawn.x, expected.x, 0.05f) << orthographic << " dolly " << dolly;
        EXPECT_NEAR(drawn.y, expected.y, 0.05f) << orthographic << " dolly " << dolly;
      }
    }
  }
}

TEST(RenderProjectionTest, DepthRunsFromNearToFarInsideTheClipRange) {
  const Mat4 p = Mat4::Perspective(0.5f, 1.0f, 0.3f, 100.0f);
  // x and y are zero here, so only the third and fourth columns count.
  const auto ndcZ = [&](float z) { return (p.m[10] * z + p.m[14]) / (p.m[11] * z + p.m[15]); };
  EXPECT_NEAR(ndcZ(0.3f), -1.0f, 1e-4f);
  EXPECT_NEAR(ndcZ(100.0f), 1.0f, 1e-4f);
  EXPECT_LT(ndcZ(5.0f), ndcZ(6.0f));
}

TEST(RenderProjectionTest, NormalsStayPerpendicularToSurfacesUnderUnevenScale) {
  const Mat4 model = Mat4::Trs({1, 2, 3}, Quat::Euler(30, 40, 10), {3, 0.5f, 1.5f});
  float n[9];
  model.NormalMatrix(n);
  // A slanted surface: normal (1,1,0) with a tangent (1,-1,0) lying in it.
  const Vec3 normal{1, 1, 0}, tangent{1, -1, 0};
  // With the scale alone, moving the normal like a tangent would give (3, 0.5) · (3, -0.5) = 8.75.
  // Dividing by the scale instead gives (1/3, 2) · (3, -0.5) = 0, which is why normals need their
  // own matrix.
  const Vec3 movedNormal{n[0] * normal.x + n[3] * normal.y + n[6] * normal.z, n[1] * normal.x + n[4] * normal.y + n[7] * normal.z,
                         n[2] * normal.x + n[5] * normal.y + n[8] * normal.z};
  EXPECT_NEAR(Dot(movedNormal, model.TransformDirection(tangent)), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace kindling
