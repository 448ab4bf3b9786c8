/*
 * Builds and combines column-major transforms, where element (row, col) sits at m[col * 4 + row]
 * and the translation at m[12] to m[14]. Every builder starts from the identity that Mat4 defaults
 * to and writes just the entries that differ. Products apply the right-hand matrix first, which
 * RigidInverse relies on.
 */
#include "render_gl/mat4.hpp"

#include <cmath>

namespace kindling {

Mat4 Mat4::Translation(Vec3 t) {
  Mat4 r;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

Mat4 Mat4::Scaling(Vec3 s) {
  Mat4 r;
  r.m[0] = s.x;
  r.m[5] = s.y;
  r.m[10] = s.z;
  return r;
}

Mat4 Mat4::Rotation(Quat q) {
  Mat4 r;
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  r.m[0] = 1 - 2 * (y * y + z * z);
  r.m[1] = 2 * (x * y + z * w);
  r.m[2] = 2 * (x * z - y * w);
  r.m[4] = 2 * (x * y - z * w);
  r.m[5] = 1 - 2 * (x * x + z * z);
  r.m[6] = 2 * (y * z + x * w);
  r.m[8] = 2 * (x * z + y * w);
  r.m[9] = 2 * (y * z - x * w);
  r.m[10] = 1 - 2 * (x * x + y * y);
  return r;
}

// Equals Translation * Rotation * Scaling without the two products: scaling first means
// multiplying each rotation column by its own axis factor.
Mat4 Mat4::Trs(Vec3 t, Quat q, Vec3 s) {
  Mat4 r = Rotation(q);
  for (int i = 0; i < 3; ++i) {
    r.m[0 + i] *= s.x;
    r.m[4 + i] *= s.y;
    r.m[8 + i] *= s.z;
  }
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

// The half sizes are those of the view at distance 1. With n = 1 and f = 3, m[10] is 2 and m[14]
// is -3, so z = 1 gives -1 / 1 = -1 and z = 3 gives 3 / 3 = 1. n and f must differ.
Mat4 Mat4::Perspective(float halfWidth, float halfHeight, float n, float f) {
  Mat4 r;
  r.m[0] = 1.0f / halfWidth;
  r.m[5] = 1.0f / halfHeight;
  // w = view z, so what lies ahead (+z) has positive w; z maps near to -1 and far to +1.
  r.m[10] = (f + n) / (f - n);
  r.m[11] = 1.0f;
  r.m[14] = -2.0f * f * n / (f - n);
  // Clears the identity's 1, which would otherwise make w = z + 1.
  r.m[15] = 0.0f;
  return r;
}

Mat4 Mat4::Orthographic(float halfWidth, float halfHeight, float n, float f) {
  Mat4 r;
  r.m[0] = 1.0f / halfWidth;
  r.m[5] = 1.0f / halfHeight;
  r.m[10] = 2.0f / (f - n);
  r.m[14] = -(f + n) / (f - n);
  return r;
}

Mat4 Mat4::RigidInverse(Vec3 position, Quat rotation) {
  const Quat inverse = rotation.Inverse();
  // Undoes the move first and the turn second, the reverse of how the pose was applied.
  return Rotation(inverse) * Translation(-position);
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * o.m[c * 4 + k];
      r.m[c * 4 + row] = sum;
    }
  }
  return r;
}

// Leaves out the bottom row and the divide by w, so it suits affine matrices, not Perspective.
Vec3 Mat4::TransformPoint(Vec3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::TransformDirection(Vec3 d) const {
  return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
          m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

void Mat4::NormalMatrix(float out[9]) const {
  // a = upper 3 x 3 (a[col][row]); out = transpose(inverse(a)) = cofactor matrix / det.
  const float a00 = m[0], a01 = m[1], a02 = m[2];
  const float a10 = m[4], a11 = m[5], a12 = m[6];
  const float a20 = m[8], a21 = m[9], a22 = m[10];
  const float c00 = a11 * a22 - a12 * a21, c01 = a12 * a20 - a10 * a22, c02 = a10 * a21 - a11 * a20;
  const float c10 = a02 * a21 - a01 * a22, c11 = a00 * a22 - a02 * a20, c12 = a01 * a20 - a00 * a21;
  const float c20 = a01 * a12 - a02 * a11, c21 = a02 * a10 - a00 * a12, c22 = a00 * a11 - a01 * a10;
  const float det = a00 * c00 + a01 * c01 + a02 * c02;
  // A flattened object (scale 0 on an axis) keeps usable normals instead of infinities.
  const float inv = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
  // The matrix itself stands in here. Under a uniform scale its directions are still right: a
  // scale of 0.00001 has a determinant near 1e-15 and lands here.
  if (inv == 0.0f) {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) out[i * 3 + j] = m[i * 4 + j];
    return;
  }
  // Column i of the result is the cofactor row i.
  const float cof[3][3] = {{c00, c01, c02}, {c10, c11, c12}, {c20, c21, c22}};
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) out[col * 3 + row] = cof[col][row] * inv;
}

}  // namespace kindling
