// The kart's ground lift and the contact-shadow texture, shared by races and the showroom.
#include <algorithm>
#include <cmath>

#include "engine/gfx/scene_nodes.h"
#include "race/racer_nodes.h"

namespace zv {
namespace {

// Lowest mesh bottom under n: each mesh's box bottom plus its node's own y offset (the parents'
// offsets, turns and scales are left out, as the models are built flat).
void lowest_bottom(const gfx::Node3D& n, bool& found, float& lowest) {
  if (const auto* mi = n.as<gfx::MeshInstance3D>(); mi && mi->mesh && !mi->mesh->aabb().empty()) {
    const float bottom = mi->mesh->aabb().min.y + n.position.y;
    lowest = found ? std::min(lowest, bottom) : bottom;
    found = true;
  }
  for (size_t i = 0; i < n.child_count(); ++i) lowest_bottom(*n.child(i), found, lowest);
}

}  // namespace

double Racers::_compute_kart_ground_offset(const gfx::Node3D* model, int64_t kart_id,
                                           double scale) {
  auto it = _kart_ground_offset_cache.find(kart_id);
  if (it != _kart_ground_offset_cache.end()) return it->second * scale;
  bool found = false;
  float lowest = 0.0f;
  if (model) lowest_bottom(*model, found, lowest);
  const double lift = found ? std::clamp(-static_cast<double>(lowest), 0.11, 0.26) : 0.18;
  _kart_ground_offset_cache[kart_id] = lift;
  return lift * scale;
}

gfx::TextureId Racers::_get_contact_shadow_tex() {
  if (gfx::is_valid(_tex_contact_shadow)) return _tex_contact_shadow;
  constexpr int N = 64;
  constexpr float H = 31.5f;
  gfx::Image img = gfx::make_image(N, N, {0.02f, 0.03f, 0.06f, 0});
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const float nx = (x - H) / H, ny = (y - H) / H;
      const float r = std::sqrt(nx * nx + ny * ny);
      const float u = std::clamp((r - 0.32f) / 0.66f, 0.0f, 1.0f);
      const float a = std::clamp(1.0f - u * u * (3.0f - 2.0f * u), 0.0f, 1.0f) * 0.58f;
      img.set_pixel(x, y, {0.02f, 0.03f, 0.06f, a});
    }
  _tex_contact_shadow = gfx::make_texture(std::move(img), {.mipmaps = false, .repeat = false});
  return _tex_contact_shadow;
}

}  // namespace zv
