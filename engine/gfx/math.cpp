/*
 * Turns angles, quaternions and camera settings into matrices, takes matrices apart again, and
 * tests boxes against a view. The Euler functions depend on one order, Ry * Rx * Rz, so
 * quat_from_euler, mat4_rotation_euler and decompose have to change together. Quaternions become
 * matrices before they rotate a vector or give back angles. For culling, frustum_from takes planes
 * from a projection * view matrix and frustum_intersects checks a box against them.
 */
#include "engine/gfx/math.h"

#include <algorithm>

namespace zv::gfx {

// A quaternion stores the half angle: 90° about y gives (0, 0.707, 0, 0.707). A zero axis leaves
// only w, which mat4_from_quat reads as no rotation.
Quat quat_from_axis_angle(const Vec3& axis, float angle) {
  Vec3 a = normalize(axis);
  float s = std::sin(angle * 0.5f);
  return {a.x * s, a.y * s, a.z * s, std::cos(angle * 0.5f)};
}

Quat operator*(const Quat& a, const Quat& b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quat quat_from_euler(const Vec3& e) {
  return quat_from_axis_angle({0, 1, 0}, e.y) * quat_from_axis_angle({1, 0, 0}, e.x) *
         quat_from_axis_angle({0, 0, 1}, e.z);
}

Vec3 euler_from_quat(const Quat& q) {
  Vec3 t, e, s;
  decompose(mat4_from_quat(q), t, e, s);
  return e;
}

Vec3 rotate(const Quat& q, const Vec3& v) { return transform_dir(mat4_from_quat(q), v); }

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c) {
    for (int rr = 0; rr < 4; ++rr) {
      r.m[c * 4 + rr] = a.m[rr] * b.m[c * 4] + a.m[4 + rr] * b.m[c * 4 + 1] +
                        a.m[8 + rr] * b.m[c * 4 + 2] + a.m[12 + rr] * b.m[c * 4 + 3];
    }
  }
  return r;
}

Vec3 transform_point(const Mat4& m, const Vec3& p) {
  return {m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12],
          m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13],
          m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14]};
}

Vec3 transform_dir(const Mat4& m, const Vec3& d) {
  return {m.m[0] * d.x + m.m[4] * d.y + m.m[8] * d.z, m.m[1] * d.x + m.m[5] * d.y + m.m[9] * d.z,
          m.m[2] * d.x + m.m[6] * d.y + m.m[10] * d.z};
}

Mat4 transpose(const Mat4& a) {
  Mat4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i * 4 + j] = a.m[j * 4 + i];
  return r;
}

Mat4 inverse(const Mat4& a) {
  const float* m = a.m;
  float inv[16];
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
           m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
            m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
           m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  Mat4 r;
  // r is still the identity here. The determinant shrinks with the cube of a uniform scale: 1e-11
  // gives about 1e-33, so the identity comes back, not an inverse.
  if (std::fabs(det) < 1e-30f) return r;
  float id = 1.0f / det;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * id;
  return r;
}

Mat4 mat4_translation(const Vec3& t) {
  Mat4 r;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

Mat4 mat4_scale(const Vec3& s) {
  Mat4 r;
  r.m[0] = s.x;
  r.m[5] = s.y;
  r.m[10] = s.z;
  return r;
}

Mat4 mat4_rotation_euler(const Vec3& e) {
  // Ry * Rx * Rz written out: columns are the rotated basis vectors.
  float cx = std::cos(e.x), sx = std::sin(e.x);
  float cy = std::cos(e.y), sy = std::sin(e.y);
  float cz = std::cos(e.z), sz = std::sin(e.z);
  Mat4 r;
  r.at(0, 0) = cy * cz + sy * sx * sz;
  r.at(0, 1) = -cy * sz + sy * sx * cz;
  r.at(0, 2) = sy * cx;
  r.at(1, 0) = cx * sz;
  r.at(1, 1) = cx * cz;
  r.at(1, 2) = -sx;
  r.at(2, 0) = -sy * cz + cy * sx * sz;
  r.at(2, 1) = sy * sz + cy * sx * cz;
  r.at(2, 2) = cy * cx;
  return r;
}

Mat4 mat4_from_quat(const Quat& q) {
  float x = q.x, y = q.y, z = q.z, w = q.w;
  float n = x * x + y * y + z * z + w * w;
  // Dividing by the squared length lets a non-unit quaternion give a pure rotation: (0, 2, 0, 2)
  // has n = 8 and s = 0.25, the same 90° about y as its unit form. The zero quaternion gets s = 0,
  // so the identity.
  float s = n > 0 ? 2.0f / n : 0.0f;
  Mat4 r;
  r.at(0, 0) = 1 - s * (y * y + z * z);
  r.at(0, 1) = s * (x * y - z * w);
  r.at(0, 2) = s * (x * z + y * w);
  r.at(1, 0) = s * (x * y + z * w);
  r.at(1, 1) = 1 - s * (x * x + z * z);
  r.at(1, 2) = s * (y * z - x * w);
  r.at(2, 0) = s * (x * z - y * w);
  r.at(2, 1) = s * (y * z + x * w);
  r.at(2, 2) = 1 - s * (x * x + y * y);
  return r;
}

Mat4 mat4_trs(const Vec3& t, const Vec3& euler, const Vec3& s) {
  Mat4 r = mat4_rotation_euler(euler);
  for (int i = 0; i < 3; ++i) {
    r.m[i] *= s.x;
    r.m[4 + i] *= s.y;
    r.m[8 + i] *= s.z;
  }
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

void decompose(const Mat4& m, Vec3& t, Vec3& euler, Vec3& s) {
  t = m.origin();
  Vec3 c0 = m.col3(0), c1 = m.col3(1), c2 = m.col3(2);
  s = {length(c0), length(c1), length(c2)};
  // Column lengths lose the sign, so which axis was mirrored can't be known. Negating s.x flips r0
  // and leaves a proper rotation: scale (1, -1, 1) comes back as (-1, 1, 1) with a half turn about
  // z.
  if (dot(cross(c0, c1), c2) < 0) s.x = -s.x;  // a mirror goes into x
  // An axis scaled to zero has no direction; a unit axis stands in to avoid dividing by zero.
  Vec3 r0 = s.x != 0 ? c0 / s.x : Vec3{1, 0, 0};
  Vec3 r1 = s.y != 0 ? c1 / s.y : Vec3{0, 1, 0};
  Vec3 r2 = s.z != 0 ? c2 / s.z : Vec3{0, 0, 1};
  // For R = Ry*Rx*Rz: R[1][2] = -sin x, R[0][2] = sin y cos x, R[2][2] = cos y cos x,
  // R[1][0] = cos x sin z, R[1][1] = cos x cos z.
  float m12 = r2.y;
  // Rounding can push the value just past 1, where asin gives NaN.
  float sx = std::clamp(-m12, -1.0f, 1.0f);
  euler.x = std::asin(sx);
  // Within about 0.26° of ±90° pitch, cos x is near zero and both atan2 calls would work on noise.
  // There y and z turn about the same axis: pitch 90° with y 50° and z 20° comes back as y 30°, z
  // 0.
  if (std::fabs(m12) < 0.99999f) {
    euler.y = std::atan2(r2.x, r2.z);
    euler.z = std::atan2(r0.y, r1.y);
  } else {
    // Gimbal lock: put the whole turn into y.
    euler.y = std::atan2(-r0.z, r0.x);
    euler.z = 0;
  }
}

// Depth runs from -1 at distance n to 1 at distance f, as GL expects; n must be above zero and
// differ from f.
Mat4 perspective(float fov_y_deg, float aspect, float n, float f) {
  float t = 1.0f / std::tan(deg_to_rad(fov_y_deg) * 0.5f);
  Mat4 r;
  r.m[0] = t / aspect;
  r.m[5] = t;
  r.m[10] = (f + n) / (n - f);
  r.m[11] = -1;
  r.m[14] = 2 * f * n / (n - f);
  r.m[15] = 0;
  return r;
}

Mat4 ortho(float l, float r, float b, float t, float n, float f) {
  Mat4 o;
  o.m[0] = 2 / (r - l);
  o.m[5] = 2 / (t - b);
  o.m[10] = -2 / (f - n);
  o.m[12] = -(r + l) / (r - l);
  o.m[13] = -(t + b) / (t - b);
  o.m[14] = -(f + n) / (f - n);
  return o;
}

Mat4 look_at_view(const Vec3& eye, const Vec3& target, const Vec3& up) {
  Vec3 fwd = normalize(target - eye);
  Vec3 right = normalize(cross(fwd, up));
  // Looking straight along up leaves no cross product, so z stands in as the up direction.
  if (length(right) < 1e-6f) right = normalize(cross(fwd, Vec3{0, 0, 1}));
  Vec3 u = cross(right, fwd);
  Mat4 r;
  r.at(0, 0) = right.x;
  r.at(0, 1) = right.y;
  r.at(0, 2) = right.z;
  r.at(1, 0) = u.x;
  r.at(1, 1) = u.y;
  r.at(1, 2) = u.z;
  r.at(2, 0) = -fwd.x;
  r.at(2, 1) = -fwd.y;
  r.at(2, 2) = -fwd.z;
  // The translation is the negated eye in camera axes, which puts the eye at the origin. The z row
  // is -fwd, so its sign cancels to plus.
  r.at(0, 3) = -dot(right, eye);
  r.at(1, 3) = -dot(u, eye);
  r.at(2, 3) = dot(fwd, eye);
  return r;
}

Vec3 euler_facing(const Vec3& dir) {
  Vec3 d = normalize(dir);
  float horiz = std::sqrt(d.x * d.x + d.z * d.z);
  // A vertical direction has no yaw, so 0 is used: (0, 1, 0) gives pitch 90°, yaw 0. (-1, 0, 0)
  // gives yaw 90°.
  float yaw = horiz > 1e-6f ? std::atan2(-d.x, -d.z) : 0.0f;
  return {std::atan2(d.y, horiz), yaw, 0};
}

void Aabb::add(const Vec3& p) {
  min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
  max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

void Aabb::add(const Aabb& b) {
  // An empty box's corners are ±1e30, and adding them would blow this box up to that size.
  if (b.empty()) return;
  add(b.min);
  add(b.max);
}

Aabb transform_aabb(const Mat4& m, const Aabb& b) {
  Aabb r;
  if (b.empty()) return r;
  // Arvo's method: the new extent is the sum of absolute column contributions.
  Vec3 c = transform_point(m, b.center());
  Vec3 h = b.size() * 0.5f;
  // Absolute values keep the box around every corner: half size 1 turned 45° about y reaches 0.707
  // + 0.707 = 1.414 in x and z.
  Vec3 e{std::fabs(m.m[0]) * h.x + std::fabs(m.m[4]) * h.y + std::fabs(m.m[8]) * h.z,
         std::fabs(m.m[1]) * h.x + std::fabs(m.m[5]) * h.y + std::fabs(m.m[9]) * h.z,
         std::fabs(m.m[2]) * h.x + std::fabs(m.m[6]) * h.y + std::fabs(m.m[10]) * h.z};
  r.min = c - e;
  r.max = c + e;
  return r;
}

Frustum frustum_from(const Mat4& vp) {
  Frustum f;
  auto row = [&](int r, int c) { return vp.at(r, c); };
  for (int i = 0; i < 3; ++i) {
    for (int sgn = 0; sgn < 2; ++sgn) {
      float* p = f.planes[i * 2 + sgn];
      float s = sgn == 0 ? 1.0f : -1.0f;
      // A point is inside when -w <= x <= w in clip space, and likewise for y and z, so the rows w
      // + x and w - x give planes that are positive inside.
      for (int c = 0; c < 4; ++c) p[c] = row(3, c) + s * row(i, c);
      // Unit normals make p[3] a world distance, which the margin in frustum_intersects relies on.
      float l = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
      if (l > 0)
        for (int c = 0; c < 4; ++c) p[c] /= l;
    }
  }
  return f;
}

bool frustum_intersects(const Frustum& f, const Aabb& b, float margin) {
  if (b.empty()) return false;
  for (const auto& p : f.planes) {
    // The box corner furthest along the plane normal.
    Vec3 v{p[0] >= 0 ? b.max.x : b.min.x, p[1] >= 0 ? b.max.y : b.min.y,
           p[2] >= 0 ? b.max.z : b.min.z};
    // If even this corner is outside, the whole box is: normal (1, 0, 0) with w 5 and a box
    // reaching up to x = -6 gives -1, culled at margin 0 but kept at margin 2. Passing every plane
    // doesn't prove overlap: a box beyond a frustum corner can pass too.
    if (p[0] * v.x + p[1] * v.y + p[2] * v.z + p[3] < -margin) return false;
  }
  return true;
}

}  // namespace zv::gfx
