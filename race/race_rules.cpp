/*
 * Turns loosely typed race data and checkpoint positions into plain values that scene code can
 * apply directly. The JSON readers swap missing, non-numeric or non-finite numbers for defaults,
 * so the geometry helpers work from finite points. Checkpoints stay in driving order, and the
 * road, the turn boards and the start camera derive their directions from entries near each other
 * in that list. Nothing is kept here between calls; the one lasting state is the caller's sample
 * buffer, which push_snap_sample edits in place.
 */
#include "race/race_rules.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace zv {

using gfx::Vec3;

gfx::Vec3 read_vec3(const Json& arr) {
  if (!arr.is_array()) return {};
  auto at = [&arr](size_t i) {
    return i < arr.size() ? static_cast<float>(jfloat_v(arr[i], 0.0)) : 0.0f;
  };
  // The finite test below drops the whole vector: [1, 1e39, 2] gives (0, 0, 0), while a text in
  // the middle gives (1, 0, 2).
  Vec3 v{at(0), at(1), at(2)};
  // A huge number read as a float is infinite, and one infinite point spreads NaN into every
  // box, camera and cell that uses it.
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return {};
  return v;
}

Json capped_list(const Json& d, const char* key, size_t cap, bool& cut) {
  const Json& list = jarr(d, key);
  if (list.size() <= cap) return list;
  // The flag is set here and cleared nowhere, so the caller starts it at false and can pass one
  // flag through several lists.
  cut = true;
  return Json(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(cap));
}

float finite_f32(double v, float def) {
  const float f = static_cast<float>(v);
  return std::isfinite(f) ? f : def;
}

Vec3 finite_or(const Vec3& v, const Vec3& def) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) ? v : def;
}

std::vector<Vec3> read_checkpoints(const Json& list) {
  std::vector<Vec3> out;
  if (!list.is_array()) return out;
  out.reserve(list.size());
  for (const Json& cp : list) out.push_back(read_vec3(cp));
  return out;
}

std::vector<RoadSegment> placeholder_road_segments(const std::vector<Vec3>& cps) {
  std::vector<RoadSegment> out;
  const size_t n = cps.size();
  if (n <= 2) return out;
  for (size_t i = 0; i < n; ++i) {
    const Vec3 a = cps[i] - Vec3{0, 0.12f, 0};
    const Vec3 b = cps[(i + 1) % n] - Vec3{0, 0.12f, 0};
    const Vec3 d = b - a;
    const float len = gfx::length(d);
    // The lower bound also keeps duplicate checkpoints from dividing by zero below.
    if (len < 0.2f || len > 65.0f) continue;
    const Vec3 dir = d / len;
    RoadSegment s;
    s.center = (a + b) * 0.5f;
    // The box is centred, so a 10 m step gives 10.6 m, 0.3 m past each end, and neighbours overlap
    // at a bend.
    s.length = len + 0.6f;
    // A nearly vertical segment has no yaw to take; its box stays as built.
    if (std::fabs(dir.y) < 0.98f) s.rotation = gfx::euler_facing(dir);
    out.push_back(s);
  }
  return out;
}

float wrap_angle(float a) {
  const float two_pi = 2.0f * gfx::PI;
  // fmod keeps the sign of its first operand, hence the correction below. For a = -3pi/2 the sum
  // is -pi/2, the correction makes it 3pi/2, and the result is pi/2; exactly pi comes out as -pi.
  a = std::fmod(a + gfx::PI, two_pi);
  if (a < 0) a += two_pi;
  return a - gfx::PI;
}

std::vector<TurnBoard> turn_boards(const std::vector<Vec3>& cps) {
  std::vector<TurnBoard> out;
  const int n = static_cast<int>(cps.size());
  if (n < 6) return out;
  Vec3 last{1e9f, 0, 1e9f};
  // The bounds keep c - 2 and c + 2 inside the list without wrapping; with 6 checkpoints only c =
  // 2 is tried.
  for (int c = 2; c < n - 2; c += 2) {
    const Vec3 a = cps[c - 2], b = cps[c], cc = cps[c + 2];
    const float ux = b.x - a.x, uz = b.z - a.z, vx = cc.x - b.x, vz = cc.z - b.z;
    const float lu = std::sqrt(ux * ux + uz * uz), lv = std::sqrt(vx * vx + vz * vz);
    if (lu < 1.5f || lu > 50.0f || lv < 1.5f || lv > 50.0f) continue;
    // Heading 0 looks along -z. A leg toward -z followed by one toward -x gives h1 = 0, h2 = pi/2
    // and a bend of +90 degrees, a left turn whose board goes to +x, the outer side.
    const float h1 = std::atan2(-ux, -uz), h2 = std::atan2(-vx, -vz);
    const float bend = wrap_angle(h2 - h1);
    if (std::fabs(bend) < gfx::deg_to_rad(38.0f)) continue;
    if (gfx::length(b - last) <= 22.0f) continue;
    last = b;
    const bool left = bend > 0;
    const float tx = ux / lu, tz = uz / lu;
    Vec3 normal{-tz, 0, tx};  // right-hand normal of the first leg
    if (!left) normal = -normal;
    out.push_back({c, left, b + normal * 3.6f + Vec3{0, 1.45f, 0}, h1});
  }
  return out;
}

StartCamera start_camera(const Vec3& root, float yaw, float distance_factor, float height,
                         const std::vector<Vec3>& cps) {
  const float dist = 2.95f * distance_factor;
  // A kart at yaw 0 faces -z, so (sin yaw, cos yaw) points out of its back, toward +z.
  Vec3 cam = root + Vec3{std::sin(yaw), 0, std::cos(yaw)} * dist + Vec3{0, height, 0};
  if (cps.size() >= 2) {
    const float dx = cps[1].x - cps[0].x, dz = cps[1].z - cps[0].z;
    const float len = std::sqrt(dx * dx + dz * dz);
    if (len > 1e-4f) {
      const float rx = -dz / len, rz = dx / len;
      const float lat = (cam.x - cps[0].x) * rx + (cam.z - cps[0].z) * rz;
      // Zero inside the corridor. At lat = 3.0 it is 0.8, and the camera slides back 0.8 m
      // sideways without moving along the track.
      const float over = lat - std::clamp(lat, -2.2f, 2.2f);
      cam.x -= rx * over;
      cam.z -= rz * over;
    }
  }
  return {cam, root + Vec3{0, 0.58f, 0}};
}

CountdownSound countdown_sound(int sec) {
  switch (sec) {
    case 3: return {"sfx_countdown.ogg", 0.92f, 0.85f};
    case 2: return {"sfx_countdown.ogg", 1.02f, 0.88f};
    case 1: return {"sfx_countdown.ogg", 1.15f, 0.92f};
    case 0: return {"sfx_nitro.ogg", 1.36f, 0.95f};
    default: return {nullptr};
  }
}

std::string track_cell_key(float min_x, float max_x, float min_z, float max_z) {
  const float w = max_x - min_x, d = max_z - min_z;
  if (std::sqrt(w * w + d * d) >= 160.0f) return "global";
  const double cx = (min_x + max_x) * 0.5, cz = (min_z + max_z) * 0.5;
  // floor, not truncation, keeps the cells either side of zero apart: a centre at -60 gives -60 /
  // 55 = -1.09 and cell -2, one at -10 gives cell -1.
  const auto cell = [](double c) {
    // Positions past any real track read as the outermost cell, not as an overflowed cast.
    return static_cast<long long>(std::clamp(std::floor(c / 55.0), -1e9, 1e9));
  };
  return std::to_string(cell(cx)) + "_" + std::to_string(cell(cz));
}

void sampled_extent(const std::vector<Vec3>& positions, float& min_x, float& max_x, float& min_z,
                    float& max_z) {
  min_x = min_z = 1e30f;
  max_x = max_z = -1e30f;
  // At least 1, or the loop would not advance. 480 positions give k = 10 and 48 samples; an empty
  // list leaves the inverted start values, which track_cell_key reads as "global".
  const size_t k = std::max<size_t>(1, positions.size() / 48);
  for (size_t i = 0; i < positions.size(); i += k) {
    min_x = std::min(min_x, positions[i].x);
    max_x = std::max(max_x, positions[i].x);
    min_z = std::min(min_z, positions[i].z);
    max_z = std::max(max_z, positions[i].z);
  }
}

std::string safe_variant_key(const std::string& raw) {
  const bool ok =
      !raw.empty() && raw.size() <= 32 && std::all_of(raw.begin(), raw.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
      });
  return ok ? raw : "boy_1";
}

FlameLook flame_look(const std::string& mode) {
  if (mode == "CWW")
    return {false,
            {1.0f, 0.56f, 1.0f, 0.98f},
            {1.0f, 0.35f, 0.85f, 0.92f},
            {1.0f, 0.28f, 0.78f, 1},
            {1.0f, 0.30f, 0.85f, 1},
            {1.26f, 1.26f, 1.48f}};
  if (mode == "TEAM_NITRO")
    return {false,
            {0.35f, 0.98f, 1.0f, 0.98f},
            {0.14f, 0.88f, 1.0f, 0.94f},
            {0.12f, 0.82f, 1.0f, 1},
            {0.15f, 0.86f, 1.0f, 1},
            {1.22f, 1.22f, 1.40f}};
  if (mode == "NITRO")
    return {true,
            {1.0f, 0.88f, 0.62f, 0.98f},
            {1.0f, 0.55f, 0.12f, 0.92f},
            {1.0f, 0.45f, 0.05f, 1},
            {1.0f, 0.48f, 0.08f, 1},
            {1.14f, 1.14f, 1.30f}};
  return {false,
          {0.55f, 0.96f, 1.0f, 0.92f},
          {0.18f, 0.88f, 1.0f, 0.86f},
          {0.15f, 0.78f, 1.0f, 1},
          {0.22f, 0.88f, 1.0f, 1},
          {1, 1, 1}};
}

bool push_snap_sample(std::vector<SnapSample>& buf, const SnapSample& s) {
  const bool has_server =
      std::any_of(buf.begin(), buf.end(), [](const SnapSample& x) { return x.server_timed; });
  if (s.server_timed && !has_server) {
    // The load's samples are on the client's clock; the server's clock may start anywhere.
    buf.clear();
  } else if (!s.server_timed && has_server) {
    return false;  // a stray unstamped snapshot mid-race: its time is on another base
  }
  // A sample more than a second older than the newest is the server's clock jumping back: the
  // old timeline is gone, and refusing would freeze the kart for the length of the jump.
  if (!buf.empty() && s.t < buf.back().t - 1.0) buf.clear();
  // With the newest at 10.0, a sample at 9.5 or 10.0005 is dropped, while one at 8.9 has already
  // emptied the buffer above. The negated test also turns away a NaN time.
  if (!buf.empty() && !(s.t > buf.back().t + 0.001)) return false;
  buf.push_back(s);
  if (buf.size() > MAX_SNAP_SAMPLES) buf.erase(buf.begin(), buf.end() - MAX_SNAP_SAMPLES);
  return true;
}

}  // namespace zv
