// Pictures of the showroom under a display (xvfb-run; skipped without one), at 1280 x 720: the
// lobby after a guest sign-in against the local test server, the room, and a dressed kart and
// racer on the turntable (close-up preset, and a close look at the face, glasses and wing). Look
// at each: kart, racer and pet stand on the turntable, lit, with their cosmetics visible.
#include <gtest/gtest.h>

#include "core/main_render.h"
#include "core/screen_states.h"
#include "presentation/showroom.h"
#include "support/game_rig.h"
#include "tools/test_server/lib/test_server.h"

namespace zv::testrig {
namespace {

constexpr int W = 1280, H = 720;

class ShowroomShots : public ::testing::Test {
 protected:
  void SetUp() override {
    rig = std::make_unique<GameRig>(
        RigOptions{.width = W, .height = H, .hidden_gl = true, .live_server = true});
    if (!rig->window || !rig->window->has_gl()) GTEST_SKIP() << "no GL display";
    ASSERT_TRUE(rig->server->ok());
    renderer = MainRenderer::create();
    ASSERT_TRUE(renderer);
    rig->main->init_main_scene();
  }
  void TearDown() override {
    renderer.reset();
    rig.reset();
  }
  // Holds the turntable where the previews show their fronts to the camera, lets the camera
  // settle, and saves the picture.
  gfx::Image shot(const std::string& name, float table_yaw = 3.3f) {
    Showroom& s = rig->main->showroom;
    s._showroom_drag_active = true;
    s.turntable_node->rotation.y = table_yaw;
    rig->step(3.0);
    gfx::Image img = renderer->screenshot(*rig->main, W, H);
    EXPECT_TRUE(
        gfx::write_png_file(std::string(ZV_SCREENSHOT_DIR) + "/showroom_" + name + ".png", img));
    return img;
  }
  // The share of pixels in the box that are lit above the hangar's dark blue.
  static float lit_share(const gfx::Image& img, int x0, int y0, int x1, int y1) {
    int lit = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        gfx::Color c = img.get_pixel(x, y);
        lit += c.r + c.g > 0.9f;
      }
    return float(lit) / float((x1 - x0) * (y1 - y0));
  }
  // Signs in as a guest, then dresses the guest as if they had equipped these items.
  void guest_with(const Json& equipped, const std::string& gender = "M") {
    Main& m = *rig->main;
    ASSERT_TRUE(rig->click("btn_guest_ref"));
    ASSERT_TRUE(rig->wait_for_op("S2C_HANDSHAKE_OK"));
    ASSERT_EQ(m.screens.ui_state, UiState::lobby);
    const testsrv::ClientId client = rig->server->last_client();
    const std::string user = rig->server->account_of(client);
    rig->server->patch_profile(user, {{"equipped", equipped}, {"gender", gender}});
    rig->server->send_op(client, "S2C_PROFILE_SYNC", {{"profile", rig->server->profile_of(user)}});
    ASSERT_TRUE(rig->wait_for_op("S2C_PROFILE_SYNC"));
  }
  std::unique_ptr<GameRig> rig;
  std::unique_ptr<MainRenderer> renderer;
};

TEST_F(ShowroomShots, GuestLobbyAndRoom) {
  Main& m = *rig->main;
  guest_with({{"kartId", 26144}, {"petId", 14337}, {"wingId", 12044}});
  EXPECT_EQ(m.showroom._shown_kart_id, 26144);
  ASSERT_TRUE(m.showroom.preview_pet_node);
  EXPECT_TRUE(m.showroom._showroom_title_lbl->visible);
  EXPECT_TRUE(m.showroom._showroom_name_lbl->visible);
  gfx::Image lobby = shot("lobby_guest");
  // The turntable's middle holds the lit kart and racer.
  EXPECT_GT(lit_share(lobby, 380, 250, 900, 560), 0.05f);
  const testsrv::ClientId client = rig->server->last_client();
  rig->server->send_op(
      client, "S2C_ROOM_STATE",
      {{"room", testsrv::sample_room(501, {jint(m.net.profile, "id")}, "waiting")}});
  ASSERT_TRUE(rig->wait_for_op("S2C_ROOM_STATE"));
  ASSERT_EQ(m.screens.ui_state, UiState::room);
  gfx::Image room = shot("room");
  EXPECT_GT(lit_share(room, 300, 250, 800, 560), 0.05f);
}

TEST_F(ShowroomShots, DressedKartAndRacer) {
  Main& m = *rig->main;
  // A boy without a face of his own (so the built face shows) in amber glasses, the blue wing,
  // the green orb balloon and a cyan underpan under the gold kart.
  guest_with({{"kartId", 26144},
              {"petId", 14338},
              {"topId", 10368},
              {"glassId", 10039},
              {"tailId", 10008},
              {"wingId", 12045},
              {"underpanId", 11814}});
  Showroom& s = m.showroom;
  EXPECT_EQ(s.shown_variant(), "boy_3");
  ASSERT_TRUE(s._showroom_balloon_node && s._showroom_underglow_node && s._showroom_wing_node);
  ASSERT_TRUE(s._showroom_head_node);
  EXPECT_TRUE(s._showroom_head_node->find_descendant("AnimeHeadFace3D"));
  EXPECT_TRUE(s._showroom_head_node->find_descendant("Glasses3D"));
  s._showroom_cam_idx = 1;
  gfx::Image close = shot("dressed_closeup", 3.0f);
  EXPECT_GT(lit_share(close, 300, 200, 1000, 600), 0.05f);
  // A close look at the racer: face, glasses and wing.
  gfx::Camera3D* cam = m.main_cam.get();
  const gfx::Vec3 head = s._showroom_head_node->global_position();
  cam->fov = 40;
  cam->look_at_from_position(head + gfx::Vec3{-0.3f, 0.2f, 0.75f}, head + gfx::Vec3{0, 0.04f, 0});
  gfx::Image face = renderer->screenshot(m, W, H);
  EXPECT_TRUE(
      gfx::write_png_file(std::string(ZV_SCREENSHOT_DIR) + "/showroom_dressed_racer.png", face));
  // The girl with a detailed head, emerald glasses and the dark figure balloon.
  rig->server->patch_profile(rig->server->account_of(rig->server->last_client()),
                             {{"gender", "F"},
                              {"equipped",
                               {{"kartId", 13703},
                                {"petId", 13710},
                                {"hairId", 10156},
                                {"glassId", 10038},
                                {"tailId", 10009},
                                {"wingId", 12046},
                                {"underpanId", 0}}}});
  const std::string user = rig->server->account_of(rig->server->last_client());
  rig->server->send_op(rig->server->last_client(), "S2C_PROFILE_SYNC",
                       {{"profile", rig->server->profile_of(user)}});
  ASSERT_TRUE(rig->wait_for_op("S2C_PROFILE_SYNC"));
  EXPECT_EQ(s.shown_variant(), "girl_2");
  shot("dressed_girl", 3.0f);
}

}  // namespace
}  // namespace zv::testrig
