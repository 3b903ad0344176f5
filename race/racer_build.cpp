// The 3D group of a racer seen for the first time: chassis and kart with its underglow, driver
// with face, glasses and wing, tail balloon and pet, exhaust flames in the kart's colours, shield,
// UFO and devil ring, name and title tags, contact shadow, slipstream streaks, tail lights and
// headlights.
#include <cmath>

#include "core/asset_mgr.h"
#include "core/gfx_profile.h"
#include "core/host_bridge.h"
#include "core/main.h"
#include "core/racer_names.h"
#include "core/text_helpers.h"
#include "engine/gfx/primitives.h"
#include "presentation/fx_resources.h"
#include "presentation/kart_cosmetics.h"
#include "presentation/race_hud.h"
#include "presentation/race_vfx.h"
#include "presentation/racer_face.h"
#include "race/racer_nodes.h"

namespace zv {

using gfx::make_material;
using gfx::make_node;
using gfx::MeshInstance3D;
using gfx::Node3D;
using gfx::Vec3;

namespace {

MeshInstance3D* add_mesh(Node3D& parent, gfx::MeshRef mesh, gfx::MaterialRef mat, Vec3 pos = {},
                         Vec3 rot = {}, const char* name = "") {
  auto* n = parent.add_child(make_node<MeshInstance3D>(name));
  n->mesh = std::move(mesh);
  n->material_override = std::move(mat);
  n->position = pos;
  n->rotation = rot;
  return n;
}

// A hidden group hides its children too, so an effect can be built up front and switched with one
// flag.
Node3D* add_group(Node3D& parent, const char* name, Vec3 pos, bool visible = true) {
  auto* n = parent.add_child(make_node<Node3D>(name));
  n->position = pos;
  n->visible = visible;
  return n;
}

gfx::Label3D* add_tag(Node3D& parent, const std::string& text, float y, int font_size,
                      float pixel_size, int outline, gfx::Color color, gfx::Color outline_color) {
  auto* l = parent.add_child(make_node<gfx::Label3D>("Tag"));
  l->text = text;
  l->position = {0, y, 0};
  l->font_size = font_size;
  l->pixel_size = pixel_size;
  l->outline_size = outline;
  l->modulate = color;
  l->outline_modulate = outline_color;
  l->billboard = gfx::Billboard::enabled;
  // The tag keeps one size on screen at any distance, which is why its pixel_size is near 0.0009;
  // depth testing stays on, so nearer geometry covers it.
  l->fixed_size = true;
  l->no_depth_test = false;
  return l;
}

// Decides whether build_lights adds headlights; an unknown or empty name counts as bright.
bool dark_atmosphere(const std::string& a) { return a == "night" || a == "cyber" || a == "storm"; }

}  // namespace

// Builds the nodes first and registers the racer last, so an entry reaches racer_nodes and
// racer_order only when it is complete. Call it once per uid: a second call would overwrite the
// entry and list the uid twice. Without a race root nothing is registered.
void Racers::build_racer(int64_t uid, const Json& r, double first_t, bool server_timed) {
  Node3D* race_root = m_.race_root.get();
  if (!race_root) return;
  const bool own = uid == own_uid();
  RacerNodeEntry e;
  Node3D* root = race_root->add_child(make_node<Node3D>("Racer_" + std::to_string(uid)));
  e.root = root;
  // A provisional height: build_kart replaces it when the kart's model loads.
  Node3D* chassis = add_group(*root, "Chassis", {0, 0.17f, 0});
  // build_kart passes the same 0.90 when it works out the ground offset, so change both together.
  chassis->scale = {0.90f, 0.90f, 0.90f};
  e.chassis = chassis;
  build_kart(e, *chassis, r);
  build_driver_and_pet(e, *chassis, r);
  build_flames(e, *chassis, jint(r, "kartId", AssetMgr::STARTER_KART_ID), own);
  build_item_effects(e, *root);
  build_tags_and_shadow(e, *root, r, own);
  build_lights(e, *chassis, own);

  auto num = [&r](const char* k, float def = 0.0f) { return finite_f32(jfloat(r, k, def), def); };
  const float yaw = num("yaw");
  const Vec3 pos{num("x"), num("y"), num("z")};
  root->position = pos;
  root->rotation = {0, yaw, 0};
  e.target_pos = pos;
  // All three start equal, so there is no turn to catch up on at first.
  e.target_yaw = e.interp_yaw = e.prev_yaw = yaw;
  e.snap_vel = {num("vx"), num("vy"), num("vz")};
  e.snap_time = first_t;
  e.ground_y = num("groundY", pos.y);
  e.road_pitch = num("roadPitch");
  e.drift_id = jint(r, "driftId", 0);
  // Goes in directly, since the buffer is new. With server_timed false, push_snap_sample throws
  // this sample away when the first server-timed one arrives.
  e.snap_buf.push_back({first_t, pos, yaw, e.snap_vel, 0.0f, server_timed});
  racer_nodes[uid] = std::move(e);
  racer_order.push_back(uid);
}

void Racers::build_kart(RacerNodeEntry& e, Node3D& chassis, const Json& r) {
  const int64_t kart_id = jint(r, "kartId", AssetMgr::STARTER_KART_ID);
  e.kart_id = kart_id;
  const Json spec = m_.assets.find_kart(kart_id);
  std::unique_ptr<Node3D> model = m_.assets.instantiate_3d(jstr(spec, "modelPath"));
  // Leaves the rig at its defaults and skips the underglow; build_racer still goes on with the
  // driver and the rest.
  if (!model) return;
  Node3D* kart = chassis.add_child(std::move(model));
  chassis.position.y = static_cast<float>(_compute_kart_ground_offset(kart, kart_id, 0.90));
  m_.graphics._enhance_model_materials(kart, "kart");
  e.rig = extract_kart_rig(kart);
  // The glow hangs on the kart, not the chassis, so it follows the kart model; a null result means
  // no glow.
  if (auto glow = KartCosmetics::_build_kart_underglow_3d(kart_id, jint(r, "underpanId", 0)))
    kart->add_child(std::move(glow));
}

void Racers::build_driver_and_pet(RacerNodeEntry& e, Node3D& chassis, const Json& r) {
  // The key names a packaged file: only a plain identifier may reach the path.
  const std::string variant = safe_variant_key(jstr(r, "variantKey"));
  std::string path = "assets/models/chars/racer_" + variant + "_drive.glb";
  // For boy_1 this tries racer_boy_1_drive.glb and then racer_boy_1.glb.
  if (!m_.assets.has_asset(path)) path = "assets/models/chars/racer_" + variant + ".glb";
  // If the model does not load, driver and head group stay unset, and glasses and wing are skipped
  // because they attach to the driver; balloon and pet hang on the chassis and can still appear.
  if (auto model = m_.assets.instantiate_3d(path)) {
    Node3D* driver = chassis.add_child(std::move(model));
    // Multiplies with the chassis scale: 0.40 * 0.90 = 0.36 of the model's size.
    driver->scale = {0.40f, 0.40f, 0.40f};
    driver->position = {0, 0.04f, 0.05f};
    m_.graphics._enhance_model_materials(driver, "char");
    e.driver = driver;
    e.head_grp = driver->find_descendant("HeadGroup");
    RacerFace::_attach_sunglasses_3d(driver, jint(r, "glassId", 0), variant);
    m_.kart_cosmetics._attach_wing_3d(driver, jint(r, "wingId", 0), /*driving=*/true);
  }
  if (auto balloon = KartCosmetics::_build_tail_balloon_3d(jint(r, "tailId", 0)))
    e.balloon = chassis.add_child(std::move(balloon));
  const Json pet_spec = m_.assets.find_pet(jint(r, "petId", 0));
  // A pet spec without a modelPath gives an empty path, which means no pet.
  const std::string pet_path = jstr(pet_spec, "modelPath");
  if (!pet_path.empty())
    if (auto model = m_.assets.instantiate_3d(pet_path)) {
      Node3D* pet = chassis.add_child(std::move(model));
      pet->scale = {0.44f, 0.44f, 0.44f};
      pet->position = {0.58f, 0.62f, 0.16f};
      e.pet = pet;
    }
}

void Racers::build_flames(RacerNodeEntry& e, Node3D& chassis, int64_t kart_id, bool own) {
  // The kart's signature colours last until the first update applies the boost mode's look;
  // the core's glow strength stays.
  const KartFxPalette palette = KartCosmetics::_s_class_fx_colors(kart_id);
  const gfx::Color flame = palette.flame, core = palette.core;
  const bool is_s = palette.is_s;
  Node3D* group = add_group(chassis, "ExhaustFlames", {}, false);
  e.flame = group;
  // One material for four quads, as fmat is for both cones, and both are kept in the entry: one
  // later write recolours the two exhausts together and leaves other racers alone.
  e.sprite_mat = make_material({.albedo = flame,
                                .albedo_texture = m_.hud.tex_flame_blue,
                                .shading = gfx::Shading::unshaded,
                                .transparency = gfx::Transparency::alpha,
                                .blend = gfx::BlendMode::add,
                                .cull = gfx::CullMode::disabled});
  e.fmat = make_material({.albedo = {core.r, core.g, core.b, 0.84f},
                          .emission_enabled = true,
                          .emission = core,
                          .emission_energy = is_s ? 3.4f : 3.0f,
                          .transparency = gfx::Transparency::alpha,
                          .blend = gfx::BlendMode::add});
  const gfx::MeshRef cone =
      gfx::make_cylinder({.top_radius = 0.02f, .bottom_radius = 0.09f, .height = 0.78f});
  const gfx::MeshRef quad = gfx::make_quad({0.38f, 1.02f});
  const float quarter = gfx::PI / 2;
  for (float x : {-0.16f, 0.16f}) {
    // The quarter turn about x swings the cylinder's y axis to +z, behind the kart, so the narrow
    // end points backward. Centred at 0.84, the 0.78 long core runs from z = 0.45 to 1.23.
    add_mesh(*group, cone, e.fmat, {x, 0.21f, 0.84f}, {quarter, 0, 0}, "FlameCore");
    add_mesh(*group, quad, e.sprite_mat, {x, 0.21f, 0.92f}, {quarter, 0, 0}, "FlameSprite");
    add_mesh(*group, quad, e.sprite_mat, {x, 0.21f, 0.92f}, {quarter, quarter, 0}, "FlameSprite");
  }
  // Placed on the chassis rather than in the flame group, so hiding the flames does not switch it
  // off.
  auto* light = chassis.add_child(make_node<gfx::Light3D>(gfx::LightType::omni, "ExhaustLight"));
  light->position = {0, 0.24f, 0.95f};
  light->range = 2.6f;
  light->energy = is_s ? 1.85f : 1.65f;
  light->color = core;
  // Each racer gets the light node, but it starts lit only on the player's own kart in the
  // "quality" profile.
  light->visible = own && m_.graphics._gfx_profile == "quality";
  e.ex_light = light;
}

// These effects hang on the root, outside the chassis scale and height, and start hidden. Their
// materials come from the shared resources, so a tint set on one racer's shield would show on the
// others.
void Racers::build_item_effects(RacerNodeEntry& e, Node3D& root) {
  FxResources& fx = m_.fx_res;
  // Must run before the _mat_racer_* handles are read, because add_mesh takes each handle as it is
  // at that moment.
  fx._ensure_shared_race_materials();
  auto* shield = add_mesh(root, gfx::make_sphere({.radius = 0.72f, .height = 1.44f}),
                          fx._mat_racer_shield, {0, 0.48f, 0}, {}, "Shield");
  shield->visible = false;
  e.shield = shield;

  Node3D* ufo = add_group(root, "Ufo", {0, 1.72f, 0}, false);
  add_mesh(*ufo, gfx::make_cylinder({.top_radius = 0.46f, .bottom_radius = 0.62f, .height = 0.13f}),
           fx._mat_racer_ufo);
  add_mesh(*ufo, gfx::make_sphere({.radius = 0.24f, .height = 0.34f}), fx._mat_racer_ufo_dome,
           {0, 0.10f, 0});
  // Centred at -0.62 and 1.18 tall, the bolt reaches from just under the UFO's centre down to 1.72
  // - 1.21 = 0.51 above the root.
  add_mesh(*ufo, gfx::make_cylinder({.top_radius = 0.05f, .bottom_radius = 0.14f, .height = 1.18f}),
           fx._mat_racer_ufo_bolt, {0, -0.62f, 0});
  e.ufo = ufo;

  Node3D* devil = add_group(root, "DevilRing", {0, 1.30f, 0}, false);
  add_mesh(*devil, gfx::make_torus({.inner_radius = 0.46f, .outer_radius = 0.56f}),
           fx._mat_racer_devil);
  const gfx::MeshRef orb = gfx::make_sphere({.radius = 0.085f, .height = 0.17f});
  for (float deg : {0.0f, 120.0f, 240.0f}) {
    const float a = gfx::deg_to_rad(deg);
    // Radius 0.52 puts the orbs on the ring, whose tube runs from 0.46 to 0.56. At 120 degrees x =
    // -0.26 and z = 0.45.
    add_mesh(*devil, orb, fx._mat_racer_devil, {0.52f * std::cos(a), 0.06f, 0.52f * std::sin(a)});
  }
  e.devil = devil;
}

void Racers::build_tags_and_shadow(RacerNodeEntry& e, Node3D& root, const Json& r, bool own) {
  const gfx::Color name_col =
      own ? gfx::Color{1.0f, 0.92f, 0.35f, 1} : gfx::Color{0.82f, 0.95f, 1.0f, 1};
  e.label = add_tag(root, m_.text_helpers._racer_display_name(r), 0.96f, 22, 0.0009f, 5, name_col,
                    {0.02f, 0.05f, 0.12f, 0.92f});
  const TitleInfo title = m_.text_helpers._racer_title_info(r);
  e.title_lbl =
      add_tag(root, "♦ " + title.text + " ♦", 1.15f, 19, 0.00095f, 7, title.color, title.outline);
  e.title_base_col = title.color;
  // Repeats the outline alpha given to the name tag above; the two must agree.
  e.name_outline_a = 0.92f;
  e.title_outline_a = title.outline.a;

  // One material per racer, so changing one shadow's alpha leaves the others as they are.
  e.shadow_mat = make_material({.albedo = {1, 1, 1, 0.95f},
                                .albedo_texture = _get_contact_shadow_tex(),
                                .shading = gfx::Shading::unshaded,
                                .transparency = gfx::Transparency::alpha});
  auto* shadow = add_mesh(root, gfx::make_quad({1.02f, 1.42f}), e.shadow_mat, {0, 0.025f, 0},
                          {-gfx::PI / 2, 0, 0}, "ContactShadow");
  // The quad only paints a shadow and must not cast one of its own.
  shadow->cast_shadow = false;
  e.shadow = shadow;
}

void Racers::build_lights(RacerNodeEntry& e, Node3D& chassis, bool own) {
  Node3D* slip = add_group(chassis, "Slipstream", {}, false);
  // A turn of +90 degrees about x lays the streaks flat with their front faces down, so culling is
  // off to show them from above.
  const auto slip_mat = make_material({.albedo = {0.75f, 0.96f, 1.0f, 0.52f},
                                       .shading = gfx::Shading::unshaded,
                                       .transparency = gfx::Transparency::alpha,
                                       .blend = gfx::BlendMode::add,
                                       .cull = gfx::CullMode::disabled});
  const gfx::MeshRef streak = gfx::make_quad({0.14f, 1.85f});
  for (float x : {-0.62f, 0.62f})
    add_mesh(*slip, streak, slip_mat, {x, 0.34f, 0.15f}, {gfx::PI / 2, 0, 0});
  e.slip_vfx = slip;

  // Kept in the entry and shared by this racer's two lamps, so they change together.
  e.tail_mat = make_material({.albedo = {0.55f, 0.05f, 0.08f, 0.90f},
                              .shading = gfx::Shading::unshaded,
                              .transparency = gfx::Transparency::alpha});
  const gfx::MeshRef tail = gfx::make_box({0.16f, 0.06f, 0.04f});
  for (float x : {-0.26f, 0.26f})
    add_mesh(chassis, tail, e.tail_mat, {x, 0.25f, 0.68f}, {}, "TailLight");

  // Slipstream and tail lights are built before this return because they do not depend on the
  // atmosphere. The name is read once, at build time, so a later change does not add headlights to
  // this racer.
  if (!dark_atmosphere(m_.vfx._current_track_atmosphere)) return;
  const auto head_mat =
      make_material({.albedo = {0.95f, 0.98f, 1.0f, 1.0f}, .shading = gfx::Shading::unshaded});
  const gfx::MeshRef head = gfx::make_box({0.16f, 0.07f, 0.04f});
  for (float x : {-0.25f, 0.25f})
    add_mesh(chassis, head, head_mat, {x, 0.24f, -0.74f}, {}, "HeadLight");
  // Only the player's own kart can get a real light; the other karts show just the unshaded boxes.
  if (!own || m_.graphics._gfx_profile != "quality" || m_.device.is_mobile_device()) return;
  auto* spot = chassis.add_child(make_node<gfx::Light3D>(gfx::LightType::spot, "HeadlightSpot"));
  spot->position = {0, 0.42f, -0.78f};
  // A negative angle about x tips the front direction, -z, downward.
  spot->rotation = {-gfx::deg_to_rad(9.0f), 0, 0};
  spot->range = 28.0f;
  spot->spot_angle = 40.0f;
  spot->energy = 4.2f;
  spot->color = {0.95f, 0.97f, 1.0f, 1};
}

}  // namespace zv
