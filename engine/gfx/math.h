// Small 3D maths for the scene: vectors, colours, quaternions, 4x4 matrices and boxes.
//
// Conventions: y up, right-handed; a node faces its own -z. Euler angles (radians) apply the
// z angle first, then x, then y, so a rotation matrix is Ry * Rx * Rz. Matrices are column-major
// (m[col*4 + row]) like GL, and transform column vectors: p' = M * p.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/util/color.h"
#include "engine/util/vec2.h"

namespace zv::gfx {

constexpr float PI = 3.14159265358979323846f;
inline float deg_to_rad(float d) { return d * (PI / 180.0f); }
inline float rad_to_deg(float r) { return r * (180.0f / PI); }

using zv::Vec2;

struct Vec3 {
  float x = 0, y = 0, z = 0;
  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
  Vec3& operator-=(const Vec3& o) { return *this = *this - o; }
  Vec3& operator*=(float s) { return *this = *this * s; }
  bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
};
inline Vec3 mul(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(const Vec3& v) { return std::sqrt(dot(v, v)); }
// Unit vector along v; the zero vector stays zero.
inline Vec3 normalize(const Vec3& v) {
  float l = length(v);
  return l > 1e-20f ? v / l : Vec3{};
}
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

using zv::Color;
inline Color lerp(const Color& a, const Color& b, float t) { return Color::lerp(a, b, t); }

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
};
Quat quat_from_axis_angle(const Vec3& axis, float angle);
Quat operator*(const Quat& a, const Quat& b);
Quat quat_from_euler(const Vec3& euler);  // z first, then x, then y
Vec3 euler_from_quat(const Quat& q);      // inverse of quat_from_euler (pitch within ±90°)
Vec3 rotate(const Quat& q, const Vec3& v);

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  Vec3 col3(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2]}; }
  Vec3 origin() const { return col3(3); }
};
Mat4 operator*(const Mat4& a, const Mat4& b);
Vec3 transform_point(const Mat4& m, const Vec3& p);
Vec3 transform_dir(const Mat4& m, const Vec3& d);  // no translation
Mat4 inverse(const Mat4& m);                       // general inverse; singular gives identity
Mat4 transpose(const Mat4& m);
Mat4 mat4_translation(const Vec3& t);
Mat4 mat4_scale(const Vec3& s);
Mat4 mat4_rotation_euler(const Vec3& euler);  // Ry * Rx * Rz
Mat4 mat4_from_quat(const Quat& q);
Mat4 mat4_trs(const Vec3& t, const Vec3& euler, const Vec3& s);  // T * R * S
// Splits an affine matrix into position, Euler angles and scale (no shear).
void decompose(const Mat4& m, Vec3& t, Vec3& euler, Vec3& s);
Mat4 perspective(float fov_y_deg, float aspect, float znear, float zfar);
Mat4 ortho(float l, float r, float b, float t, float n, float f);
// A view matrix (world to camera) for an eye looking at target.
Mat4 look_at_view(const Vec3& eye, const Vec3& target, const Vec3& up);
// Euler angles (x pitch, y yaw, z 0) that turn -z to face along dir.
Vec3 euler_facing(const Vec3& dir);

// The yaw that faces a ground direction (dx, dz): atan2(-dx, -dz).
inline float yaw_facing(float dx, float dz) { return std::atan2(-dx, -dz); }

struct Aabb {
  Vec3 min{1e30f, 1e30f, 1e30f};
  Vec3 max{-1e30f, -1e30f, -1e30f};
  bool empty() const { return min.x > max.x; }
  void add(const Vec3& p);
  void add(const Aabb& b);
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
};
// The box around b after transforming it by m.
Aabb transform_aabb(const Mat4& m, const Aabb& b);

// A view frustum as six inward planes (xyz normal, w distance) from a view-projection matrix.
struct Frustum {
  float planes[6][4];
};
Frustum frustum_from(const Mat4& view_proj);
// False only when the box lies wholly outside one plane (grown by margin metres).
bool frustum_intersects(const Frustum& f, const Aabb& b, float margin = 0.0f);

}  // namespace zv::gfx
