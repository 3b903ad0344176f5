// Pictures of the room browser, a four-seat co-op room as host and as guest, and the track
// picker, in both languages, by the real renderers under a display (xvfb-run); skipped without
// one. Look at each: texts fit, seats line up, the team colours read.
#include <gtest/gtest.h>

#include "core/main_render.h"
#include "core/modal_window.h"
#include "core/screen_states.h"
#include "engine/gfx/image.h"
#include "engine/ui/widgets.h"
#include "lobby/rooms.h"
#include "rooms/room_rig.h"

namespace zv::roomtest {
namespace {

constexpr int W = 1280, H = 720;

class RoomShots : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    r = std::make_unique<RoomRig>(GetParam(),
                                  RigOptions{.width = W, .height = H, .hidden_gl = true});
    if (!r->rig.window || !r->rig.window->has_gl()) GTEST_SKIP() << "no GL display";
    renderer = MainRenderer::create();
    ASSERT_TRUE(renderer);
    r->rig.net->profile = {{"id", ME}, {"nickname", "Me"}, {"gold", 12500}, {"coupons", 340}};
  }
  void TearDown() override {
    renderer.reset();
    r.reset();
  }
  gfx::Image shot(const std::string& name) {
    r->rig.step(0.6);
    // Glyphs met for the first time reach the atlas after the frame that asked for them: the
    // second picture is the one a player sees.
    renderer->screenshot(r->m(), W, H);
    r->rig.step(1.0 / 60);
    gfx::Image img = renderer->screenshot(r->m(), W, H);
    EXPECT_TRUE(gfx::write_png_file(
        std::string(ZV_SCREENSHOT_DIR) + "/rooms_" + name + "_" + GetParam() + ".png", img));
    return img;
  }
  static Json cooper_room(int64_t host) {
    Json me = seat(host == ME ? 0 : 1, ME, host != ME);
    me["nickname"] = "Tay Đua Số Một Siêu Tốc";
    me["nicknameEn"] = "Me The Fastest Racer";
    Json other = seat(host == ME ? 1 : 0, 7, host == ME);
    other["nickname"] = "Bảo Anh";
    other["nicknameEn"] = "Bao Anh";
    other["kartId"] = 10590;
    Json rm =
        room(12, host, {me, other, seat(2, 8), seat(3, 905, true, true)}, "cooper", "MAP11_NEON");
    rm["trackNameEn"] = "Neon Boulevard";
    rm["trackNameVi"] = "Đại Lộ Neon";
    rm["stars"] = 3;
    rm["laps"] = 3;
    rm["lockedSeats"] = Json::array({5});
    return rm;
  }
  std::unique_ptr<RoomRig> r;
  std::unique_ptr<MainRenderer> renderer;
};

TEST_P(RoomShots, BrowserRoomsAndPicker) {
  Json rooms = Json::array();
  const char* modes[] = {"speed", "item", "cooper", "knockout"};
  for (int i = 0; i < 4; ++i)
    rooms.push_back({{"id", 101 + i},
                     {"mode", modes[i]},
                     {"name", std::string("Phòng Đua Vui Vẻ ") + std::to_string(i + 1)},
                     {"playerCount", 1 + i},
                     {"trackNameEn", "City Circuit"},
                     {"trackNameVi", "Đường Đua Thành Phố"}});
  r->feed("S2C_ROOM_LIST", {{"rooms", rooms}});
  r->m().rooms._open_room_browser_modal();
  r->feed("S2C_ROOM_LIST", {{"rooms", rooms}});
  gfx::Image browser = shot("browser");
  // The rows' labels fit inside the window.
  const ui::Rect2 row = r->w("rb_row_lbl_0")->global_rect();
  EXPECT_GT(row.size.x, 200);
  EXPECT_LT(row.pos.x + row.size.x, W);

  r->m().modal.close();
  r->room_state(cooper_room(ME));
  EXPECT_EQ(r->m().screens.ui_state, UiState::room);
  gfx::Image host = shot("cooper_host");
  // Seat 1 (red team) is reddish, seat 0 (the host's) gold.
  const ui::Rect2 s1 = r->w("rm_seat_1")->global_rect();
  gfx::Color red =
      host.get_pixel(static_cast<int>(s1.pos.x + 4), static_cast<int>(s1.pos.y + s1.size.y / 2));
  EXPECT_GT(red.r, red.b);
  // Every seat lies inside the panel and the screen.
  for (int i = 0; i < 6; ++i) {
    const ui::Rect2 s = r->w("rm_seat_" + std::to_string(i))->global_rect();
    EXPECT_LE(s.pos.x + s.size.x, W) << i;
    EXPECT_LE(s.pos.y + s.size.y, H) << i;
  }
  // The main button is wide enough for its text.
  auto* start = r->w<ui::Button>("btn_rm_start");
  EXPECT_GE(start->size().x + 0.5f, start->combined_minimum_size().x);

  r->room_state(cooper_room(7));
  shot("cooper_guest");
  EXPECT_TRUE(r->w<ui::Button>("btn_rm_bot")->disabled());

  r->room_state(cooper_room(ME));
  r->m().rooms._open_map_picker_modal(0);
  shot("track_picker");
  EXPECT_TRUE(r->w("mp_card_MAP11_NEON"));
}

// A short, narrow window: the waiting room at its compact sizes, six seats, the whole action row.
TEST_P(RoomShots, ShortWindowShowsEverySeatAndTheLeaveButton) {
  constexpr int SW = 900, SH = 480;
  renderer.reset();
  r.reset();
  r = std::make_unique<RoomRig>(GetParam(),
                                RigOptions{.width = SW, .height = SH, .hidden_gl = true});
  renderer = MainRenderer::create();
  ASSERT_TRUE(renderer);
  r->rig.net->profile = {{"id", ME}, {"nickname", "Me"}, {"gold", 12500}, {"coupons", 340}};
  Json rm = cooper_room(ME);
  rm["seats"].push_back(seat(4, 906, true, true));
  rm["seats"].push_back(seat(5, 907, false, true));
  rm["lockedSeats"] = Json::array();
  r->room_state(rm);
  r->rig.step(0.6);
  renderer->screenshot(r->m(), SW, SH);
  r->rig.step(1.0 / 60);
  gfx::Image img = renderer->screenshot(r->m(), SW, SH);
  EXPECT_TRUE(gfx::write_png_file(
      std::string(ZV_SCREENSHOT_DIR) + "/rooms_short_window_" + GetParam() + ".png", img));
  const ui::Rect2 start = r->w("btn_rm_start")->global_rect();
  for (int i = 0; i < 6; ++i) {
    const ui::Rect2 s = r->w("rm_seat_" + std::to_string(i))->global_rect();
    EXPECT_LE(s.pos.x + s.size.x, SW) << i;
    EXPECT_LE(s.pos.y + s.size.y, start.pos.y) << i;
  }
  for (const char* key : {"_btn_room_mic", "btn_rm_leave"}) {
    const ui::Rect2 b = r->w(key)->global_rect();
    EXPECT_LE(b.pos.x + b.size.x, SW) << key;
    EXPECT_LE(b.pos.y + b.size.y, SH) << key;
  }
}

INSTANTIATE_TEST_SUITE_P(Langs, RoomShots, ::testing::Values("en", "vi"));

}  // namespace
}  // namespace zv::roomtest
