// The victory podium: the stage, the pedestals with their actors and the confetti, built once per
// finish under podium_root, and its frame section (bobbing, falling confetti, the camera's sway).
#include "presentation/podium.h"

#include <cmath>
#include <random>

#include "core/asset_mgr.h"
#include "core/gfx_profile.h"
#include "core/main.h"
#include "core/racer_names.h"
#include "core/text_helpers.h"
#include "engine/gfx/primitives.h"
#include "presentation/finish_rules.h"
#include "presentation/finish_screen.h"
#include "presentation/kart_cosmetics.h"
#include "presentation/race_hud.h"
#include "presentation/racer_face.h"
#include "presentation/showroom.h"
#include "race/race_rules.h"

namespace zv {
namespace {

using gfx::add_label;
using gfx::add_mesh;
using gfx::deg_to_rad;
using gfx::make_material;
using gfx::MeshInstance3D;
using gfx::Node3D;
using gfx::Vec3;

// Where a pedestal stands (x, z), its height h and its colours. The array is indexed by place - 1,
// and h also sets the height of the trim, the plaque and the actor.
struct Place {
  float x, z, h;
  Color color, emission;
  const char* plaque;
};
// Gold in the middle, silver on the viewer's left, bronze on the right.
const Place PLACES[3] = {
    {0.0f, 0.0f, 0.62f, {0.96f, 0.76f, 0.16f, 1}, {1.0f, 0.78f, 0.12f, 1}, "#1"},
    {-1.78f, 0.28f, 0.42f, {0.76f, 0.86f, 0.98f, 1}, {0.32f, 0.82f, 1.0f, 1}, "#2"},
    {1.78f, 0.36f, 0.28f, {0.86f, 0.48f, 0.22f, 1}, {0.95f, 0.46f, 0.14f, 1}, "#3"}};

// Picked by i % 4, so the 36 pieces split into nine of each colour.
const Color CONFETTI_COLORS[4] = {{1.0f, 0.86f, 0.18f, 1},
                                  {0.12f, 0.94f, 1.0f, 1},
                                  {1.0f, 0.36f, 0.72f, 1},
                                  {0.28f, 1.0f, 0.58f, 1}};

}  // namespace

// Works with or without a podium standing, so it can be called on any screen switch. The actor and
// confetti lists are emptied before their nodes are queued for deletion, so no later update
// reaches for them.
void Podium::_clear_podium_3d() {
  podium_active = false;
  m_.finish.end_podium_cards();
  _podium_actors.clear();
  _podium_confetti.clear();
  if (auto* root = m_.podium_root.get()) {
    // Hiding the root takes effect at once, while the children go later. As queue_free() defers
    // the deletion, the indexes of the loop below stay valid.
    root->visible = false;
    // Queued: the podium's own update may be the caller.
    for (size_t i = 0; i < root->child_count(); ++i) root->child(i)->queue_free();
  }
  m_.hud.show_race_parts();
}

// Clearing comes first because it resets the flag, hides the root and shows the HUD parts again;
// run later, it would undo the new scene. Without a podium root nothing is built and podium_active
// stays false.
void Podium::_build_3d_victory_podium(const Json& standings) {
  _clear_podium_3d();
  Node3D* root = m_.podium_root.get();
  if (!root) return;
  podium_active = true;
  // Restarts the easing, so the aim reached on an earlier podium does not carry over into this
  // one.
  _podium_aim_y = PODIUM_AIM_CARDS;
  // Only hidden, not emptied. _clear_podium_3d does not make these two roots visible again.
  if (auto* n = m_.race_root.get()) n->visible = false;
  if (auto* n = m_.showroom.showroom_root.get()) n->visible = false;
  root->visible = true;
  // Writes into the environment's existing sky, so the colours outlast the podium until something
  // else sets them.
  if (auto* we = m_.world_env.get(); we && we->environment.sky) {
    gfx::ProceduralSky& sky = *we->environment.sky;
    sky.top = {0.05f, 0.12f, 0.34f, 1};
    sky.horizon = {0.18f, 0.42f, 0.76f, 1};
    sky.ground_horizon = {0.08f, 0.18f, 0.36f, 1};
    sky.ground_bottom = {0.02f, 0.05f, 0.12f, 1};
  }
  build_stage(*root);
  // Gives for each place an index into the standings, negative when nobody took it. With {2, 0,
  // -1}, first place shows standings[2], second shows standings[0], and the third pedestal is
  // built with its plaque but no racer.
  const std::array<int, 3> who = podium_occupants(standings);
  for (int place = 1; place <= 3; ++place) {
    const int i = who[place - 1];
    build_pedestal(*root, place, i >= 0 ? &standings[static_cast<size_t>(i)] : nullptr);
  }
  build_confetti(*root);
  if (auto* cam = m_.main_cam.get()) {
    cam->fov = 52.0f;
    // An opening view only: update_podium sets position and aim anew each frame.
    cam->look_at_from_position({0, 1.85f, 5.2f}, {0, 0.95f, 0});
  }
}

// The floor is 0.08 thick and centred at y -0.04, so its top lies at y 0, the level on which the
// pedestal heights are based.
void Podium::build_stage(Node3D& root) {
  add_mesh(root, "PodiumFloor",
           gfx::make_cylinder(
               {.top_radius = 10.0f, .bottom_radius = 10.0f, .height = 0.08f},
               make_material(
                   {.albedo = {0.03f, 0.07f, 0.17f, 1}, .metallic = 0.82f, .roughness = 0.18f})),
           {0, -0.04f, 0});
  add_mesh(root, "PodiumRing",
           gfx::make_torus({.inner_radius = 3.35f, .outer_radius = 3.46f},
                           make_material({.albedo = {1.0f, 0.84f, 0.22f, 1},
                                          .emission_enabled = true,
                                          .emission = {1.0f, 0.78f, 0.16f, 1},
                                          .emission_energy = 2.2f})),
           {0, 0.015f, 0.15f});
  // The backdrop is optional: without a valid texture the stage is built with no quad, rather than
  // with an untextured one. The same picture serves as albedo and emission, so it stays readable
  // away from the lights.
  const gfx::TextureId splash = m_.assets.load_tex("assets/ui/boot_splash.png");
  if (gfx::is_valid(splash))
    add_mesh(root, "PodiumBackdrop",
             gfx::make_quad({4.6f, 1.58f}, make_material({.albedo_texture = splash,
                                                          .emission_enabled = true,
                                                          .emission_energy = 0.65f,
                                                          .emission_texture = splash})),
             {0, 2.58f, -2.55f});
  const struct {
    const char* name;
    Vec3 pos;
    float range, energy;
    Color color;
  } lights[] = {{"PodiumKeyLight", {0, 4.2f, 3.8f}, 14.0f, 1.85f, {1.0f, 0.96f, 0.88f, 1}},
                {"PodiumRimLight", {0, 3.2f, -1.8f}, 11.0f, 1.35f, {0.18f, 0.88f, 1.0f, 1}}};
  for (const auto& l : lights) {
    auto* n = root.add_child(gfx::make_node<gfx::Light3D>(gfx::LightType::omni, l.name));
    n->position = l.pos;
    n->range = l.range;
    n->energy = l.energy;
    n->color = l.color;
  }
}

// Expects a place from 1 to 3. All heights follow from h: for first place (0.62) the block is
// centred at 0.31 and stands on the floor, the trim's top is at 0.6525, and the actor's holder is
// at 0.65.
void Podium::build_pedestal(Node3D& root, int place, const Json* standing) {
  const Place& p = PLACES[place - 1];
  const std::string tag = std::to_string(place);
  add_mesh(root, ("PedestalBlock" + tag).c_str(),
           gfx::make_box({1.52f, p.h, 1.28f}, make_material({.albedo = p.color.darkened(0.42f),
                                                             .metallic = 0.78f,
                                                             .roughness = 0.22f,
                                                             .emission_enabled = true,
                                                             .emission = p.emission,
                                                             .emission_energy = 0.42f})),
           {p.x, p.h / 2, p.z});
  add_mesh(root, ("PedestalTrim" + tag).c_str(),
           gfx::make_box({1.58f, 0.045f, 1.34f}, make_material({.albedo = p.color,
                                                                .emission_enabled = true,
                                                                .emission = p.emission,
                                                                .emission_energy = 1.9f})),
           {p.x, p.h + 0.01f, p.z});
  // The block is 1.28 deep, so its front face is 0.64 from the centre; at 0.66 the plaque floats
  // 0.02 in front of it and does not flicker against the surface.
  gfx::Label3D* plaque = add_label(root, ("PedestalPlaque" + tag).c_str(), p.plaque, 54, 0.0045f,
                                   10, {p.x, p.h * 0.52f, p.z + 0.66f});
  plaque->modulate = p.color.lightened(0.25f);
  plaque->outline_modulate = {0.02f, 0.04f, 0.10f, 0.95f};
  if (!standing) return;
  // Kart, racer, pet and labels are placed relative to this holder, so one set of offsets serves
  // all three pedestals.
  Node3D* holder = root.add_child(gfx::make_node<Node3D>("PodiumActor" + tag));
  holder->position = {p.x, p.h + 0.03f, p.z};
  build_actor(*holder, place, *standing, p.color);
}

// Kart, racer and pet load independently, and one that fails leaves its references empty without
// stopping the others. The name and title labels are made in any case.
void Podium::build_actor(Node3D& holder, int place, const Json& s, Color tint) {
  PodiumActor a;
  a.rank = place;
  // Standings without a kartId show the starter kart.
  const int64_t kart_id = jint(s, "kartId", AssetMgr::STARTER_KART_ID);
  if (auto model = m_.assets.instantiate_3d(jstr(m_.assets.find_kart(kart_id), "modelPath"))) {
    Node3D* kart = holder.add_child(std::move(model));
    kart->scale = {0.68f, 0.68f, 0.68f};
    kart->position = {-0.26f, 0.01f, -0.06f};
    kart->rotation.y = deg_to_rad(152.0f);
    m_.graphics._enhance_model_materials(kart, "kart");
    a.rig = extract_kart_rig(kart);
    // Glow and balloon become children of the kart, so they share its 0.68 scale and its turn; the
    // ring's half width of 0.58 comes out at about 0.39.
    if (auto glow = KartCosmetics::_build_kart_underglow_3d(kart_id, jint(s, "underpanId", 0)))
      kart->add_child(std::move(glow));
    // The balloon counts only on a kart that stands there.
    if (auto balloon = KartCosmetics::_build_tail_balloon_3d(jint(s, "tailId", 0)))
      a.balloon = kart->add_child(std::move(balloon));
  }
  // The key names a packaged file: only a plain identifier reaches the path.
  const std::string variant = safe_variant_key(jstr(s, "variantKey", "boy_1"));
  if (auto model = m_.assets.instantiate_3d("assets/models/chars/racer_" + variant + ".glb")) {
    Node3D* racer = holder.add_child(std::move(model));
    racer->scale = {0.72f, 0.72f, 0.72f};
    // The height given here and the pet's below are starting values; update_podium overwrites y
    // with the animated pose, in the holder's space.
    racer->position = {0.40f, 0.01f, 0.14f};
    racer->rotation.y = deg_to_rad(174.0f);
    m_.graphics._enhance_model_materials(racer, "char");
    a.racer = racer;
    // May find nothing in a model without that node; the head then simply does not turn.
    a.head = racer->find_descendant(RacerFace::HEAD_NODE);
    RacerFace::_attach_sunglasses_3d(racer, jint(s, "glassId", 0), variant);
    m_.kart_cosmetics._attach_wing_3d(racer, jint(s, "wingId", 0), /*driving=*/false);
  }
  // A racer without a pet has petId 0. An empty model path means no pet, and the load is skipped.
  const std::string pet_path = jstr(m_.assets.find_pet(jint(s, "petId", 0)), "modelPath");
  if (!pet_path.empty())
    if (auto model = m_.assets.instantiate_3d(pet_path)) {
      Node3D* pet = holder.add_child(std::move(model));
      pet->scale = {0.46f, 0.46f, 0.46f};
      pet->position = {0.66f, 0.72f, 0.22f};
      pet->rotation.y = deg_to_rad(168.0f);
      a.pet = pet;
    }
  gfx::Label3D* name =
      add_label(holder, "PodiumName",
                "♦ #" + std::to_string(place) + " " + m_.text_helpers._racer_display_name(s), 24,
                0.0010f, 6, {0.10f, 1.24f, 0});
  name->fixed_size = true;
  // Billboarding keeps the text turned to the camera while it sways.
  name->billboard = gfx::Billboard::enabled;
  name->modulate = tint.lightened(0.30f);
  const TitleInfo title = m_.text_helpers._racer_title_info(s);
  gfx::Label3D* t = add_label(holder, "PodiumTitle", "♦ " + title.text + " ♦", 20, 0.00095f, 7,
                              {0.10f, 1.42f, 0});
  t->fixed_size = true;
  t->billboard = gfx::Billboard::enabled;
  t->modulate = title.color;
  t->outline_modulate = title.outline;
  // Added last, once every reference is filled in. The rank travels with the entry, so the update
  // does not depend on the list's order.
  _podium_actors.push_back(std::move(a));
}

void Podium::build_confetti(Node3D& root) {
  // Seeded: the same finish gives the same confetti, which keeps pictures comparable.
  std::mt19937 rng(0x5eed);
  // Each piece makes eight draws: three for position, three for rotation, two for fall speed and
  // phase. Braced lists are evaluated left to right, so the order is fixed; an added or moved draw
  // changes every value after it.
  auto uni = [&rng](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
  };
  const float two_pi = 2.0f * gfx::PI;
  for (int i = 0; i < 36; ++i) {
    auto* n = add_mesh(
        root, "Confetti",
        gfx::make_box({0.09f, 0.045f, 0.01f}, make_material({.albedo = CONFETTI_COLORS[i % 4],
                                                             .shading = gfx::Shading::unshaded,
                                                             .cull = gfx::CullMode::disabled})),
        {uni(-2.8f, 2.8f), uni(0.5f, 3.4f), uni(-1.0f, 1.8f)});
    n->rotation = {uni(0, two_pi), uni(0, two_pi), uni(0, two_pi)};
    n->cast_shadow = false;
    _podium_confetti.push_back({n, uni(0.55f, 1.15f), uni(0, two_pi)});
  }
}

// Actor poses and the camera's position are computed from the clock, so they do not drift with the
// frame rate. The confetti and the camera's aim advance by dt from their last state.
void Podium::update_podium(double dt) {
  const double t = static_cast<double>(m_.clock.ticks_msec()) * 0.001;
  for (const PodiumActor& a : _podium_actors) {
    const PodiumPose p = podium_actor_pose(t, a.rank);
    // The comma joins both assignments into one statement, so the null check covers the two of
    // them; a semicolon in its place would leave the second one unguarded.
    if (Node3D* n = a.racer.get()) n->position.y = p.racer_y, n->rotation.z = p.racer_roll;
    if (Node3D* n = a.head.get()) n->rotation.y = p.head_yaw, n->rotation.x = p.head_pitch;
    if (Node3D* n = a.pet.get()) n->position.y = p.pet_y, n->rotation.z = p.pet_roll;
    if (Node3D* n = a.balloon.get()) n->position.y = p.balloon_y, n->rotation.z = p.balloon_roll;
    // The front wheels stand turned, as if the kart had just pulled up.
    if (Node3D* n = a.rig.steer_fl.get()) n->rotation.y = 0.24f;
    if (Node3D* n = a.rig.steer_fr.get()) n->rotation.y = 0.24f;
  }
  for (const ConfettiPiece& c : _podium_confetti) {
    Node3D* n = c.node.get();
    if (!n) continue;
    n->position = step_confetti(n->position, c.vy, c.phase, t, dt);
    // Speeds are in radians per second: at 60 frames per second, 2.6 gives about 0.043 per frame.
    n->rotation.x += static_cast<float>(2.6 * dt);
    n->rotation.y += static_cast<float>(3.1 * dt);
  }
  if (auto* cam = m_.main_cam.get()) {
    cam->fov = 52.0f;
    const ui::Control* panel = m_.finish.finish_panel.get();
    // The aim eases towards one of two heights, depending on whether the finish panel is showing;
    // a panel that does not exist counts as hidden.
    _podium_aim_y = ease_podium_aim(_podium_aim_y, panel && panel->visible(), dt);
    cam->look_at_from_position(podium_camera_pos(t), {0, _podium_aim_y, 0});
  }
  // Runs after both loops, so that a _clear_podium_3d call set off from here does not empty a list
  // while it is being walked.
  m_.finish.update_finish_timers(dt);
}

}  // namespace zv
