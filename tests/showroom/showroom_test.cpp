// The showroom on the rig: the hangar it builds, the refresh by group (nodes kept when their ids
// stay, replaced whole when one changes, one shadow per group, a failed load not retried), the
// profile header dressing it, the camera targets and easing with the tuning close-up, and the
// turntable's idle turn, drag and spin decay.
#include "presentation/showroom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/asset_mgr.h"
#include "core/host_bridge.h"
#include "core/login_screen.h"
#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "engine/ui/containers.h"
#include "engine/ui/screen.h"
#include "engine/ui/widgets.h"
#include "lobby/lobby_screen.h"
#include "lobby/rooms.h"
#include "presentation/showroom_rules.h"
#include "race/race_controls.h"
#include "store/store_modals.h"
#include "store/tuning.h"
#include "support/game_rig.h"

namespace zv {
namespace {

using gfx::Node3D;

size_t count_named(const Node3D& n, const std::string& name) {
  size_t k = 0;
  for (size_t i = 0; i < n.child_count(); ++i) k += n.child(i)->name == name;
  return k;
}

class ShowroomRig : public ::testing::Test {
 protected:
  void SetUp() override { m.init_main_scene(); }
  Node3D& table() { return *m.showroom.turntable_node.get(); }
  // The nodes of each group, to tell kept from rebuilt.
  struct Ids {
    gfx::NodeId kart, racer, pet;
  };
  Ids ids() {
    Showroom& s = m.showroom;
    auto id = [](const gfx::NodeRef<>& r) { return r ? r->id() : gfx::NodeId{}; };
    return {id(s.preview_kart_node), id(s.preview_racer_node), id(s.preview_pet_node)};
  }
  testrig::GameRig rig;
  Main& m = *rig.main;
};

TEST_F(ShowroomRig, SetupBuildsTheHangarAndTheDefaultSet) {
  Showroom& s = m.showroom;
  ASSERT_TRUE(s.showroom_root);
  for (const char* n :
       {"Floor", "Backdrop", "TurntableBase", "TurntableTop", "OuterRing", "InnerRing", "KeyLight",
        "CyanLight", "GoldLight", "Turntable", "ShowroomTitle", "ShowroomName"})
    EXPECT_EQ(count_named(*s.showroom_root.get(), n), 1u) << n;
  EXPECT_EQ(count_named(*s.showroom_root.get(), "FloorLine"), 6u);
  EXPECT_EQ(s._shown_kart_id, 26144);
  EXPECT_EQ(s.shown_variant(), "boy_1");
  EXPECT_EQ(s._shown_pet_id, 14337);
  EXPECT_EQ(s._shown_wing_id, 12044);
  ASSERT_TRUE(s.preview_kart_node && s.preview_racer_node && s.preview_pet_node);
  // Kart 26144 carries the gold set: its aura glows under it.
  ASSERT_TRUE(s._showroom_underglow_node);
  EXPECT_EQ(s._showroom_underglow_node->parent(), s.preview_kart_node.get());
  EXPECT_TRUE(s._showroom_wing_node);
  EXPECT_TRUE(s._showroom_head_node);
  EXPECT_FALSE(s._showroom_balloon_node);
  EXPECT_FALSE(s.showroom_kart_rig().wheels.empty());
  // The wheels stand on the turntable's upper face: the generated karts lift by 0.2.
  EXPECT_NEAR(s.preview_kart_node->position.y, 0.2f + 0.025f, 0.005f);
  EXPECT_EQ(count_named(table(), "ShowroomKartShadow"), 1u);
  EXPECT_EQ(count_named(table(), "ShowroomRacerShadow"), 1u);
  gfx::Camera3D* cam = m.main_cam.get();
  EXPECT_NEAR(cam->fov, 58.0f, 1e-4f);
  // Built once: a second call adds nothing.
  const size_t children = s.showroom_root->child_count();
  s._setup_showroom();
  EXPECT_EQ(m.scene_root()->find_descendant("ShowroomRoot"), s.showroom_root.get());
  EXPECT_EQ(s.showroom_root->child_count(), children);
}

// The rings are half tubes, open below: each is set into the face under it deep enough that
// the open edge lies inside that solid (whose sides widen downwards), never in sight.
TEST_F(ShowroomRig, TheRingsOpenEdgesLieInsideTheTurntable) {
  Node3D& root = *m.showroom.showroom_root.get();
  auto mesh_of = [&](const char* name) -> const gfx::MeshInstance3D& {
    const auto* mi = root.find_descendant(name)->as<gfx::MeshInstance3D>();
    EXPECT_TRUE(mi && mi->mesh);
    return *mi;
  };
  for (auto [ring_name, under_name] :
       {std::pair{"OuterRing", "TurntableBase"}, std::pair{"InnerRing", "TurntableTop"}}) {
    SCOPED_TRACE(ring_name);
    const gfx::MeshInstance3D& ring = mesh_of(ring_name);
    const gfx::MeshInstance3D& under = mesh_of(under_name);
    const auto& rp = ring.mesh->surfaces[0].data().positions;
    const auto& up = under.mesh->surfaces[0].data().positions;
    float top = -1e9f, top_radius = 0, edge = 1e9f;
    for (const gfx::Vec3& p : up) top = std::max(top, p.y);
    for (const gfx::Vec3& p : up)
      if (p.y > top - 1e-6f) top_radius = std::max(top_radius, std::hypot(p.x, p.z));
    for (const gfx::Vec3& p : rp) edge = std::min(edge, p.y);
    top += under.position.y;
    int open_points = 0;
    for (const gfx::Vec3& p : rp) {
      if (p.y > edge + 1e-6f) continue;
      ++open_points;
      EXPECT_LT(p.y + ring.position.y, top);
      EXPECT_LE(std::hypot(p.x, p.z), top_radius);
    }
    EXPECT_GT(open_points, 0);
  }
}

// The backdrop's picture is drawn by the showroom alone: freed while a race hides the showroom
// (the asset cache lets go of it too) and loaded again, the same picture, when it shows.
TEST_F(ShowroomRig, TheBackdropPictureIsFreedDuringARaceAndBackAfter) {
  auto* backdrop =
      dynamic_cast<gfx::MeshInstance3D*>(m.showroom.showroom_root->find_descendant("Backdrop"));
  ASSERT_TRUE(backdrop && backdrop->mesh && !backdrop->mesh->surfaces.empty());
  const gfx::MaterialRef& mat = backdrop->mesh->surfaces[0].material;
  ASSERT_TRUE(mat);
  const gfx::TextureId shown = mat->albedo_texture;
  ASSERT_TRUE(gfx::is_valid(shown));
  const int w = gfx::texture_width(shown);
  m.screens._set_ui_state(UiState::lobby);
  EXPECT_EQ(mat->albedo_texture, shown) << "still shown in the lobby";
  m.screens._set_ui_state(UiState::racing);
  EXPECT_FALSE(gfx::is_valid(mat->albedo_texture));
  EXPECT_FALSE(gfx::is_valid(shown));
  m.screens._set_ui_state(UiState::lobby);
  ASSERT_TRUE(gfx::is_valid(mat->albedo_texture));
  EXPECT_EQ(gfx::texture_width(mat->albedo_texture), w);
  EXPECT_EQ(mat->albedo_texture, m.assets.load_tex(HANGAR_BACKDROP)) << "cached again";
}

TEST_F(ShowroomRig, RefreshRebuildsOnlyTheGroupWhoseIdsChanged) {
  Showroom& s = m.showroom;
  auto refresh = [&](int64_t kart, const char* v, int64_t pet, int64_t glass, int64_t tail,
                     int64_t wing, int64_t underpan) {
    s._refresh_showroom_models(kart, v, pet, glass, tail, wing, underpan);
  };
  refresh(26144, "boy_1", 14337, 0, 0, 12044, 0);
  Ids a = ids();
  refresh(26144, "", 14337, 0, 0, 12044, 0);  // "" is "boy_1": nothing changes
  Ids b = ids();
  EXPECT_EQ(a.kart, b.kart);
  EXPECT_EQ(a.racer, b.racer);
  EXPECT_EQ(a.pet, b.pet);
  const struct {
    const char* what;
    int64_t kart;
    const char* v;
    int64_t pet, glass, tail, wing, underpan;
    bool kart_new, racer_new, pet_new;
  } steps[] = {
      {"tail", 26144, "boy_1", 14337, 0, 10008, 12044, 0, true, false, false},
      {"underpan", 26144, "boy_1", 14337, 0, 10008, 12044, 11817, true, false, false},
      {"kart", 13703, "boy_1", 14337, 0, 10008, 12044, 11817, true, false, false},
      {"glasses", 13703, "boy_1", 14337, 10039, 10008, 12044, 11817, false, true, false},
      {"wing", 13703, "boy_1", 14337, 10039, 10008, 12045, 11817, false, true, false},
      {"variant", 13703, "girl_3", 14337, 10039, 10008, 12045, 11817, false, true, false},
      {"pet", 13703, "girl_3", 13710, 10039, 10008, 12045, 11817, false, false, true},
      {"same", 13703, "girl_3", 13710, 10039, 10008, 12045, 11817, false, false, false},
  };
  for (const auto& st : steps) {
    const Ids before = ids();
    refresh(st.kart, st.v, st.pet, st.glass, st.tail, st.wing, st.underpan);
    const Ids after = ids();
    EXPECT_EQ(!(after.kart == before.kart), st.kart_new) << st.what;
    EXPECT_EQ(!(after.racer == before.racer), st.racer_new) << st.what;
    EXPECT_EQ(!(after.pet == before.pet), st.pet_new) << st.what;
    EXPECT_EQ(count_named(table(), "ShowroomKartShadow"), 1u) << st.what;
    EXPECT_EQ(count_named(table(), "ShowroomRacerShadow"), 1u) << st.what;
    EXPECT_TRUE(s.preview_kart_node && s.preview_racer_node && s.preview_pet_node) << st.what;
  }
  // The final set is dressed: balloon and red underglow on the kart, face, glasses and wing on
  // the girl.
  ASSERT_TRUE(s._showroom_balloon_node);
  EXPECT_EQ(s._showroom_balloon_node->parent(), s.preview_kart_node.get());
  EXPECT_EQ(s._showroom_underglow_node->mesh->surfaces[0].material->albedo,
            (Color{1.0f, 0.20f, 0.32f, 0.40f}));
  Node3D* head = s._showroom_head_node.get();
  ASSERT_TRUE(head);
  EXPECT_EQ(count_named(*head, "AnimeHeadFace3D"), 1u);
  EXPECT_EQ(count_named(*head, "Glasses3D"), 1u);
  EXPECT_EQ(s._showroom_wing_node->parent(), s.preview_racer_node.get());
}

TEST_F(ShowroomRig, FailedLoadsLeaveTheGroupEmptyAndAreNotRetried) {
  Showroom& s = m.showroom;
  const size_t parses = m.assets.model_parse_count();
  // A variant with no model and a pet missing from the catalog.
  s._refresh_showroom_models(26144, "boy_9", 424242, 0, 0, 12044, 0);
  EXPECT_FALSE(s.preview_racer_node);
  EXPECT_FALSE(s.preview_pet_node);
  EXPECT_FALSE(s._showroom_head_node);
  EXPECT_FALSE(s._showroom_wing_node);
  EXPECT_EQ(count_named(table(), "ShowroomRacerShadow"), 0u) << "no model, no shadow";
  EXPECT_EQ(s.shown_variant(), "boy_9");
  EXPECT_EQ(s._shown_pet_id, 424242);
  EXPECT_TRUE(s.preview_kart_node) << "the kart group is untouched";
  s._refresh_showroom_models(26144, "boy_9", 424242, 0, 0, 12044, 0);
  EXPECT_EQ(m.assets.model_parse_count(), parses) << "nothing is tried again";
  // The frame skips what is missing.
  rig.step(0.5);
  // A kart missing from the catalog shows the starter kart.
  s._refresh_showroom_models(987654, "boy_9", 424242);
  EXPECT_TRUE(s.preview_kart_node);
  EXPECT_FALSE(s._showroom_underglow_node);
}

TEST_F(ShowroomRig, ProfileHeaderDressesTheShowroom) {
  Showroom& s = m.showroom;
  rig.net->profile = Json{{"nickname", "Ace"},
                          {"gender", "F"},
                          {"equipped",
                           {{"kartId", 11376},
                            {"petId", 13711},
                            {"topId", 10215},
                            {"glassId", 10038},
                            {"tailId", 10009},
                            {"wingId", 12046},
                            {"underpanId", 11188}}}};
  m.login._update_profile_hud();
  EXPECT_EQ(s._shown_kart_id, 11376);
  EXPECT_EQ(s.shown_variant(), "girl_3");
  EXPECT_EQ(s._shown_pet_id, 13711);
  EXPECT_EQ(s._shown_glass_id, 10038);
  EXPECT_EQ(s._shown_tail_id, 10009);
  EXPECT_EQ(s._shown_wing_id, 12046);
  EXPECT_EQ(s._shown_underpan_id, 11188);
  // An empty equipped set: the starter kart, pet 13710, the first boy, nothing else.
  rig.net->profile = Json{{"nickname", "Ace"}};
  m.login._update_profile_hud();
  EXPECT_EQ(s._shown_kart_id, 10020);
  EXPECT_EQ(s.shown_variant(), "boy_1");
  EXPECT_EQ(s._shown_pet_id, 13710);
  EXPECT_EQ(s._shown_wing_id, 0);
  EXPECT_FALSE(s._showroom_wing_node);
  EXPECT_FALSE(s._showroom_underglow_node) << "the starter kart has no aura";
}

TEST(ShowroomRules, VariantKeyByGenderAndOutfit) {
  const struct {
    const char* gender;
    int64_t top, hair, bottom;
    const char* variant;
  } cases[] = {{"F", 10280, 0, 0, "girl_4"}, {"F", 0, 10217, 0, "girl_3"},
               {"F", 0, 0, 10048, "girl_2"}, {"F", 10047, 10254, 0, "girl_4"},
               {"F", 10418, 0, 0, "girl_1"}, {"M", 0, 0, 10213, "boy_4"},
               {"", 10368, 0, 0, "boy_3"},   {"f", 0, 10027, 0, "boy_2"},
               {"M", 10280, 0, 0, "boy_1"},  {"X", 0, 0, 0, "boy_1"}};
  for (const auto& c : cases)
    EXPECT_EQ(showroom_variant_key(c.gender, c.top, c.hair, c.bottom), c.variant)
        << c.gender << c.top << "/" << c.hair << "/" << c.bottom;
}

TEST(ShowroomRules, EveryOutfitIdPicksItsVariantAlone) {
  // The whole table: each of its 18 ids alone, in its own slot, picks its row's variant.
  const struct {
    const char* gender;
    const char* variant;
    int64_t top, hair, bottom;
  } rows[] = {{"F", "girl_4", 10280, 10254, 10281}, {"F", "girl_3", 10215, 10217, 10216},
              {"F", "girl_2", 10047, 10156, 10048}, {"M", "boy_4", 10272, 10227, 10213},
              {"M", "boy_3", 10368, 10257, 10369},  {"M", "boy_2", 10418, 10027, 10184}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.variant);
    EXPECT_EQ(showroom_variant_key(r.gender, r.top, 0, 0), r.variant) << "top " << r.top;
    EXPECT_EQ(showroom_variant_key(r.gender, 0, r.hair, 0), r.variant) << "hair " << r.hair;
    EXPECT_EQ(showroom_variant_key(r.gender, 0, 0, r.bottom), r.variant) << "bottom " << r.bottom;
    // In another slot the id means nothing.
    EXPECT_EQ(showroom_variant_key(r.gender, r.hair, r.bottom, r.top),
              std::string(r.gender) == "F" ? "girl_1" : "boy_1");
  }
}

TEST(ShowroomRules, CameraTargets) {
  const struct {
    bool tuning;
    int preset;
    gfx::Vec3 pos, look;
    float fov;
  } cases[] = {{true, 0, {-0.58f, 0.86f, 2.08f}, {-0.22f, 0.36f, 0}, 50},
               {true, 1, {-0.58f, 0.86f, 2.08f}, {-0.22f, 0.36f, 0}, 50},
               {false, 1, {-0.46f, 0.88f, 2.25f}, {-0.18f, 0.38f, 0}, 58},
               {false, 2, {-1.05f, 0.72f, 2.75f}, {-0.10f, 0.44f, 0}, 58},
               {false, 0, {-0.78f, 1.24f, 3.05f}, {-0.08f, 0.52f, 0}, 58},
               {false, 7, {-0.78f, 1.24f, 3.05f}, {-0.08f, 0.52f, 0}, 58}};
  for (const auto& c : cases) {
    const ShowroomCamTarget t = showroom_cam_target(c.tuning, c.preset);
    EXPECT_EQ(t.pos, c.pos) << c.tuning << c.preset;
    EXPECT_EQ(t.look_at, c.look) << c.tuning << c.preset;
    EXPECT_EQ(t.fov_deg, c.fov) << c.tuning << c.preset;
  }
}

TEST(ShowroomRules, CameraEasingRates) {
  const ShowroomCamTarget to{{1, 0, 0}, {}, 50};
  const CamPose p = ease_showroom_cam({{0, 0, 0}, 58}, to, 0.1);
  EXPECT_NEAR(p.pos.x, 0.52f, 1e-5f);                               // 5.2 x 0.1 of the gap
  EXPECT_NEAR(p.fov_deg, 58 - 8 * 0.48f, 1e-4f);                    // 4.8 x 0.1 of the gap
  const CamPose big = ease_showroom_cam({{0, 0, 0}, 58}, to, 0.5);  // a long frame lands on it
  EXPECT_EQ(big.pos.x, 1.0f);
  EXPECT_EQ(big.fov_deg, 50.0f);
}

TEST(ShowroomRules, TurntableTurnDecayAndHold) {
  TurntableSpin s{0.0f, 5.2f};
  s = step_turntable(s, 0.1, false);
  EXPECT_NEAR(s.yaw, 0.1f * (0.34f + 5.2f), 1e-5f);
  EXPECT_NEAR(s.vel, 5.2f * (1 - 0.45f), 1e-5f);
  const TurntableSpin held = step_turntable(s, 0.1, true);
  EXPECT_EQ(held.yaw, s.yaw);
  EXPECT_EQ(held.vel, s.vel);
  EXPECT_EQ(step_turntable({1, 3}, 0.5, false).vel, 0.0f) << "a long frame stops the spin";
}

TEST(ShowroomRules, StageAndDrag) {
  const float w = 1000, h = 700;
  const struct {
    float x, y;
    bool mouse, touch;
  } cases[] = {{500, 300, true, true},  {240, 300, false, true}, {230, 300, false, true},
               {680, 300, false, true}, {700, 300, false, true}, {720, 300, false, false},
               {500, 90, false, false}, {500, 91, true, true},   {500, 580, false, false},
               {500, 579, true, true},  {219, 300, false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(on_showroom_stage(c.x, c.y, w, h, false), c.mouse) << c.x << "," << c.y;
    EXPECT_EQ(on_showroom_stage(c.x, c.y, w, h, true), c.touch) << c.x << "," << c.y;
  }
  EXPECT_FLOAT_EQ(showroom_drag(20, false).dyaw, 0.17f);
  EXPECT_FLOAT_EQ(showroom_drag(20, false).vel, 1.0f);
  EXPECT_FLOAT_EQ(showroom_drag(-200, false).vel, -3.5f);
  EXPECT_FLOAT_EQ(showroom_drag(20, true).dyaw, 0.2f);
  EXPECT_FLOAT_EQ(showroom_drag(100, true).vel, 3.5f);
}

TEST_F(ShowroomRig, CameraTakesTheTuningCloseUpAndGlidesBackToThePreset) {
  m.screens._set_ui_state("lobby");
  m.showroom._showroom_cam_idx = 1;
  m.modal._clear_modal("Tuning", REFIT_MODAL);
  rig.step(3.0);
  gfx::Camera3D* cam = m.main_cam.get();
  EXPECT_NEAR(cam->position.x, -0.58f, 1e-3f);
  EXPECT_NEAR(cam->position.z, 2.08f, 1e-3f);
  EXPECT_NEAR(cam->fov, 50.0f, 1e-2f);
  // The camera looks at the tuning close-up's point.
  const gfx::Vec3 to_target = gfx::normalize(gfx::Vec3{-0.22f, 0.36f, 0} - cam->position);
  EXPECT_NEAR(gfx::dot(cam->forward(), to_target), 1.0f, 1e-4f);
  m.modal.close();
  rig.step(1.0 / 60);
  EXPECT_GT(cam->position.z, 2.08f) << "glides, not jumps";
  EXPECT_LT(cam->position.z, 2.25f);
  rig.step(3.0);
  EXPECT_NEAR(cam->position.x, -0.46f, 1e-3f);
  EXPECT_NEAR(cam->position.z, 2.25f, 1e-3f);
  EXPECT_NEAR(cam->fov, 58.0f, 1e-2f);
  // Another dialog does not take the close-up.
  m.modal._clear_modal("Shop", SHOP_MODAL);
  rig.step(3.0);
  EXPECT_NEAR(cam->position.z, 2.25f, 1e-3f);
}

TEST_F(ShowroomRig, MouseDragHoldsTheTurntableThenItCoasts) {
  m.screens._set_ui_state("lobby");
  Showroom& s = m.showroom;
  auto send = [&](platform::EventType type, float x, float y, float dx = 0) {
    platform::Event e;
    e.type = type;
    e.button = platform::MouseButton::left;
    e.x = x;
    e.y = y;
    e.dx = dx;
    m.handle_input(e);
  };
  // A press beyond 68% of the width starts no drag.
  send(platform::EventType::mouse_down, 0.8f * 1280, 360);
  EXPECT_FALSE(s._showroom_drag_active);
  send(platform::EventType::mouse_up, 0.8f * 1280, 360);
  m.modal.close();  // that click may have opened a dialog of the lobby's right column
  send(platform::EventType::mouse_down, 640, 360);
  ASSERT_TRUE(s._showroom_drag_active);
  const float yaw0 = s.turntable_node->rotation.y;
  send(platform::EventType::mouse_motion, 680, 360, 40);
  EXPECT_NEAR(s.turntable_node->rotation.y, yaw0 + 0.34f, 1e-5f);
  EXPECT_FLOAT_EQ(s.showroom_yaw_vel(), 2.0f);
  // Held: neither the idle turn nor the decay.
  rig.step(0.5);
  EXPECT_NEAR(s.turntable_node->rotation.y, yaw0 + 0.34f, 1e-5f);
  EXPECT_FLOAT_EQ(s.showroom_yaw_vel(), 2.0f);
  send(platform::EventType::mouse_up, 680, 360);
  EXPECT_FALSE(s._showroom_drag_active);
  rig.step(1.0 / 60);
  EXPECT_GT(s.turntable_node->rotation.y, yaw0 + 0.34f + (0.34f + 1.8f) / 60);
  EXPECT_LT(s.showroom_yaw_vel(), 2.0f);
  rig.step(3.0);
  EXPECT_NEAR(s.showroom_yaw_vel(), 0.0f, 1e-3f);
  // With a dialog open, or in a race, a press starts no drag.
  m.modal._clear_modal("Shop", SHOP_MODAL);
  send(platform::EventType::mouse_down, 640, 360);
  EXPECT_FALSE(s._showroom_drag_active);
  // A release ends the drag whatever came between the press and it: a dialog, another state.
  for (int between = 0; between < 2; ++between) {
    m.modal.close();
    m.screens._set_ui_state("lobby");
    send(platform::EventType::mouse_down, 640, 360);
    ASSERT_TRUE(s._showroom_drag_active);
    if (between == 0)
      m.modal._clear_modal("Shop", SHOP_MODAL);
    else
      m.screens._set_ui_state("racing");
    send(platform::EventType::mouse_up, 640, 360);
    EXPECT_FALSE(s._showroom_drag_active) << between;
    m.modal.close();
    m.screens._set_ui_state("lobby");
    const float yaw = s.turntable_node->rotation.y;
    send(platform::EventType::mouse_motion, 700, 360, 60);
    EXPECT_NEAR(s.turntable_node->rotation.y, yaw, 1e-6f) << between;
  }
}

TEST_F(ShowroomRig, AScrollDragOverTheStageClaimsItsMovesBeforeTheTurntable) {
  m.screens._set_ui_state("lobby");
  m.modal.close();
  Showroom& s = m.showroom;
  ui::UiScreen& canvas = *m.kit.canvas;
  ASSERT_FLOAT_EQ(canvas.content_scale(), 1.0f);
  // A list over the middle of the stage, as a lobby panel's would be.
  auto* sc = canvas.root().add<ui::ScrollContainer>();
  sc->set_position({400, 150});
  sc->set_size({300, 400});
  auto* list = sc->add<ui::VBoxContainer>();
  for (int i = 0; i < 40; ++i)
    list->add<ui::ColorRect>(Color{0, 0, 0, 1})->set_custom_minimum_size({0, 40});
  m._register_touch_scroll(sc);
  canvas.update_layout();
  auto send = [&](platform::EventType type, float x, float y, float dx, float dy, int finger = 0) {
    platform::Event e;
    e.type = type;
    e.button = platform::MouseButton::left;
    e.finger = finger;
    e.x = x;
    e.y = y;
    e.dx = dx;
    e.dy = dy;
    m.handle_input(e);
  };
  using T = platform::EventType;
  // The mouse: the press starts both; the move past 9 px is the scroll's, and so is the release.
  send(T::mouse_down, 550, 350, 0, 0);
  ASSERT_TRUE(s._showroom_drag_active);
  float yaw = s.turntable_node->rotation.y;
  send(T::mouse_motion, 562, 330, 12, -20);
  EXPECT_GT(sc->scroll_v(), 0) << "the list scrolls";
  EXPECT_NEAR(s.turntable_node->rotation.y, yaw, 1e-6f) << "the table does not turn";
  send(T::mouse_up, 562, 330, 0, 0);
  EXPECT_FALSE(s._showroom_drag_active) << "the claimed release still ends the turntable drag";
  // A finger on a phone: its moves past 9 px turn no table either.
  m.device.mark_mobile_device();
  sc->set_scroll_v(0);
  send(T::touch_down, 550, 350, 0, 0);
  yaw = s.turntable_node->rotation.y;
  send(T::touch_motion, 562, 330, 12, -20);
  EXPECT_GT(sc->scroll_v(), 0);
  EXPECT_NEAR(s.turntable_node->rotation.y, yaw, 1e-6f);
  send(T::touch_up, 562, 330, 0, 0);
  // In a race, a finger held on a pad lets go of it though the scroll claims its release.
  m.screens._set_ui_state("racing");
  RaceControls& c = m.controls;
  send(T::touch_down, 550, 350, 0, 0, 1);
  c.touch_fingers[1] = "left";
  c.touch_left = true;
  send(T::touch_motion, 550, 320, 0, -30, 1);
  EXPECT_EQ(c.touch_fingers.count(1), 1u) << "the claimed move reaches no pad tracking";
  send(T::touch_up, 550, 320, 0, 0, 1);
  EXPECT_FALSE(c.touch_left);
  EXPECT_TRUE(c.touch_fingers.empty());
  m.screens._set_ui_state("lobby");
  sc->queue_free();
}

TEST_F(ShowroomRig, TuningFlashAndIdleAnimation) {
  m.screens._set_ui_state("lobby");
  Showroom& s = m.showroom;
  s._refresh_showroom_models(26144, "boy_3", 14337, 10038, 10008, 12044, 0);
  rig.step(1.0 / 60);
  m.tuning._refit_flash_timer = 0.85;
  rig.step(1.0 / 60);
  const double t = m.now();
  EXPECT_NEAR(m.tuning._refit_flash_timer, 0.85 - 1.0 / 60, 1e-3);  // ms clock
  const double f = 4.5 * m.tuning._refit_flash_timer;
  EXPECT_NEAR(s._showroom_ring_outer_mat->emission_energy, 2.1 + 0.55 * std::sin(2.8 * t) + f,
              1e-3);
  EXPECT_NEAR(s._showroom_ring_inner_mat->emission_energy,
              1.9 + 0.55 * std::cos(3.2 * t) + 1.35 * f, 1e-3);
  rig.step(1.0);
  EXPECT_EQ(m.tuning._refit_flash_timer, 0.0);
  const double t2 = m.now();
  EXPECT_NEAR(s._showroom_balloon_node->position.y, 0.32 + 0.055 * std::sin(3.6 * t2), 1e-4);
  EXPECT_NEAR(s.preview_pet_node->position.y, 0.78 + 0.06 * std::sin(4.5 * t2), 1e-4);
  EXPECT_NEAR(s.preview_pet_node->rotation.y, gfx::deg_to_rad(-18), 1e-5);
  EXPECT_NEAR(s._showroom_head_node->rotation.y, 0.14 * std::sin(1.25 * t2), 1e-4);
  EXPECT_NEAR(s._showroom_wing_node->scale.x, 0.86 + 0.035 * std::sin(3.2 * t2), 1e-4);
  EXPECT_NEAR(s._showroom_underglow_node->scale.z, 1.16 * (1 + 0.035 * std::sin(3.8 * t2)), 1e-4);
  EXPECT_NEAR(s.showroom_kart_rig().steer_fl->rotation.y, 0.22 * std::sin(1.15 * t2), 1e-4);
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// A tag that would end past the limit moves left by exactly its overshoot; one that ends before
// it, or stands behind the camera, stays.
TEST(ShowroomRules, TagShiftEndsTheTagAtTheLimit) {
  const gfx::Mat4 view;  // the camera at the origin, looking down -z
  const float w = 1000, h = 500, fov = 60, half = 50;
  EXPECT_EQ(tag_shift_left(view, fov, w, h, {0, 0, -10}, half, 600), 0.0f);
  EXPECT_EQ(tag_shift_left(view, fov, w, h, {0, 0, 10}, half, 100), 0.0f);
  const float shift = tag_shift_left(view, fov, w, h, {0, 0, -10}, half, 500);
  EXPECT_NEAR(shift, 0.1f * 10 * std::tan(gfx::deg_to_rad(30)) * 2, 1e-4);
  EXPECT_NEAR(tag_shift_left(view, fov, w, h, {-shift, 0, -10}, half, 500), 0.0f, 1e-4);
  // 100 atlas px at 0.001 per screen-height unit under 60 degrees, in a 500 px view.
  EXPECT_NEAR(fixed_label_half_width(100, 0.001f, fov, h),
              100 * 0.001f * 500 / (4 * std::tan(gfx::deg_to_rad(30))), 1e-4);
}

// On the compact lobby and in the waiting room the title and name tag end before the right-hand
// panel; on the wide lobby, which has room, it stays where it stands.
TEST(ShowroomTag, EndsBeforeTheRightHandPanel) {
  struct Case {
    int w, h;
    bool room;
  };
  for (const Case& c : {Case{1280, 720, false}, Case{900, 480, false}, Case{1280, 720, true}}) {
    SCOPED_TRACE(c.w);
    testrig::GameRig rig(testrig::RigOptions{.width = c.w, .height = c.h});
    Main& m = *rig.main;
    m.init_main_scene();
    rig.open_session();
    rig.feed("S2C_HANDSHAKE_OK",
             {{"profile", {{"id", 7}, {"nickname", "Tay Đua Số Một"}, {"vipTier", 2}}}});
    if (c.room)
      rig.feed("S2C_ROOM_STATE", {{"room", {{"id", 5}, {"hostUid", 7}, {"seats", Json::array()}}}});
    rig.step(3.0);
    gfx::Label3D* name = m.showroom._showroom_name_lbl.get();
    ASSERT_TRUE(name && name->visible);
    const ui::Control* panel =
        c.room ? m.rooms.room_panel.get() : m.lobby_screen.right_stack_box.get();
    const gfx::Camera3D& cam = *m.main_cam.get();
    float half = 0;
    for (const gfx::Label3D* l : {m.showroom._showroom_title_lbl.get(), name})
      half = std::max(
          half, fixed_label_half_width(gfx::default_label_font()->measure(l->text, l->font_size),
                                       l->pixel_size, cam.fov, c.h));
    const float limit = panel->global_rect().left() - 10;
    EXPECT_NEAR(tag_shift_left(cam.view_matrix(), cam.fov, c.w, c.h, name->position, half, limit),
                0.0f, 2e-3);
    const bool moved = name->position.x != SHOWROOM_NAME_POS.x;
    EXPECT_EQ(moved, c.w < 1280 || c.room);
  }
}

}  // namespace
}  // namespace zv
