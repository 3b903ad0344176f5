/*
 * Turns cosmetic ids into colours and model nodes. Three constant tables are searched from the
 * top, and an id found in no row gives a palette with is_s false or the TRANSPARENT colour. The
 * underglow builder chains two of these lookups, the underpan first and the kart's palette second.
 * It and the balloon builder are static and hand over an unattached node that the caller then
 * owns, while the wing builder loads a model through Main and attaches it to the racer itself.
 */
#include "presentation/kart_cosmetics.h"

#include <string>

#include "core/asset_mgr.h"
#include "core/gfx_profile.h"
#include "core/main.h"
#include "engine/gfx/primitives.h"

namespace zv {
namespace {

using gfx::add_mesh;
using gfx::deg_to_rad;
using gfx::make_material;
using gfx::Material;
using gfx::MeshInstance3D;
using gfx::Node3D;
using gfx::Vec3;

// One colour set shared by several karts. An initializer_list does not own its numbers; they stay
// alive here because each row is initialised in place inside a constant of static lifetime.
struct PaletteRow {
  std::initializer_list<int64_t> karts;
  KartFxPalette palette;
};

// The values after the ids fill KartFxPalette by position: is_s, flame, core, aura. No id is
// repeated; if one were, the earlier row would win.
const PaletteRow PALETTES[] = {
    {{11376, 15992, 25397},
     {true, {0.56f, 0.96f, 1.0f, 0.96f}, {0.36f, 0.90f, 1.0f, 1}, {0.22f, 0.88f, 1.0f, 0.36f}}},
    {{13703, 19620, 26144, 26634},
     {true, {1.0f, 0.88f, 0.28f, 0.96f}, {1.0f, 0.78f, 0.14f, 1}, {1.0f, 0.80f, 0.16f, 0.36f}}},
    {{15456, 16572, 25717},
     {true, {0.96f, 0.30f, 1.0f, 0.96f}, {0.90f, 0.20f, 0.96f, 1}, {0.88f, 0.18f, 1.0f, 0.38f}}},
    {{19298, 27598},
     {true, {0.28f, 1.0f, 0.68f, 0.96f}, {0.16f, 0.96f, 0.56f, 1}, {0.14f, 0.94f, 0.54f, 0.36f}}},
    {{20761, 24924, 26931},
     {true, {0.46f, 0.78f, 1.0f, 0.96f}, {0.32f, 0.66f, 1.0f, 1}, {0.28f, 0.62f, 1.0f, 0.38f}}},
};

struct ColorRow {
  int64_t id;
  Color color;
};

// The alphas stay well above the 0.01 at which is_none() counts a colour as absent. A row at or
// below that would act like an unknown id and let the kart's own aura through.
const ColorRow UNDERPANS[] = {
    {11188, {0.76f, 0.24f, 1.0f, 0.38f}}, {11813, {0.76f, 0.90f, 1.0f, 0.34f}},
    {11814, {0.12f, 0.94f, 1.0f, 0.38f}}, {11817, {1.0f, 0.20f, 0.32f, 0.40f}},
    {11818, {1.0f, 0.36f, 0.74f, 0.38f}}, {12411, {1.0f, 0.84f, 0.18f, 0.40f}},
};

const ColorRow DRIFTS[] = {
    {10099, {0.14f, 0.84f, 1.0f, 0.62f}}, {10100, {1.0f, 0.26f, 0.18f, 0.64f}},
    {10261, {0.84f, 0.26f, 1.0f, 0.64f}}, {10262, {1.0f, 0.84f, 0.18f, 0.64f}},
    {10298, {0.52f, 0.96f, 1.0f, 0.68f}}, {10353, {1.0f, 0.50f, 0.88f, 0.66f}},
};

// N is deduced from the array, so a table can grow without a count to keep in step.
template <size_t N>
Color lookup(const ColorRow (&rows)[N], int64_t id) {
  for (const ColorRow& r : rows)
    if (r.id == id) return r.color;
  return TRANSPARENT;
}

// The finish is the caller's choice: the orb's roughness of 0.14 is shiny, while the bands and the
// beak pass 1 and stay matt. Emission is on for every part, and energy scales it, as with the orb
// band's 1.65.
gfx::MaterialRef glossy(Color color, float metallic, float roughness, Color emission,
                        float energy = 1.0f) {
  return make_material({.albedo = color,
                        .metallic = metallic,
                        .roughness = roughness,
                        .emission_enabled = true,
                        .emission = emission,
                        .emission_energy = energy});
}

// The glossy green orb with a gold band and a red knot.
void build_orb(Node3D& head) {
  add_mesh(head, "Orb",
           gfx::make_sphere(
               {.radius = 0.17f, .height = 0.40f},
               glossy({0.14f, 0.92f, 0.62f, 1}, 0.32f, 0.14f, {0.10f, 0.86f, 0.65f, 1}, 0.85f)));
  add_mesh(head, "Band",
           gfx::make_torus({.inner_radius = 0.155f, .outer_radius = 0.185f},
                           glossy({1.0f, 0.84f, 0.18f, 1}, 0, 1, {1.0f, 0.78f, 0.12f, 1}, 1.65f)),
           {}, {deg_to_rad(18), 0, deg_to_rad(-16)});
  // The orb's lowest point is at y -0.20, half its height of 0.40. The knot is 0.05 high and
  // centred at -0.21, so it spans -0.185 to -0.235 and overlaps the orb without a gap.
  add_mesh(head, "Knot",
           gfx::make_cylinder({.top_radius = 0.015f, .bottom_radius = 0.036f, .height = 0.05f},
                              glossy({0.98f, 0.24f, 0.24f, 1}, 0, 1, {0.95f, 0.22f, 0.22f, 1})),
           {0, -0.21f, 0});
}

// The dark round figure with a white belly, a red scarf, a yellow beak and white eyes.
void build_figure(Node3D& head) {
  add_mesh(
      head, "Body",
      gfx::make_sphere({.radius = 0.18f, .height = 0.40f},
                       glossy({0.09f, 0.12f, 0.20f, 1}, 0.35f, 0.16f, {0.05f, 0.09f, 0.18f, 1})));
  // The belly reaches z -0.065 - 0.135 = -0.20, just past the body's -0.18, so the white shows on
  // the -z side, where the beak and the eyes sit as well.
  gfx::MaterialRef belly = glossy({0.97f, 0.99f, 1.0f, 1}, 0, 0.20f, {0.35f, 0.40f, 0.48f, 1});
  add_mesh(head, "Belly", gfx::make_sphere({.radius = 0.135f, .height = 0.26f}, belly),
           {0, -0.04f, -0.065f});
  add_mesh(head, "Scarf",
           gfx::make_torus({.inner_radius = 0.135f, .outer_radius = 0.178f},
                           glossy({0.98f, 0.18f, 0.16f, 1}, 0, 1, {0.95f, 0.16f, 0.14f, 1}, 1.25f)),
           {0, 0.03f, 0});
  add_mesh(head, "Beak",
           gfx::make_sphere({.radius = 0.055f, .height = 0.055f},
                            glossy({1.0f, 0.80f, 0.12f, 1}, 0, 1, {1.0f, 0.72f, 0.08f, 1})),
           {0, 0.075f, -0.168f}, {}, {1.35f, 0.65f, 1.15f});
  // The eyes share the belly's material.
  for (float x : {-0.048f, 0.048f})
    add_mesh(head, "Eye", gfx::make_sphere({.radius = 0.032f, .height = 0.070f}, belly),
             {x, 0.125f, -0.148f});
}

}  // namespace

KartFxPalette KartCosmetics::_s_class_fx_colors(int64_t kart_id) {
  for (const PaletteRow& row : PALETTES)
    for (int64_t id : row.karts)
      if (id == kart_id) return row.palette;
  // The default palette still carries flame and core colours, so is_s, not the colours, tells
  // whether the kart has a set.
  return KartFxPalette{};
}

Color KartCosmetics::_underpan_color(int64_t underpan_id) { return lookup(UNDERPANS, underpan_id); }

Color KartCosmetics::_drift_trail_color(int64_t drift_id) { return lookup(DRIFTS, drift_id); }

std::unique_ptr<MeshInstance3D> KartCosmetics::_build_kart_underglow_3d(int64_t kart_id,
                                                                        int64_t underpan_id) {
  // An equipped underpan replaces the kart's own aura; a kart without a set glows only with one.
  Color c = _underpan_color(underpan_id);
  // An unknown underpan id ends up here just like 0. With underpan 0, kart 11376 glows in its aura
  // of alpha 0.36, and a kart in no row gets no ring; underpan 11813 gives alpha 0.34 on any kart.
  if (is_none(c)) {
    const KartFxPalette p = _s_class_fx_colors(kart_id);
    if (!p.is_s) return nullptr;
    c = p.aura;
  }
  auto ring = gfx::make_node<MeshInstance3D>("SClassUnderglow3D");
  ring->mesh = gfx::make_torus(
      {.inner_radius = 0.63f, .outer_radius = 0.69f, .rings = 24, .ring_segments = 8},
      make_material({.albedo = c,
                     .shading = gfx::Shading::unshaded,
                     .transparency = gfx::Transparency::alpha,
                     .blend = gfx::BlendMode::add,
                     .cull = gfx::CullMode::disabled}));
  ring->cast_shadow = false;
  // Flattens the ring and stretches it along the kart: the 0.06 thick tube becomes about 0.011
  // high, and the outer radius of 0.69 becomes about 0.58 across and 0.80 lengthwise.
  ring->scale = {0.84f, 0.18f, 1.16f};
  ring->position = {0, 0.025f, 0.04f};
  return ring;
}

Node3D* KartCosmetics::_attach_wing_3d(Node3D* racer_model, int64_t wing_id, bool driving) {
  if (!racer_model || wing_id <= 0) return nullptr;
  for (size_t i = 0; i < racer_model->child_count(); ++i)
    if (Node3D* old = racer_model->child(i); old->name == "Wing3D") {
      // The old wing goes before the new one is loaded, so a failed load leaves the racer without
      // a wing. The loop ends right after, as the child list it indexes may have changed.
      old->free();
      break;
    }
  std::unique_ptr<Node3D> wing =
      m_.assets.instantiate_3d("assets/models/wings/wing_" + std::to_string(wing_id) + ".glb");
  if (!wing) return nullptr;
  wing->name = "Wing3D";
  const float s = driving ? 0.80f : 0.86f;
  wing->scale = {s, s, s};
  wing->position = driving ? Vec3{0, 1.02f, 0.16f} : Vec3{0, 1.06f, 0.14f};
  // The racer model owns the wing from here on; the returned pointer only refers to it.
  Node3D* placed = racer_model->add_child(std::move(wing));
  m_.graphics._enhance_model_materials(placed, "wing");
  return placed;
}

std::unique_ptr<Node3D> KartCosmetics::_build_tail_balloon_3d(int64_t tail_id) {
  if (tail_id != 10008 && tail_id != 10009) return nullptr;
  auto anchor = gfx::make_node<Node3D>("TailBalloon3D");
  anchor->position = {-0.44f, BALLOON_BASE_Y, 0.48f};
  // Half of the length 0.58 is 0.29, so the tether starts at the anchor's height. The 8 degree
  // tilt shifts its top by about 0.04 in z, which brings it to the head's z of 0.08.
  add_mesh(*anchor, "Tether",
           gfx::make_cylinder({.top_radius = 0.007f, .bottom_radius = 0.007f, .height = 0.58f},
                              make_material({.albedo = {0.72f, 0.94f, 1.0f, 0.88f},
                                             .emission_enabled = true,
                                             .emission = {0.28f, 0.85f, 1.0f, 1},
                                             .emission_energy = 0.9f,
                                             .transparency = gfx::Transparency::alpha})),
           {0, 0.29f, 0.04f}, {deg_to_rad(8), 0, 0});
  auto* head = anchor->add_child(gfx::make_node<Node3D>("BalloonHead"));
  // The head is its own node, so either figure is built around a local origin and needs no
  // knowledge of the tether.
  head->position = {0, 0.72f, 0.08f};
  if (tail_id == 10008)
    build_orb(*head);
  else
    build_figure(*head);
  return anchor;
}

}  // namespace zv
