// Boost pads: the glowing strip with its rails, gate pillars and four chevrons, and the wave that
// runs along them. The missiles are in flying_missiles.cpp.
#include "presentation/boost_pads.h"

#include <cmath>

#include "core/main.h"
#include "engine/gfx/primitives.h"

namespace zv {
namespace {

// Builds the glowing boost pads of a race, runs the light wave over their chevrons and clears pads
// and missiles away together. _spawn_boost_pad_3d hangs each pad's parts under one root node,
// using shapes that ensure_pad_meshes builds once, and records the root with the pad's four
// chevron materials in boost_pad_nodes. update_boost_pad_wave later reaches the chevrons through
// that list alone, and _clear_race_objects frees the roots and empties it.
constexpr float PAD_WIDTH = 4.4f, PAD_LENGTH = 6.0f;
// The strip's edge is at 2.2, so a rail 0.14 wide covers 2.15 to 2.29 and hides the seam.
constexpr float RAIL_X = 2.22f;  // rails and pillars, both sides
// The four chevrons sit at z 2.05, 0.69, -0.67 and -2.03, nearly centred on the pad.
constexpr float CHEVRON_Z0 = 2.05f, CHEVRON_STEP = 1.36f;
// A leg 1.86 long turned by 32 degrees reaches about 0.79 sideways from its centre, so at 0.78 the
// two inner ends just meet in the middle.
constexpr float LEG_X = 0.78f, LEG_Y = 0.055f;
constexpr float LEG_YAW_DEG = 32.0f;
constexpr Color CHEVRON_CYAN{0.18f, 0.98f, 1.0f, 0.98f};
constexpr Color CHEVRON_GOLD{1.0f, 0.88f, 0.20f, 0.98f};

gfx::MaterialRef glow_material(const Color& c, bool additive, bool two_sided) {
  return gfx::make_material({.albedo = c,
                             .shading = gfx::Shading::unshaded,
                             .transparency = gfx::Transparency::alpha,
                             .blend = additive ? gfx::BlendMode::add : gfx::BlendMode::mix,
                             .cull = two_sided ? gfx::CullMode::disabled : gfx::CullMode::back});
}

gfx::MeshInstance3D* add_part(gfx::Node3D& root, const char* name, const gfx::MeshRef& mesh,
                              const gfx::MaterialRef& mat, gfx::Vec3 pos, gfx::Vec3 rot = {}) {
  gfx::MeshInstance3D* n = gfx::add_mesh(root, name, mesh, pos, rot);
  // The override sits on the node, so one shared leg mesh can show both chevron colours.
  n->material_override = mat;
  // A glowing decal on the road throws no shadow.
  n->cast_shadow = false;
  return n;
}

}  // namespace

// Alpha stays within 0.10 to 1.00. Each chevron trails the one before by 1.3 / 9, about 0.14 s.
float chevron_alpha(double t, int i) {
  return static_cast<float>(0.55 + 0.45 * std::sin(9.0 * t - 1.3 * i));
}

void BoostPads::ensure_pad_meshes() {
  // The base mesh stands for the whole set: once it exists, nothing below is built again.
  if (pad_base_mesh_) return;
  pad_base_mesh_ = gfx::make_box({PAD_WIDTH, 0.06f, PAD_LENGTH});
  pad_rail_mesh_ = gfx::make_box({0.14f, 0.10f, PAD_LENGTH});
  pad_pillar_mesh_ = gfx::make_cylinder(
      {.top_radius = 0.06f, .bottom_radius = 0.14f, .height = 2.60f, .radial_segments = 16});
  pad_leg_mesh_ = gfx::make_box({1.86f, 0.075f, 0.42f});
  pad_base_mat_ = gfx::make_material({.albedo = {0.02f, 0.24f, 0.48f, 0.88f},
                                      .shading = gfx::Shading::unshaded,
                                      .transparency = gfx::Transparency::alpha});
  pad_rail_mat_ = glow_material({0.0f, 0.96f, 1.0f, 0.95f}, true, false);
  pad_pillar_mat_ = glow_material({0.18f, 0.94f, 1.0f, 0.56f}, true, true);
}

void BoostPads::_spawn_boost_pad_3d(const Json& spec) {
  gfx::Node3D* race = m_.race_root.get();
  if (!race) return;
  ensure_pad_meshes();
  auto* root = race->add_child(gfx::make_node<gfx::Node3D>("BoostPad"));
  root->position = {static_cast<float>(jfloat(spec, "x", 0.0)),
                    static_cast<float>(jfloat(spec, "y", 0.0)) + PAD_LIFT,
                    static_cast<float>(jfloat(spec, "z", 0.0))};
  // The yaw is used as it comes, in radians, unlike the leg angle below, which is converted from
  // degrees.
  root->rotation = {0.0f, static_cast<float>(jfloat(spec, "yaw", 0.0)), 0.0f};
  add_part(*root, "PadBase", pad_base_mesh_, pad_base_mat_, {});
  for (float side : {-1.0f, 1.0f}) {
    add_part(*root, "PadRail", pad_rail_mesh_, pad_rail_mat_, {RAIL_X * side, 0.04f, 0.0f});
    // Half of the pillar's 2.60 height puts its foot level with the root.
    add_part(*root, "PadPillar", pad_pillar_mesh_, pad_pillar_mat_, {RAIL_X * side, 1.30f, 0.0f});
  }
  BoostPadNode entry{.root = root, .mats = {}};
  for (int i = 0; i < 4; ++i) {
    // Both legs of a chevron share this material, so one alpha change fades them together.
    entry.mats[i] = glow_material(i % 2 == 0 ? CHEVRON_CYAN : CHEVRON_GOLD, true, true);
    const float z = CHEVRON_Z0 - CHEVRON_STEP * static_cast<float>(i);
    // Each leg's outer end turns toward +z, so the two meet at a tip on the -z side.
    for (float s : {-1.0f, 1.0f})
      add_part(*root, "PadChevron", pad_leg_mesh_, entry.mats[i], {LEG_X * s, LEG_Y, z},
               {0.0f, gfx::deg_to_rad(-LEG_YAW_DEG * s), 0.0f});
  }
  boost_pad_nodes.push_back(std::move(entry));
}

// The step is ignored: alpha comes from the absolute clock, so skipped frames can't shift the
// wave.
void BoostPads::update_boost_pad_wave(double) {
  const double t = m_.now();
  for (BoostPadNode& pad : boost_pad_nodes)
    for (int i = 0; i < 4; ++i)
      if (pad.mats[i]) pad.mats[i]->albedo.a = chevron_alpha(t, i);
}

void BoostPads::_clear_race_objects() {
  // A root that is already gone is skipped. The shared meshes and materials stay for the next
  // pads.
  for (BoostPadNode& pad : boost_pad_nodes)
    if (gfx::Node3D* n = pad.root.get()) n->free();
  boost_pad_nodes.clear();
  for (FlyingMissile& fm : flying_missiles)
    if (gfx::Node3D* n = fm.node.get()) n->free();
  flying_missiles.clear();
}

}  // namespace zv
