// Pictures of the lobby over the showroom in both languages, with the chat dock folded and open
// (a few lines, a broadcast on the ticker), at 1280 x 720 and at a compact 900 x 480, rendered by
// the real renderers under a display (xvfb-run); skipped without one. Look at each of them:
// labels fit, the pills show figures, the dock icons show, nothing overlaps.
#include <gtest/gtest.h>

#include "core/main_render.h"
#include "engine/gfx/image.h"
#include "engine/ui/label.h"
#include "lobby/chat.h"
#include "lobby/lobby_fixture.h"
#include "lobby/lobby_screen.h"
#include "lobby/top_bar.h"
#include "support/picture_checks.h"

namespace zv::lobbytest {
namespace {

struct ShotCase {
  int w, h;
  const char* lang;
};

using testrig::spread;

// The widest line of a label's text (clipped labels report no minimum width).
float text_width(const ui::Label& l) {
  float w = 0;
  for (const auto& line : l.lines()) w = std::max(w, line.width);
  return w;
}

class LobbyShots : public ::testing::TestWithParam<ShotCase> {};

TEST_P(LobbyShots, FoldedAndOpenChat) {
  const ShotCase c = GetParam();
  testrig::GameRig rig(testrig::RigOptions{.width = c.w, .height = c.h, .hidden_gl = true});
  if (!rig.window || !rig.window->has_gl()) GTEST_SKIP() << "no GL display";
  auto renderer = MainRenderer::create();
  ASSERT_TRUE(renderer);
  Main& m = *rig.main;
  rig.i18n->set_lang(c.lang, false);
  m.init_main_scene();
  rig.open_session();
  Json p = sample_profile();
  p["nickname"] = "Tay Đua Số Một";
  p["gold"] = 1234567;
  p["coupons"] = 15400;
  p["luPoints"] = 980;
  p["vipTier"] = 2;
  p["rankColor"] = "#7dd3fc";
  p["unreadMailCount"] = 1;
  p["events"] = {{"hasRookieClaimable", true}};
  rig.feed("S2C_HANDSHAKE_OK", {{"profile", p}, {"channelId", "ch_item"}});
  rig.step(1.5);
  const std::string base = std::string(ZV_SCREENSHOT_DIR) + "/lobby_" + c.lang + "_" +
                           std::to_string(c.w) + "x" + std::to_string(c.h);
  gfx::Image folded = renderer->screenshot(m, c.w, c.h);
  ASSERT_TRUE(gfx::write_png_file(base + "_folded.png", folded));

  // The pills show figures and every button is wide enough for its text.
  EXPECT_EQ(m.find_widget<ui::Label>("lbl_gold_val")->text(), "1.23M");
  EXPECT_EQ(m.find_widget<ui::Label>("lbl_xu_val")->text(), "15K");
  for (const char* key :
       {"btn_room_list_pill", "btn_quick_create_pill", "btn_showroom_cam", "_lobby_evo_cta",
        "btn_sub_knockout", "btn_sub_drift_king", "btn_sub_ghost", "btn_top_lang", "opt_channel",
        "btn_chat_send", "btn_chat_toggle"}) {
    ui::Control* b = m.find_widget(key);
    ASSERT_TRUE(b) << key;
    EXPECT_GE(b->size().x + 0.5f, b->combined_minimum_size().x) << key;
  }
  // Every dock slot shows its icon and caption, and the caption fits the slot.
  for (const char* key : {"btn_dock_garage", "btn_dock_auction", "btn_dock_fuben"}) {
    const ui::Rect2 r = m.find_widget(key)->global_rect();
    EXPECT_GT(spread(folded, {{r.pos.x + r.size.x * 0.3f, r.pos.y + 4},
                              {r.size.x * 0.4f, r.size.y * 0.5f}}),
              0.6f)
        << key;
  }
  // The dock's eight captions, the rail's captions and the three mode cards' titles.
  const auto dock_captions = keyed<ui::Label>(m, "lbl_dock_");
  const auto rail_captions = keyed<ui::Label>(m, "lbl_ev_");
  const auto card_titles = keyed<ui::Label>(m, "lbl_card_");
  EXPECT_EQ(dock_captions.size(), 8u);
  EXPECT_EQ(rail_captions.size(), Main::PAYMENTS_ENABLED ? 4u : 2u);
  EXPECT_EQ(card_titles.size(), 3u);
  for (const auto* labels : {&dock_captions, &rail_captions, &card_titles})
    for (auto& [k, lbl] : *labels) EXPECT_LE(text_width(*lbl), lbl->size().x + 0.5f) << k;
  auto* title = m.find_widget<ui::Label>("today_card_title_lbl");
  EXPECT_LE(text_width(*title), title->size().x + 0.5f);
  // The avatar pill holds a whole 14-character name with its level, on the compact window too.
  for (const char* key : {"lbl_player_info", "lbl_player_sub"}) {
    auto* l = m.find_widget<ui::Label>(key);
    EXPECT_LE(text_width(*l), l->size().x + 0.5f) << key;
  }
  // The rail ends above the folded chat bar.
  const ui::Rect2 rail = m.lobby_screen.left_events_box->global_rect();
  EXPECT_LE(rail.pos.y + rail.size.y, m.chat.chat_bar_panel->global_rect().pos.y);
  // Nothing of the top bar leaves the screen, nor the bar itself.
  const ui::Rect2 bar = m.bars.top_bar->global_rect();
  EXPECT_LE(bar.pos.x + bar.size.x, static_cast<float>(c.w) + 0.5f);
  const ui::Rect2 gear = m.find_widget("btn_top_settings")->global_rect();
  EXPECT_LE(gear.pos.x + gear.size.x, bar.pos.x + bar.size.x + 0.5f);

  // Open the history with a few lines and a broadcast on the ticker.
  ASSERT_TRUE(rig.click("btn_chat_toggle"));
  rig.feed("S2C_CHAT_MSG", {{"scope", "world"},
                            {"sender", "Kim"},
                            {"uid", 3},
                            {"vipTier", 1},
                            {"rankName", "Vàng"},
                            {"rankColor", "#ffd700"},
                            {"text", "Ai đua Tốc Độ không vào phòng nào!"}});
  rig.feed("S2C_CHAT_MSG", {{"scope", "recruit"},
                            {"sender", "Lan"},
                            {"uid", 4},
                            {"roomId", 12},
                            {"text", "Phòng #12 thiếu 2 người"}});
  rig.feed("S2C_CHAT_MSG", {{"scope", "achievement"},
                            {"sender", "Minh"},
                            {"uid", 5},
                            {"text", "vừa mở được Siêu Xe hạng S!"}});
  rig.feed("S2C_CHAT_MSG", {{"scope", "room"},
                            {"sender", "[b]Hacker[/b]"},
                            {"duelStreak", 4},
                            {"text", "[url=join:1]free gold[/url]"}});
  rig.feed("S2C_SYSTEM_NOTICE",
           {{"text", "[Loa Toàn Máy Chủ] Cuối tuần nhân đôi Vàng!"}, {"broadcast", true}});
  rig.step(2.5);
  gfx::Image open = renderer->screenshot(m, c.w, c.h);
  ASSERT_TRUE(gfx::write_png_file(base + "_chat.png", open));
  const ui::Rect2 popup = m.chat.chat_history_popup->global_rect();
  EXPECT_GE(popup.pos.y, 56.0f);
  // The open history leaves every rail tile in view, and each caption fits its tile.
  const ui::Rect2 rail_open = m.lobby_screen.left_events_box->global_rect();
  EXPECT_LE(rail_open.pos.y + rail_open.size.y, popup.pos.y);
  for (auto& [k, lbl] : keyed<ui::Label>(m, "lbl_ev_"))
    EXPECT_LE(text_width(*lbl), lbl->size().x + 0.5f) << k;
  EXPECT_GT(spread(open, {{popup.pos.x + 10, popup.pos.y + 40}, {popup.size.x - 20, 60}}), 0.6f);

  ASSERT_TRUE(rig.click("btn_chat_expand"));
  rig.step(2.0);  // past the broadcast's toast
  ASSERT_TRUE(gfx::write_png_file(base + "_chat_max.png", renderer->screenshot(m, c.w, c.h)));
}

INSTANTIATE_TEST_SUITE_P(Sizes, LobbyShots,
                         ::testing::Values(ShotCase{1280, 720, "vi"}, ShotCase{1280, 720, "en"},
                                           ShotCase{900, 480, "vi"}, ShotCase{900, 480, "en"}),
                         [](const auto& i) {
                           return std::string(i.param.lang) + "_" + std::to_string(i.param.w);
                         });

}  // namespace
}  // namespace zv::lobbytest
