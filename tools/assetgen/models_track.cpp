// Track models: a closed road loop with kerbs, edge lines, a chequered start line at the loop's
// first point (facing along the road), ground and themed scenery.
#include <cmath>
#include <vector>

#include "tools/assetgen/model_kit.h"
#include "tools/assetgen/models.h"

namespace zv::assetgen {

namespace {

constexpr float TAU_F = 6.2831853f;
constexpr int SAMPLES = 180;
constexpr float ROAD_W = 12.0f;

// t is a fraction of the lap. The shapes are built from sines and cosines of a full turn, so a t
// outside 0 to 1 wraps onto the same loop, which frames() relies on at both ends.
gfx::Vec3 centre_at(const TrackLook& look, float t) {
  const float a = t * TAU_F, s = look.size;
  float x = 0, z = 0;
  switch (look.shape) {
    case 1: {
      float r = 70.0f * (1.0f + 0.22f * std::cos(2 * a) + 0.08f * std::sin(3 * a));
      x = r * std::cos(a);
      z = r * std::sin(a) * 0.8f;
      break;
    }
    case 2: {
      float c = std::cos(a), sn = std::sin(a);
      // The power is taken of the magnitude and the sign put back, because pow of a negative base
      // with a fractional exponent is NaN. An exponent below 1 squares the oval off: at 45 degrees
      // the cosine 0.707 becomes 0.81.
      x = 110.0f * std::copysign(std::pow(std::fabs(c), 0.6f), c);
      // The wave is added only to the half where c is above 0. It joins without a step because
      // sin(4a) is 0 where c changes sign, at a quarter and three quarters of a lap.
      z = 45.0f * std::copysign(std::pow(std::fabs(sn), 0.6f), sn) +
          10.0f * std::sin(4 * a) * (c > 0 ? 1.0f : 0.0f);
      break;
    }
    case 3: {
      float r = 75.0f * (1.0f + 0.28f * std::sin(3 * a + 0.4f));
      x = r * std::cos(a);
      z = r * std::sin(a);
      break;
    }
    default: {
      float c = std::cos(a), sn = std::sin(a);
      x = 90.0f * std::copysign(std::pow(std::fabs(c), 0.5f), c);
      z = 55.0f * std::copysign(std::pow(std::fabs(sn), 0.5f), sn);
      break;
    }
  }
  return {x * s, 0, z * s};
}

struct Frame {
  gfx::Vec3 p, right;  // centre and unit right-hand normal (-tz, tx)
};

std::vector<Frame> frames(const TrackLook& look) {
  std::vector<Frame> out(SAMPLES);
  for (int i = 0; i < SAMPLES; ++i) {
    // The tangent is the chord between the neighbouring samples, as a true derivative would blow
    // up where a rooted sine or cosine crosses zero. For i = 0 the first point is at t = -1/180,
    // the same place as sample 179.
    gfx::Vec3 a = centre_at(look, float(i - 1) / SAMPLES),
              b = centre_at(look, float(i + 1) / SAMPLES);
    gfx::Vec3 t = gfx::normalize(b - a);
    out[size_t(i)] = {centre_at(look, float(i) / SAMPLES), {-t.z, 0, t.x}};
  }
  return out;
}

// A flat band between offsets o0 and o1 from the centre line at height y, over samples
// [from, to) (wrapping), as one surface.
gfx::SurfaceArrays band(const std::vector<Frame>& f, float o0, float o1, float y, int from,
                        int to) {
  gfx::SurfaceArrays s;
  // The end sample is included, so n steps give n + 1 vertex pairs. A full loop, 0 to 180, emits
  // sample 0 twice: the second copy carries v = 90 instead of 0, so the texture does not run
  // backwards across the closing quad.
  for (int k = from; k <= to; ++k) {
    const Frame& fr = f[size_t(k % SAMPLES)];
    s.positions.push_back(fr.p + fr.right * o0 + gfx::Vec3{0, y, 0});
    s.positions.push_back(fr.p + fr.right * o1 + gfx::Vec3{0, y, 0});
    s.normals.push_back({0, 1, 0});
    s.normals.push_back({0, 1, 0});
    s.uvs.push_back({0, float(k) * 0.5f});
    s.uvs.push_back({1, float(k) * 0.5f});
  }
  for (uint32_t q = 0; q + 1 < uint32_t(to - from + 1); ++q) {
    // Vertices a and a + 1 are this sample's o0 and o1 edges, a + 2 and a + 3 the next sample's.
    uint32_t a = q * 2;
    // Counter-clockwise seen from above whichever way the loop turns.
    gfx::Vec3 e1 = s.positions[a + 1] - s.positions[a], e2 = s.positions[a + 2] - s.positions[a];
    bool up = gfx::cross(e1, e2).y > 0;
    if (up) {
      for (uint32_t i : {a, a + 1, a + 2, a + 1, a + 3, a + 2}) s.indices.push_back(i);
    } else {
      for (uint32_t i : {a, a + 2, a + 1, a + 1, a + 2, a + 3}) s.indices.push_back(i);
    }
  }
  return s;
}

struct Theme {
  Col3 ground, road, kerb_a, kerb_b, line, prop_a, prop_b;
  float glow;  // emission of lines and props, 0 for none
};

Theme theme_of(int t) {
  switch (t) {
    case 1:
      return {{0.05f, 0.04f, 0.1f}, {0.08f, 0.08f, 0.12f}, {0.1f, 0.9f, 1.0f},  {1.0f, 0.2f, 0.8f},
              {0.3f, 0.95f, 1.0f},  {0.15f, 0.12f, 0.25f}, {1.0f, 0.2f, 0.85f}, 2.2f};
    case 2:
      return {{0.86f, 0.7f, 0.46f}, {0.3f, 0.27f, 0.26f}, {0.95f, 0.3f, 0.2f}, {0.98f, 0.95f, 0.9f},
              {0.98f, 0.9f, 0.6f},  {0.45f, 0.3f, 0.15f}, {0.2f, 0.55f, 0.2f}, 0.0f};
    case 3:
      return {{0.3f, 0.34f, 0.32f}, {0.2f, 0.2f, 0.22f}, {0.95f, 0.8f, 0.1f},  {0.1f, 0.1f, 0.1f},
              {0.9f, 0.9f, 0.9f},   {0.95f, 0.8f, 0.1f}, {0.46f, 0.46f, 0.5f}, 0.0f};
    case 4:
      return {
          {0.1f, 0.12f, 0.16f}, {0.14f, 0.15f, 0.18f}, {0.9f, 0.15f, 0.15f}, {0.95f, 0.95f, 0.95f},
          {0.95f, 0.85f, 0.5f}, {0.25f, 0.27f, 0.3f},  {1.0f, 0.8f, 0.45f},  1.8f};
    default:
      return {
          {0.32f, 0.6f, 0.28f},  {0.22f, 0.23f, 0.26f}, {0.9f, 0.12f, 0.12f}, {0.96f, 0.96f, 0.96f},
          {0.96f, 0.96f, 0.96f}, {0.4f, 0.26f, 0.14f},  {0.2f, 0.55f, 0.22f}, 0.0f};
  }
}

}  // namespace

bool write_track(const std::string& path, const TrackLook& look) {
  const Theme th = theme_of(look.theme);
  const std::vector<Frame> f = frames(look);
  ModelKit k("Track");
  const int root = k.root();
  const float half = ROAD_W * 0.5f;

  // Ground, sized to the loop.
  gfx::Aabb box_xz;
  for (const Frame& fr : f) box_xz.add(fr.p);
  gfx::Vec3 c = box_xz.center(), sz = box_xz.size();
  k.part("Ground", root, gfx::build_plane({sz.x + 160, sz.z + 160}),
         Mat{.color = th.ground, .roughness = 0.95f}, {c.x, 0, c.z});
  if (look.theme == 4 || look.theme == 2) {
    // Water beside the harbour and the coast.
    Mat water{.color = look.theme == 4 ? Col3{0.05f, 0.12f, 0.22f} : Col3{0.2f, 0.5f, 0.7f},
              .metallic = 0.3f,
              .roughness = 0.1f};
    // The ground ends 80 beyond the loop's largest z, while the water runs from 60 to 220 beyond
    // it. The overlap of 20 leaves no gap, and the water is hidden there because it lies 0.05
    // lower.
    k.part("Water", root, gfx::build_plane({sz.x + 400, 160}), water,
           {c.x, -0.05f, box_xz.max.z + 140});
  }
  k.part("Road", root, band(f, -half, half, 0.02f, 0, SAMPLES),
         Mat{.color = th.road, .roughness = 0.85f});
  Mat line{.color = th.line, .roughness = 0.6f};
  if (th.glow > 0) line.emission = th.line, line.emission_energy = th.glow;
  gfx::SurfaceArrays lines = band(f, -half + 0.3f, -half + 0.55f, 0.03f, 0, SAMPLES);
  append(lines, band(f, half - 0.55f, half - 0.3f, 0.03f, 0, SAMPLES));
  k.part("EdgeLines", root, lines, line);
  // Kerbs: alternating blocks outside both edges.
  gfx::SurfaceArrays ka, kb;
  // A block spans two samples, which makes 90 blocks. The even count matters: block 89 is kerb_b
  // and meets block 0 in kerb_a, so the colours also alternate across the seam. SAMPLES has to
  // stay a multiple of 4 for this.
  for (int i = 0; i < SAMPLES; i += 2) {
    gfx::SurfaceArrays& dst = (i / 2) % 2 ? kb : ka;
    append(dst, band(f, -half - 1.4f, -half, 0.04f, i, i + 2));
    append(dst, band(f, half, half + 1.4f, 0.04f, i, i + 2));
  }
  Mat kerb_a{.color = th.kerb_a, .roughness = 0.6f}, kerb_b{.color = th.kerb_b, .roughness = 0.6f};
  if (th.glow > 0) kerb_a.emission = th.kerb_a, kerb_a.emission_energy = th.glow * 0.5f;
  k.multi_part("Kerbs", root, {{ka, kerb_a}, {kb, kerb_b}});
  // The start line: a chequered band across the road at the first sample.
  {
    gfx::SurfaceArrays white, black;
    const Frame& s0 = f[0];
    // Undoes the quarter turn in Frame: right is (-tz, tx), so this gives back (tx, tz), the
    // direction of travel.
    gfx::Vec3 fwd{s0.right.z, 0, -s0.right.x};
    for (int col = 0; col < 12; ++col)
      for (int row = 0; row < 2; ++row) {
        gfx::Vec3 p =
            s0.p + s0.right * (-half + (col + 0.5f) * ROAD_W / 12) + fwd * ((row - 0.5f) * 1.0f);
        gfx::SurfaceArrays q =
            placed(gfx::build_plane({ROAD_W / 12, 1.0f}), p + gfx::Vec3{0, 0.035f, 0},
                   {0, std::atan2(fwd.x, fwd.z), 0});
        append((col + row) % 2 ? black : white, q);
      }
    k.multi_part("StartLine", root,
                 {{white, Mat{.color = {0.97f, 0.97f, 0.97f}, .roughness = 0.6f}},
                  {black, Mat{.color = {0.04f, 0.04f, 0.05f}, .roughness = 0.6f}}});
  }
  // Scenery: trees, palms, rocks, neon pylons or lamps along the outside of the loop.
  gfx::SurfaceArrays trunk, crown, glow_parts;
  for (int i = 3; i < SAMPLES; i += 6) {
    const Frame& fr = f[size_t(i)];
    for (int side : {-1, 1}) {
      // Leaves out one spot in three on either side, staggered between the sides: i = 3 has props
      // on both, i = 9 only on the right, i = 15 only on the left.
      if ((i / 6 + side) % 3 == 0) continue;
      // Distance and height vary by arithmetic on i, not by random numbers, so the same look gives
      // the same scenery each time. Props stand 13 to 17 from the centre line, while the kerbs
      // beside them end at 7.4.
      float off = half + 7.0f + float((i * 7) % 5);
      gfx::Vec3 p = fr.p + fr.right * (side * off);
      float h = 4.0f + float((i * 13) % 4);
      switch (look.theme) {
        case 1:
          append(trunk, placed(box(1.2f, h * 2.5f, 1.2f), p + gfx::Vec3{0, h * 1.25f, 0}));
          append(glow_parts, placed(box(1.3f, 0.35f, 1.3f), p + gfx::Vec3{0, h * 2.4f, 0}));
          append(glow_parts, placed(box(1.3f, 0.2f, 1.3f), p + gfx::Vec3{0, h * 1.2f, 0}));
          break;
        case 2:
          append(trunk, placed(cyl(0.25f, 0.4f, h * 1.4f, 8), p + gfx::Vec3{0, h * 0.7f, 0},
                               {0.15f, float(i), 0}));
          // 1.26 is about a fifth of a turn. The yaw is negated because a positive turn about y
          // swings +x towards -z, and the leaf's long x axis has to point away from the trunk.
          for (int l = 0; l < 5; ++l)
            append(crown, placed(ball(1.6f, -1, 8, 4),
                                 p + gfx::Vec3{std::cos(l * 1.26f) * 1.3f, h * 1.4f,
                                               std::sin(l * 1.26f) * 1.3f},
                                 {0, -l * 1.26f, 0.5f}, {1.4f, 0.15f, 0.45f}));
          break;
        case 3:
          append(crown, placed(ball(1.8f + float(i % 3), -1, 7, 5), p + gfx::Vec3{0, 0.6f, 0},
                               {float(i), float(i) * 0.7f, 0}, {1.2f, 0.7f, 1.0f}));
          break;
        case 4:
          append(trunk, placed(cyl(0.15f, 0.2f, 7.0f, 8), p + gfx::Vec3{0, 3.5f, 0}));
          append(glow_parts, placed(ball(0.5f, -1, 10, 6), p + gfx::Vec3{0, 7.2f, 0}));
          break;
        default:
          // The pieces stack by height: for h = 5 the trunk reaches 2.5, the lower cone spans 2.5
          // to 7.5 and the upper one 5 to 8.5, sunk into the lower.
          append(trunk, placed(cyl(0.3f, 0.4f, h * 0.5f, 8), p + gfx::Vec3{0, h * 0.25f, 0}));
          append(crown, placed(cyl(0.0f, 2.2f, h, 10), p + gfx::Vec3{0, h * 0.5f + h * 0.5f, 0}));
          append(crown, placed(cyl(0.0f, 1.7f, h * 0.7f, 10), p + gfx::Vec3{0, h * 1.35f, 0}));
          break;
      }
    }
  }
  std::vector<std::pair<gfx::SurfaceArrays, Mat>> scenery;
  // A theme fills only some of the three piles (rocks use just crown), and an empty one is left
  // out so that no surface without vertices is passed on.
  if (!trunk.positions.empty())
    scenery.push_back({trunk, Mat{.color = th.prop_a, .roughness = 0.8f}});
  if (!crown.positions.empty())
    scenery.push_back({crown, Mat{.color = th.prop_b, .roughness = 0.8f}});
  if (!glow_parts.positions.empty())
    scenery.push_back({glow_parts, Mat{.color = th.prop_b,
                                       .emission = th.prop_b,
                                       .emission_energy = th.glow > 0 ? th.glow : 1.5f}});
  if (!scenery.empty()) k.multi_part("Scenery", root, scenery);
  return k.save(path);
}

}  // namespace zv::assetgen
