/*
 * Turns item ids and grade letters into fixed colours. Listed kart ids get a hand-picked style;
 * others fall through to a hash of the id, which hsv() turns into a colour. Nothing is stored, so
 * an id gives the same result on each call.
 */
#include "tools/assetgen/palette.h"

#include <cmath>

namespace zv::assetgen {

Col3 hsv(float h, float s, float v) {
  // Wraps the hue, so 1.25 and -0.75 both mean 0.25. A tiny negative hue can round up to 1.0 here,
  // and the % 6 below then sends it to sector 0, red.
  h = h - std::floor(h);
  float i = std::floor(h * 6.0f), f = h * 6.0f - i;
  float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
  switch (int(i) % 6) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

Col3 id_color(int64_t id, float sat, float val) {
  // The multiplier scatters neighbouring ids over the 32-bit range. Only the top 24 bits are used,
  // since a float holds them exactly and the hue therefore stays below 1.
  uint32_t h = uint32_t(id) * 2654435761u;
  return hsv(float(h >> 8) / float(1u << 24), sat, val);
}

Col3 grade_color(const std::string& g) {
  if (g == "T") return {1.0f, 0.36f, 0.26f};
  if (g == "S") return {1.0f, 0.78f, 0.16f};
  if (g == "A") return {0.78f, 0.38f, 1.0f};
  if (g == "B") return {0.22f, 0.72f, 1.0f};
  return {0.54f, 0.68f, 0.82f};
}

KartStyle kart_style(int64_t id) {
  switch (id) {
    // The signature sets: ice cyan, gold, violet, emerald, plasma blue.
    case 11376: return {{0.78f, 0.94f, 1.0f}, {0.20f, 0.70f, 0.95f}, {0.36f, 0.90f, 1.0f}, 2};
    case 13703: return {{1.0f, 0.80f, 0.22f}, {0.20f, 0.14f, 0.08f}, {1.0f, 0.78f, 0.14f}, 1};
    case 26144: return {{0.98f, 0.74f, 0.16f}, {0.95f, 0.95f, 0.92f}, {1.0f, 0.80f, 0.16f}, 2};
    case 15456: return {{0.56f, 0.18f, 0.86f}, {0.98f, 0.42f, 1.0f}, {0.90f, 0.20f, 0.96f}, 2};
    case 19298: return {{0.10f, 0.72f, 0.42f}, {0.06f, 0.18f, 0.14f}, {0.16f, 0.96f, 0.56f}, 1};
    case 20761: return {{0.18f, 0.40f, 0.95f}, {0.85f, 0.92f, 1.0f}, {0.32f, 0.66f, 1.0f}, 1};
    case 10020: return {{0.95f, 0.30f, 0.18f}, {0.98f, 0.92f, 0.80f}, {1.0f, 0.6f, 0.2f}, 0};
    case 10024: return {{0.20f, 0.62f, 0.95f}, {0.98f, 0.98f, 0.98f}, {0.4f, 0.8f, 1.0f}, 0};
    case 10590: return {{0.16f, 0.46f, 0.78f}, {0.92f, 0.96f, 1.0f}, {0.3f, 0.8f, 1.0f}, 1};
    case 11147: return {{0.88f, 0.66f, 0.36f}, {0.42f, 0.26f, 0.14f}, {1.0f, 0.7f, 0.3f}, 0};
    case 10900: return {{0.86f, 0.08f, 0.12f}, {0.12f, 0.12f, 0.14f}, {1.0f, 0.3f, 0.2f}, 1};
    case 11371: return {{1.0f, 0.42f, 0.10f}, {1.0f, 0.86f, 0.20f}, {1.0f, 0.5f, 0.1f}, 2};
    case 12258: return {{0.78f, 0.80f, 0.86f}, {0.16f, 0.20f, 0.30f}, {0.6f, 0.8f, 1.0f}, 1};
    default: break;
  }
  // Unlisted ids share one colour between body and glow, and id % 3 picks the shape: 100 gives 1,
  // the wedge.
  Col3 c = id_color(id, 0.75f, 0.92f);
  return {c, {0.95f, 0.95f, 0.95f}, c, int(id % 3)};
}

}  // namespace zv::assetgen
