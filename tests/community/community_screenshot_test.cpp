// Pictures at 1280 x 720 in both languages: the clans dialog with and without a clan, the
// auction house, the trade window with both sides locked and both trials tabs, rendered by the
// real renderers under a display (xvfb-run); skipped without one. Look at each: cards in two
// columns, texts inside their frames, the confirm button lit in the trade window.
#include <gtest/gtest.h>

#include "core/main_render.h"
#include "core/modal_window.h"
#include "engine/gfx/image.h"
#include "lobby/lobby_fixture.h"
#include "progression/clans.h"
#include "progression/trade.h"
#include "progression/trials.h"

namespace zv::lobbytest {
namespace {

// Four clans fill two rows of the two-column layout. Id 2 is the clan the member picture joins,
// and the last name checks Vietnamese letters in both languages.
Json shot_clans() {
  return Json::array(
      {{{"id", 1}, {"name", "Night Riders"}, {"leaderName", "Kael"}, {"points", 12500}},
       {{"id", 2}, {"name", "Drift Kings"}, {"leaderName", "Mira"}, {"points", 9999}},
       {{"id", 3}, {"name", "Neon Owls"}, {"leaderName", "Kim"}, {"points", 420}},
       {{"id", 4}, {"name", "Bão Tố Đỏ"}, {"leaderName", "Lan"}, {"points", 88}}});
}

// Ends are offsets from the caller's clock, so the time-left texts come out the same on each run.
// The second lot has no itemId and no bidder, which shows the fallback icon and the placeholder
// for the leader.
Json shot_auctions(int64_t now) {
  return Json::array({{{"id", 1},
                       {"itemId", 10590},
                       {"nameEn", "Blue Shark Kart"},
                       {"nameVi", "Xe Cá Mập Xanh"},
                       {"startPrice", 1000},
                       {"currentBid", 2500},
                       {"bidderId", 4242},
                       {"bidderName", "Kim"},
                       {"endsAt", now + 95 * 60000}},
                      {{"id", 2},
                       {"nameEn", "Phoenix Wings"},
                       {"nameVi", "Cánh Phượng"},
                       {"startPrice", 300},
                       {"currentBid", 300},
                       {"endsAt", now + 61000}},
                      {{"id", 3},
                       {"nameEn", "Mystery Crate"},
                       {"nameVi", "Rương Bí Ẩn"},
                       {"startPrice", 500},
                       {"currentBid", 900},
                       {"bidderId", 7},
                       {"bidderName", "Lan"},
                       {"endsAt", now + 30 * 60000}}});
}

// Covers three kinds of stage row: stage 1 with three stars, stage 2 with one star and a best time
// of 91000 ms against a 70000 ms target, and stages 3 and 4 without progress. firstClearCoupons is
// left out, so the rows show its default.
Json shot_trials_profile() {
  Json p = sample_profile();
  p["licenseTier"] = 1;
  Json stages = Json::array();
  for (int i = 1; i <= 4; ++i)
    stages.push_back({{"stageId", i},
                      {"chapterEn", "Chapter " + std::to_string(i)},
                      {"chapterVi", "Chương " + std::to_string(i)},
                      {"rivalNameEn", i % 2 ? "Lio" : "Vex"},
                      {"rivalNameVi", i % 2 ? "Lio" : "Vex"},
                      {"firstClearGold", 8000 + 1000 * i},
                      {"threeStarMs", 60000 + 5000 * i}});
  p["fubenStagesCatalog"] = stages;
  p["fubenProgress"] = {{"1", {{"stars", 3}, {"bestMs", 58200}}},
                        {"2", {{"stars", 1}, {"bestMs", 91000}}}};
  return p;
}

// The parameter is the language code. The fixture holds nothing, because each run builds its own
// rig in the test body.
class CommunityShots : public ::testing::TestWithParam<const char*> {};

// One rig is carried through all six pictures, each dialog replacing the one before. The order
// counts in places: the trade window comes up from a message fed while the auction house is open.
TEST_P(CommunityShots, ClansAuctionTradeAndTrials) {
  const std::string lang = GetParam();
  testrig::GameRig rig(testrig::RigOptions{.width = 1280, .height = 720, .hidden_gl = true});
  // Checked before the renderer is created, since that needs the GL context. The skip returns from
  // the test body, so nothing below runs without a display.
  if (!rig.window || !rig.window->has_gl()) GTEST_SKIP() << "no GL display";
  auto renderer = MainRenderer::create();
  ASSERT_TRUE(renderer);
  Main& m = *rig.main;
  // The language is set before the scene is built, so texts made during the build are already in
  // it.
  rig.i18n->set_lang(lang, false);
  m.init_main_scene();
  rig.open_session();
  // The trials pictures get their data from this profile; no further message is fed for them.
  rig.feed("S2C_HANDSHAKE_OK", {{"profile", shot_trials_profile()}, {"channelId", "ch_rookie"}});
  rig.step(1.5);
  const std::string base = std::string(ZV_SCREENSHOT_DIR) + "/community_" + lang + "_";
  // Steps 0.6 seconds so the dialog has time to settle before it is drawn. A failed write is
  // reported by name and the remaining pictures are still taken.
  auto shoot = [&](const std::string& name) {
    rig.step(0.6);
    gfx::Image img = renderer->screenshot(m, 1280, 720);
    EXPECT_TRUE(gfx::write_png_file(base + name + ".png", img)) << name;
  };
  m.clans._open_clan_modal();
  rig.feed("S2C_CLAN_DATA", {{"myClanId", nullptr}, {"clans", shot_clans()}});
  shoot("clans_none");
  // The dialog is opened again so the member view starts from a fresh dialog, not on top of the
  // list drawn for a player without a clan.
  m.clans._open_clan_modal();
  rig.feed("S2C_CLAN_DATA", {{"myClanId", 2}, {"clans", shot_clans()}});
  shoot("clans_member");
  m.trade._open_trade_auction_modal();
  // Takes the rig's own clock, the one the game runs on here, so the offsets in shot_auctions
  // match what the dialog counts down from.
  rig.feed("S2C_AUCTION_DATA", {{"auctions", shot_auctions(rig.clock.unix_time_msec())}});
  shoot("auction");
  // Both lock flags are real booleans, as the rule for lighting the confirm button requires; one
  // false flag would leave it unlit.
  rig.feed("S2C_TRADE_STATE", {{"status", "open"},
                               {"trade",
                                {{"id", "T12"},
                                 {"aGold", 100},
                                 {"aCoupons", 0},
                                 {"aLocked", true},
                                 {"bGold", 0},
                                 {"bCoupons", 20},
                                 {"bLocked", true}}}});
  shoot("trade_locked");
  m.trials._open_boss_modal("license");
  shoot("trials_license");
  m.trials._open_boss_modal("fuben");
  shoot("trials_fuben");
}

// Each language runs as a separate test, so a failure in one does not keep the other's pictures
// from being made.
INSTANTIATE_TEST_SUITE_P(Langs, CommunityShots, ::testing::Values("en", "vi"));

}  // namespace
}  // namespace zv::lobbytest
