// Pictures at 1280 x 720 in both languages: the lobby's Today card, each evolution tab, the
// quests dialog and two leaderboards, rendered by the real renderers under a display
// (xvfb-run); skipped without one. Look at each: rows fit their frames, texts read, the podium
// stands 2-1-3.
#include <gtest/gtest.h>

#include "core/asset_mgr.h"
#include "core/main_render.h"
#include "core/modal_window.h"
#include "engine/gfx/image.h"
#include "lobby/lobby_fixture.h"
#include "progression/evolution.h"
#include "progression/leaderboard.h"
#include "progression/quests.h"

namespace zv::lobbytest {
namespace {

// A full evolution record with both languages filled in. It feeds the Today card and the four
// tabs, so one message is enough for five pictures.
Json shot_record() {
  // One milestone for each look of a row: w1 is reached and claimable at 3/3, w2 is in progress at
  // 1/2, and w0 is already claimed.
  Json weekly = Json::array({{{"id", "w1"},
                              {"labelEn", "Finish 3 races"},
                              {"labelVi", "Hoàn thành 3 ván đua"},
                              {"progress", 3},
                              {"target", 3},
                              {"rewardGold", 2000},
                              {"rewardCoupons", 20},
                              {"canClaim", true}},
                             {{"id", "w2"},
                              {"labelEn", "Win 2 races"},
                              {"labelVi", "Thắng 2 ván"},
                              {"progress", 1},
                              {"target", 2},
                              {"rewardGold", 3000},
                              {"rewardCoupons", 30}},
                             {{"id", "w0"},
                              {"labelEn", "Log in 3 days"},
                              {"labelVi", "Đăng nhập 3 ngày"},
                              {"progress", 3},
                              {"target", 3},
                              {"rewardGold", 1000},
                              {"claimed", true}}});
  // A separate, shorter list from the milestones under weekly. The claimed w0 comes first and has
  // no titles or numbers, so a row drawn from it in place of w1 would stand out in the picture.
  Json card_weekly = Json::array({{{"id", "w0"}, {"claimed", true}},
                                  {{"id", "w1"},
                                   {"titleEn", "Finish 3 races"},
                                   {"titleVi", "Hoàn thành 3 ván"},
                                   {"progress", 3},
                                   {"target", 3},
                                   {"canClaim", true},
                                   {"rewardCoupons", 20}}});
  // Some entries are uneven on purpose of coverage: the second challenge has no shareUrl, beats or
  // attempts, and the first referral milestone has progress 2 over a target of 1. The
  // single-record lists are wrapped in Json::array so that they arrive as lists.
  return {
      {"dailyChallenge",
       {{"titleEn", "Finish 2 races"},
        {"titleVi", "Hoàn thành 2 ván đua"},
        {"descEn", "Finish any races today"},
        {"descVi", "Về đích ván bất kỳ hôm nay"},
        {"progress", 1},
        {"target", 2},
        {"rewardGold", 500}}},
      {"weeklyMilestones", card_weekly},
      {"weekly", {{"key", "2026-W53"}, {"milestones", weekly}}},
      {"rival",
       {{"nickname", "Bảo Tốc Độ"},
        {"level", 9},
        {"rankNameEn", "Gold"},
        {"rankNameVi", "Vàng"},
        {"rankPoints", 410},
        {"rpDiff", 35}}},
      {"streakDays", 4},
      {"comebackAvailable", true},
      {"comebackDaysAway", 6},
      {"myChallenges", Json::array({{{"code", "ZV0001"},
                                     {"shareUrl", "https://play.zorvik.net/?challenge=ZV0001"},
                                     {"trackNameEn", "Harbour Loop"},
                                     {"trackNameVi", "Vòng Cảng"},
                                     {"targetMs", 83450},
                                     {"beats", 2},
                                     {"attempts", 5}},
                                    {{"code", "ZV0002"},
                                     {"trackNameEn", "Night City"},
                                     {"trackNameVi", "Phố Đêm"},
                                     {"targetMs", 95120}}})},
      {"clanWeekly",
       {{"clanId", 3},
        {"weeklyKey", "2026-W53"},
        {"points", 900},
        {"races", 12},
        {"wins", 4},
        {"milestones", Json::array({{{"id", "c1"},
                                     {"labelEn", "1,000 clan points"},
                                     {"labelVi", "1.000 điểm đội"},
                                     {"progress", 900},
                                     {"target", 1000},
                                     {"rewardGold", 4000}}})}}},
      {"clanLeaderboard",
       Json::array({{{"badge", "♦"}, {"name", "Blue Comets"}, {"points", 1200}, {"races", 30}},
                    {{"badge", "►"}, {"name", "Red Rockets"}, {"points", 900}, {"races", 12}}})},
      {"referral",
       {{"inviteUrl", "https://play.zorvik.net/?ref=4242"},
        {"qualifiedCount", 2},
        {"milestones", Json::array({{{"id", "r1"},
                                     {"labelEn", "1 friend qualified"},
                                     {"labelVi", "1 bạn hợp lệ"},
                                     {"progress", 2},
                                     {"target", 1},
                                     {"rewardGold", 5000},
                                     {"canClaim", true}},
                                    {{"id", "r2"},
                                     {"labelEn", "5 friends"},
                                     {"labelVi", "5 bạn"},
                                     {"progress", 2},
                                     {"target", 5},
                                     {"rewardCoupons", 100}}})}}}};
}

// One quest per state: 1/1 ready, 2/3 in progress, and 1/1 with the claimed flag, which wins over
// the numbers. The rewards are gold alone, coupons alone, then both, so each combination of chips
// is pictured.
Json shot_quests() {
  return Json::array({{{"id", 1},
                       {"nameEn", "Finish 1 race"},
                       {"nameVi", "Hoàn thành 1 ván đua"},
                       {"progress", 1},
                       {"target", 1},
                       {"rewardGold", 300}},
                      {{"id", 2},
                       {"nameEn", "Finish 3 races"},
                       {"nameVi", "Hoàn thành 3 ván đua"},
                       {"progress", 2},
                       {"target", 3},
                       {"rewardCoupons", 10}},
                      {{"id", 3},
                       {"nameEn", "Win 1 race"},
                       {"nameVi", "Thắng 1 ván đua"},
                       {"progress", 1},
                       {"target", 1},
                       {"claimed", true},
                       {"rewardGold", 800},
                       {"rewardCoupons", 5}}});
}

// Six rows serve both boards: three for the podium and three for the list under it.
Json shot_board() {
  Json rows = Json::array();
  const char* names[] = {"Tay Đua Số Một", "Kim", "Lan Drift", "Minh", "Bảo Tốc Độ", "Racer 6"};
  // Rows come best first by either measure: rank points fall from 1500 to 750 while best times
  // rise from 61230 to 70580 ms. Row 3 alone has a VIP tier, and the rank name changes after the
  // second row.
  for (int i = 0; i < 6; ++i)
    rows.push_back({{"uid", 100 + i},
                    {"nickname", names[i]},
                    {"kartId", 10020},
                    {"vipTier", i == 3 ? 2 : 0},
                    {"rankPoints", 1500 - 150 * i},
                    {"rankNameEn", i < 2 ? "Diamond" : "Gold"},
                    {"rankNameVi", i < 2 ? "Kim Cương" : "Vàng"},
                    {"bestMs", 61230 + 1870 * i},
                    {"wins", 40 - 5 * i}});
  return rows;
}

// The parameter is the language code, which also becomes part of the picture file names.
class ProgressionShots : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgressionShots, TodayCardTabsQuestsAndBoards) {
  const std::string lang = GetParam();
  testrig::GameRig rig(testrig::RigOptions{.width = 1280, .height = 720, .hidden_gl = true});
  // Without a GL context nothing can be drawn, so the test is skipped before the renderer is
  // created.
  if (!rig.window || !rig.window->has_gl()) GTEST_SKIP() << "no GL display";
  auto renderer = MainRenderer::create();
  ASSERT_TRUE(renderer);
  Main& m = *rig.main;
  // Set before the scene is built, so that its widgets are made with the language already in
  // force.
  rig.i18n->set_lang(lang, false);
  m.init_main_scene();
  rig.open_session();
  rig.feed("S2C_HANDSHAKE_OK", {{"profile", sample_profile()}, {"channelId", "ch_rookie"}});
  // Fed once and kept by the evolution module; the tabs opened further down draw from it without
  // another message.
  rig.feed("S2C_EVOLUTION_STATE", {{"evolution", shot_record()}});
  rig.step(1.5);
  // The name passed to shoot completes the path, as in progression_en_today_card.png.
  const std::string base = std::string(ZV_SCREENSHOT_DIR) + "/progression_" + lang + "_";
  // Lets game time run before the capture, so a dialog just opened or a list just fed is in the
  // picture. A failed write is reported without stopping the pictures that follow.
  auto shoot = [&](const std::string& name) {
    rig.step(0.6);
    gfx::Image img = renderer->screenshot(m, 1280, 720);
    EXPECT_TRUE(gfx::write_png_file(base + name + ".png", img)) << name;
  };
  shoot("today_card");
  // Each tab is opened straight over the one before, without closing the dialog in between.
  for (const char* tab : {"daily", "rival", "clan", "ref"}) {
    m.evolution._open_evolution_modal(tab);
    shoot(std::string("evolution_") + tab);
  }
  // The dialog has to be open before the list is fed, since a list arriving without it is dropped.
  m.quests._open_quest_modal();
  rig.feed("S2C_QUEST_LIST", {{"quests", shot_quests()}});
  shoot("quests");
  m.leaderboard._open_leaderboard_modal();
  rig.feed("S2C_LEADERBOARD_DATA", {{"tab", "ranked"}, {"rows", shot_board()}});
  shoot("leaderboard_ranked");
  // Tab and track here match those in the answer fed next, as they would for a real request.
  m.leaderboard._open_leaderboard_modal("track", "MAP12");
  rig.feed("S2C_LEADERBOARD_DATA",
           {{"tab", "track"}, {"trackId", "MAP12"}, {"rows", shot_board()}});
  shoot("leaderboard_track");
  // The Today card's rows stay inside the card.
  m.modal.close();
  // Gives the scene time to move on after the close before the rectangles are read.
  rig.step(0.2);
  // The frame is found by going two parents up from the rows, so a container added or removed
  // between them changes which control is measured below.
  ui::Control* rows = m.find_widget("today_card_rows_vbox");
  ASSERT_TRUE(rows && rows->parent() && rows->parent()->parent());
  const ui::Rect2 card = rows->parent()->parent()->global_rect();  // the card's frame
  // The record has a streak, a daily challenge and a weekly milestone, which makes three rows.
  for (int i = 0; i < 3; ++i) {
    ui::Control* row = m.find_widget("today_row_" + std::to_string(i));
    ASSERT_TRUE(row) << i;
    const ui::Rect2 r = row->global_rect();
    // Half a pixel of slack absorbs rounding in the layout. The left, right and bottom edges are
    // checked; the bottom is the one that longer or taller rows would cross.
    EXPECT_GE(r.pos.x, card.pos.x - 0.5f);
    EXPECT_LE(r.pos.x + r.size.x, card.pos.x + card.size.x + 0.5f);
    EXPECT_LE(r.pos.y + r.size.y, card.pos.y + card.size.y + 0.5f);
  }
}

// Runs the whole sequence twice, each time with a new rig.
INSTANTIATE_TEST_SUITE_P(Langs, ProgressionShots, ::testing::Values("en", "vi"));

}  // namespace
}  // namespace zv::lobbytest
