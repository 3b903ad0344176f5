// Pictures of the mailbox, each social tab, the player card and the three duel windows in both
// languages at 1280x720, and the social dialog at 900x480, by the real renderers under a display
// (xvfb-run); skipped without one. Look at each: rows fit, buttons are inside the window.
#include <gtest/gtest.h>

#include "core/main_render.h"
#include "core/net.h"
#include "engine/gfx/image.h"
#include "lobby/duels.h"
#include "lobby/social.h"
#include "social/social_rig.h"

namespace zv::socialtest {
namespace {

// The records differ on purpose so that one picture covers several row states: friends alternate
// between online and offline, the second has already been gifted today, the first listed player is
// already a friend and the last is offline. The accented names also exercise the font.
Json sample_social() {
  Json friends = Json::array();
  const char* names[] = {"Bảo Anh", "Lan Chi", "Minh Tuấn", "Quốc Huy"};
  for (int i = 0; i < 4; ++i)
    friends.push_back({{"uid", 200 + i},
                       {"nickname", names[i]},
                       {"online", i % 2 == 0},
                       {"giftedToday", i == 1},
                       {"kartId", 10020}});
  Json players = Json::array();
  for (int i = 0; i < 4; ++i)
    players.push_back({{"uid", 300 + i},
                       {"nickname", std::string("Racer ") + names[i]},
                       {"online", i != 3},
                       {"isFriend", i == 0},
                       {"rankNameEn", "Gold"},
                       {"rankNameVi", "Vàng"}});
  return {
      {"friends", friends},
      {"pendingRequests", Json::array({{{"fromUid", 9}, {"fromName", "Thu Hà"}, {"level", 8}}})},
      {"onlinePlayers", players},
      {"couple",
       {{"partnerName", "Mai Linh"}, {"status", "married"}, {"intimacy", 260}, {"ringLevel", 2}}}};
}

// The test parameter is the language, which goes both to the rig and into the picture's file name.
class SocialShots : public ::testing::TestWithParam<const char*> {
 protected:
  // Called from each test body rather than from SetUp, because the tests need different window
  // sizes. A skip in here returns from this function only, so the caller has to check IsSkipped()
  // before going on.
  void start(int w, int h) {
    w_ = w, h_ = h;
    r = std::make_unique<SocialRig>(GetParam(),
                                    RigOptions{.width = w, .height = h, .hidden_gl = true});
    if (!r->rig.window || !r->rig.window->has_gl()) GTEST_SKIP() << "no GL display";
    renderer = MainRenderer::create();
    ASSERT_TRUE(renderer);
    Json p = sample_profile();
    p["gold"] = 12500;
    p["coupons"] = 340;
    // The rig has already greeted the client with the sample profile, so the larger balances
    // arrive as a later sync.
    r->feed("S2C_PROFILE_SYNC", {{"profile", p}});
  }
  // The renderer goes first, the reverse of the order in start, since the rig owns the window
  // whose GL context it was created under. After a skipped start the renderer is null and its
  // reset does nothing.
  void TearDown() override {
    renderer.reset();
    r.reset();
  }
  // Saves the picture and checks that the modal window shows inside the screen.
  void shot(const std::string& name) {
    r->rig.step(0.6);
    // Glyphs met for the first time reach the atlas after the frame that asked for them.
    renderer->screenshot(r->m(), w_, h_);
    // The first screenshot is thrown away. The one taken after this extra step is the one saved.
    r->rig.step(1.0 / 60);
    gfx::Image img = renderer->screenshot(r->m(), w_, h_);
    // The size is not part of the name, so pictures at another size need names of their own, such
    // as "small_friends". The language keeps the two runs from overwriting each other.
    EXPECT_TRUE(gfx::write_png_file(
        std::string(ZV_SCREENSHOT_DIR) + "/social_" + name + "_" + GetParam() + ".png", img));
    // Fatal because the holder is dereferenced next. It also proves that the message or call
    // before the shot really opened a window.
    ASSERT_TRUE(r->m().modal.modal_holder.get());
    const ui::Rect2 box = r->m().modal.modal_holder->global_rect();
    // The left and right edges are compared, with one unit of slack on the right: at 1280 wide the
    // edge may reach 1281.
    EXPECT_GE(box.left(), 0) << name;
    EXPECT_LE(box.right(), static_cast<float>(w_) + 1) << name;
  }
  // Every button under these keys lies inside the window.
  void expect_inside(const std::vector<std::string>& keys) {
    // Reads positions as they stand now, so the window must be open and have been stepped since it
    // was built. Calling shot first takes care of that.
    const ui::Rect2 box = r->m().modal.modal_holder->global_rect();
    for (const std::string& k : keys) {
      ui::Control* c = r->w(k);
      // A missing key ends this helper, so the keys after it go unchecked in that run.
      ASSERT_TRUE(c) << k;
      const ui::Rect2 b = c->global_rect();
      // One unit of slack on each side keeps fractional layout positions from failing the check.
      EXPECT_GE(b.left(), box.left() - 1) << k;
      EXPECT_LE(b.right(), box.right() + 1) << k;
    }
  }
  std::unique_ptr<SocialRig> r;
  std::unique_ptr<MainRenderer> renderer;
  int w_ = 1280, h_ = 720;
};

// One rig goes through all the windows in turn, so each picture is taken over whatever the steps
// before it left behind.
TEST_P(SocialShots, MailSocialTabsCardAndDuels) {
  start(1280, 720);
  if (IsSkipped()) return;
  // One mail of each kind: an unclaimed reward, a text to read and a reward already claimed. That
  // is why the third row is looked up as mail_done_2 and not as a button.
  r->feed("S2C_MAIL_LIST",
          {{"mails",
            Json::array(
                {{{"id", 1},
                  {"title", "Weekend Race Reward"},
                  {"reward_gold", 25000},
                  {"reward_coupons", 50}},
                 {{"id", 2},
                  {"title", "Patch Notes"},
                  {"body",
                   "New tracks, a faster drift and duels with stakes in gold or coupons are live "
                   "now."}},
                 {{"id", 3}, {"title", "Welcome Gift"}, {"reward_gold", 5000}, {"claimed", 1}}})}});
  shot("mailbox");
  expect_inside({"mail_btn_0", "mail_btn_1", "mail_done_2"});
  r->feed("S2C_MAIL_LIST", {{"mails", Json::array()}});
  shot("mailbox_empty");
  r->m().screens._set_ui_state(UiState::room);
  // Fed once: the list stays in the cache, and all three tabs are drawn from it.
  r->feed("S2C_SOCIAL_LIST", sample_social());
  for (const char* tab : {"friends", "online", "couple"}) {
    r->m().social._open_friends_modal(tab);
    shot(std::string("tab_") + tab);
  }
  r->m().social._open_friends_modal("friends");
  // No shot follows this reopening, so a step is needed for the new rows to take their places
  // before their positions are read.
  r->rig.step(0.1);
  // Rows 0 and 3 are the first and last of the four sample friends.
  expect_inside({"social_friend_remove_0", "social_friend_remove_3", "social_pending_x_0"});
  r->feed("S2C_PLAYER_PROFILE", {{"uid", 7},
                                 {"nickname", "Bảo Anh"},
                                 {"level", 12},
                                 {"rankNameEn", "Gold"},
                                 {"rankNameVi", "Vàng"},
                                 {"rankPoints", 640},
                                 {"likesCount", 5},
                                 {"wins", 7},
                                 {"races", 20},
                                 {"clanName", "Neon"},
                                 {"coupleName", "Mai Linh"}});
  shot("card");
  expect_inside({"btn_card_add", "btn_card_duel"});
  r->m().social._open_dm_modal(7, "Bảo Anh");
  shot("dm");
  r->m().duels._open_player_quick_challenge_modal(7, "Bảo Anh");
  shot("duel_send");
  // Stakes 3 and 7 are "50K" and "500 Xu", the last label without Xu and the last with it.
  expect_inside({"duel_stake_3", "duel_stake_7"});
  // The 30 second timeout is far longer than the time a shot steps through, so the waiting window
  // is still up in the picture.
  r->feed("S2C_DUEL_STATUS", {{"status", "waiting"},
                              {"duelId", "d1"},
                              {"targetName", "Bảo Anh"},
                              {"stakeCurrency", "coupons"},
                              {"stakeAmount", 200},
                              {"timeoutSec", 30}});
  shot("duel_wait");
  // The invite arrives while the waiting window is open, and its own buttons are expected in the
  // window afterwards.
  r->feed("S2C_DUEL_INVITE", {{"duelId", "d2"}, {"fromName", "Bảo Anh"}, {"stakeAmount", 10000}});
  shot("duel_invite");
  expect_inside({"btn_duel_accept", "btn_duel_decline"});
}

// The narrow window is where rows are tightest, so the checks name buttons from the friend and
// player rows as well as a tab and the search button.
TEST_P(SocialShots, SocialDialogAtTheSmallSize) {
  start(900, 480);
  if (IsSkipped()) return;
  r->m().screens._set_ui_state(UiState::room);
  r->feed("S2C_SOCIAL_LIST", sample_social());
  r->m().social._open_friends_modal("friends");
  shot("small_friends");
  expect_inside({"social_friend_remove_0", "social_friend_gift_0", "social_tab_couple"});
  r->m().social._open_friends_modal("online");
  shot("small_online");
  expect_inside({"social_player_dm_0", "btn_social_search"});
}

// Each test runs once per language, since text lengths differ and a row that fits in one may not
// fit in the other.
INSTANTIATE_TEST_SUITE_P(Langs, SocialShots, ::testing::Values("en", "vi"));

}  // namespace
}  // namespace zv::socialtest
