// The showroom's hangar: floor, floor lines, backdrop, turntable with its two rings, three lights,
// the turntable node and the two 3D labels.
#include "core/asset_mgr.h"
#include "core/main.h"
#include "engine/gfx/primitives.h"
#include "presentation/showroom.h"
#include "presentation/showroom_rules.h"

namespace zv {
namespace {

using gfx::add_mesh;
using gfx::deg_to_rad;
using gfx::make_material;
using gfx::MeshInstance3D;
using gfx::Node3D;
using gfx::Vec3;

// A hidden tag that keeps its size on screen and faces the camera.
gfx::Label3D* add_tag(Node3D& parent, const char* name, int font_size, float pixel_size,
                      int outline, Vec3 pos) {
  gfx::Label3D* l = gfx::add_label(parent, name, "", font_size, pixel_size, outline, pos);
  l->fixed_size = true;
  l->billboard = gfx::Billboard::enabled;
  l->visible = false;
  return l;
}

// A thin glowing ring set to its middle into the turntable: only the tube's upper half is seen,
// so only it is built. The tube, a few pixels across, needs few sides (six round the whole tube
// look as round as eight, and a software rasteriser shades every block of pixels once per
// triangle on it), its circle more segments than the default so its outline stays round
// (576 triangles where a whole tube with the default counts has 4 096).
gfx::TorusOptions ring_shape(float inner, float outer) {
  return {.inner_radius = inner,
          .outer_radius = outer,
          .rings = 96,
          .ring_segments = 3,
          .upper_half = true};
}

}  // namespace

void Showroom::_setup_showroom() {
  Node3D* scene = m_.scene_root();
  if (!scene || showroom_root) return;
  Node3D* root = scene->add_child(gfx::make_node<Node3D>("ShowroomRoot"));
  showroom_root = root;
  build_hangar(*root);
  turntable_node = root->add_child(gfx::make_node<Node3D>("Turntable"));
  // The labels stand on the root, so they do not turn with the turntable.
  _showroom_title_lbl = add_tag(*root, "ShowroomTitle", 24, 0.00105f, 8, SHOWROOM_TITLE_POS);
  gfx::Label3D* name = add_tag(*root, "ShowroomName", 19, 0.00095f, 6, SHOWROOM_NAME_POS);
  name->modulate = {0.95f, 0.98f, 1.0f, 1};
  name->outline_modulate = {0.02f, 0.06f, 0.14f, 0.92f};
  _showroom_name_lbl = name;
  _refresh_showroom_models(26144, "boy_1", 14337, 0, 0, 12044, 0);
  if (auto* cam = m_.main_cam.get()) {
    cam->fov = SHOWROOM_STANDARD_POSE.fov_deg;
    cam->look_at_from_position(SHOWROOM_STANDARD_POSE.pos, SHOWROOM_STANDARD_POSE.look_at);
  }
}

void Showroom::build_hangar(Node3D& root) {
  // Nothing lies under the floor: in the shadow map it would only cost.
  add_mesh(root, "Floor",
           gfx::make_cylinder({.top_radius = 13.0f, .bottom_radius = 13.0f, .height = 0.08f},
                              make_material({.albedo = {0.03f, 0.05f, 0.09f, 1},
                                             .metallic = 0.72f,
                                             .roughness = 0.22f,
                                             .emission_enabled = true,
                                             .emission = {0.02f, 0.05f, 0.11f, 1},
                                             .emission_energy = 0.35f})),
           {0, -0.095f, 0})
      ->cast_shadow = false;
  // Six boxes through the centre; i and i + 3 coincide, so three lines show, each drawn twice.
  gfx::MeshRef line =
      gfx::make_box({0.032f, 0.006f, 5.2f}, make_material({.albedo = {0.06f, 0.84f, 1.0f, 0.22f},
                                                           .shading = gfx::Shading::unshaded,
                                                           .transparency = gfx::Transparency::alpha,
                                                           .blend = gfx::BlendMode::add}));
  for (int i = 0; i < 6; ++i)
    add_mesh(root, "FloorLine", line, {0, -0.050f, 0}, {0, deg_to_rad(i * 60.0f) + 0.26f, 0})
        ->cast_shadow = false;
  // The backdrop's picture is magnified wherever the showroom's cameras see it: plain bilinear
  // filtering gives the same pixels as mipmaps without the per-pixel level choice.
  const gfx::TextureId bg = m_.assets.load_tex(HANGAR_BACKDROP);
  if (gfx::is_valid(bg)) {
    _showroom_backdrop_mat = make_material({.albedo = {0.94f, 0.96f, 1.0f, 1},
                                            .albedo_texture = bg,
                                            .shading = gfx::Shading::unshaded,
                                            .filter = gfx::TextureFilter::linear});
    add_mesh(root, "Backdrop", gfx::make_quad({23.5f, 13.2f}, _showroom_backdrop_mat),
             {0.42f, 2.38f, -5.25f}, {0, deg_to_rad(-11.5f), 0})
        ->cast_shadow = false;
  }
  add_mesh(root, "TurntableBase",
           gfx::make_cylinder(
               {.top_radius = 1.90f, .bottom_radius = 2.06f, .height = 0.055f},
               make_material(
                   {.albedo = {0.04f, 0.06f, 0.11f, 1}, .metallic = 0.86f, .roughness = 0.22f})),
           {0, -0.035f, 0});
  add_mesh(root, "TurntableTop",
           gfx::make_cylinder({.top_radius = 1.64f, .bottom_radius = 1.74f, .height = 0.06f},
                              make_material({.albedo = {0.05f, 0.09f, 0.16f, 1},
                                             .metallic = 0.80f,
                                             .roughness = 0.18f,
                                             .emission_enabled = true,
                                             .emission = {0.04f, 0.22f, 0.48f, 1},
                                             .emission_energy = 0.34f})),
           {0, -0.005f, 0});
  _showroom_ring_outer_mat = make_material({.albedo = {0.0f, 0.94f, 1.0f, 1},
                                            .emission_enabled = true,
                                            .emission = {0.0f, 0.90f, 1.0f, 1},
                                            .emission_energy = 2.2f});
  add_mesh(root, "OuterRing", gfx::make_torus(ring_shape(1.85f, 1.90f), _showroom_ring_outer_mat),
           {0, -0.008f, 0});
  _showroom_ring_inner_mat = make_material({.albedo = {1.0f, 0.84f, 0.22f, 1},
                                            .emission_enabled = true,
                                            .emission = {1.0f, 0.78f, 0.16f, 1},
                                            .emission_energy = 1.9f});
  add_mesh(root, "InnerRing", gfx::make_torus(ring_shape(1.59f, 1.635f), _showroom_ring_inner_mat),
           {0, 0.024f, 0});
  const struct {
    const char* name;
    Vec3 pos;
    float range, energy;
    Color color;
  } lights[] = {{"KeyLight", {0.6f, 3.8f, 3.2f}, 18.0f, 2.75f, {0.98f, 0.98f, 1.0f, 1}},
                {"CyanLight", {-2.6f, 2.3f, -1.6f}, 10.5f, 1.35f, {0.14f, 0.90f, 1.0f, 1}},
                {"GoldLight", {2.4f, 2.2f, 1.5f}, 9.5f, 1.05f, {1.0f, 0.84f, 0.36f, 1}}};
  for (const auto& l : lights) {
    auto* n = root.add_child(gfx::make_node<gfx::Light3D>(gfx::LightType::omni, l.name));
    n->position = l.pos;
    n->range = l.range;
    n->energy = l.energy;
    n->color = l.color;
  }
}

}  // namespace zv
