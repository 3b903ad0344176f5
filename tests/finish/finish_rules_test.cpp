// The finish screen's and the podium's arithmetic: pedestal occupancy, the bobbing and the
// confetti at fixed times, the camera's sway, the texts built from the payload and the share card.
#include "presentation/finish_rules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zv {
namespace {

Json standings_of(std::vector<Json> ranks) {
  Json out = Json::array();
  for (size_t i = 0; i < ranks.size(); ++i) {
    Json s = {{"uid", 100 + static_cast<int>(i)}};
    if (!ranks[i].is_null()) s["rank"] = ranks[i];
    out.push_back(s);
  }
  return out;
}

TEST(PodiumOccupants, Table) {
  const Json none;  // no rank key
  struct Case {
    const char* name;
    Json standings;
    std::array<int, 3> want;
  } cases[] = {
      {"two standings", standings_of({2, 1}), {1, 0, -1}},
      {"no ranks take array order", standings_of({none, none, none, none}), {0, 1, 2}},
      {"ranks 4-6 by position", standings_of({4, 5, 6}), {0, 1, 2}},
      // Place 2 has no racer of its rank and no racer left: it stays empty.
      {"ranks 1 and 3", standings_of({1, 3}), {0, -1, 1}},
      // The second winner of a tie stands on the next free pedestal, never nowhere.
      {"ties: every racer stands once", standings_of({1, 1, 2}), {0, 2, 1}},
      {"a tie for second", standings_of({1, 2, 2, 4}), {0, 1, 2}},
      {"a three-way tie for first", standings_of({1, 1, 1}), {0, 1, 2}},
      {"one racer, second", standings_of({2}), {-1, 0, -1}},
      {"empty", Json::array(), {-1, -1, -1}},
      {"not an array", Json::object(), {-1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(podium_occupants(c.standings), c.want);
  }
}

TEST(PodiumPose, FormulasAtFixedTimesAndRanksOutOfStep) {
  const PodiumPose p = podium_actor_pose(0.0, 2);
  EXPECT_NEAR(p.racer_y, 0.01 + std::abs(std::sin(2.0)) * 0.035, 1e-6);
  EXPECT_NEAR(p.racer_roll, std::sin(2.0) * 0.04, 1e-6);
  EXPECT_NEAR(p.head_yaw, std::sin(2.0) * 0.16, 1e-6);
  EXPECT_NEAR(p.pet_y, 0.72 + std::sin(2.0) * 0.065, 1e-6);
  EXPECT_NEAR(p.balloon_y, 0.32 + std::sin(2.0) * 0.055, 1e-6);
  // One rank apart is one radian apart: rank 2 hops now as rank 1 does 1/3.4 s later.
  const double t = 1.3;
  EXPECT_NEAR(podium_actor_pose(t, 2).racer_y, podium_actor_pose(t + 1.0 / 3.4, 1).racer_y, 1e-5);
  EXPECT_NE(podium_actor_pose(t, 1).pet_y, podium_actor_pose(t, 2).pet_y);
}

TEST(Confetti, SlowestRibbonFallsForAboutSixSecondsThenReappearsAtTheTop) {
  gfx::Vec3 pos{0, 3.4f, 0};
  double t = 0;
  const double dt = 1.0 / 60;
  for (float prev = pos.y; t < 10; prev = pos.y) {
    pos = step_confetti(pos, 0.55, 0.0, t, dt);
    t += dt;
    if (pos.y > prev) break;  // back at the top
  }
  EXPECT_NEAR(t, (3.4 - 0.08) / 0.55, 0.05);
  EXPECT_FLOAT_EQ(pos.y, CONFETTI_TOP_Y);
  // The sideways drift follows the phase.
  EXPECT_NEAR(step_confetti({0, 2, 0}, 1.0, gfx::PI / 2, 0.0, 0.1).x, 0.035, 1e-6);
}

TEST(PodiumCamera, SwaysSidewaysOnly) {
  EXPECT_FLOAT_EQ(podium_camera_pos(0).x, 0);
  EXPECT_NEAR(podium_camera_pos(gfx::PI / 1.1).x, 0.34, 1e-5);
  EXPECT_FLOAT_EQ(podium_camera_pos(7.0).y, 2.34f);
  EXPECT_FLOAT_EQ(podium_camera_pos(7.0).z, 5.85f);
}

TEST(FinishTexts, TeamTagNameCutAndBackButton) {
  EXPECT_EQ(finish_team_tag("cooper", "red", true), " • [RED +25%]");
  EXPECT_EQ(finish_team_tag("cooper", "blue", false), " • [ĐỘI XANH +25%]");
  EXPECT_EQ(finish_team_tag("cooper", "", true), "");
  EXPECT_EQ(finish_team_tag("speed", "red", true), "");
  // Code points, not bytes: a Vietnamese name is cut between letters.
  EXPECT_EQ(finish_card_name("Nguyễn Văn Thắng Lợi", false), "Nguyễn Văn Thắn");
  EXPECT_EQ(finish_card_name("Kim", true), "Kim [+25%]");
  EXPECT_EQ(finish_back_text(10.0, true), "◄ ROOM (10s)");
  EXPECT_EQ(finish_back_text(9.01, true), "◄ ROOM (10s)");
  EXPECT_EQ(finish_back_text(0.2, false), "◄ PHÒNG (1s)");
}

TEST(MyFinish, OwnLineOrTheDefaultsOfAMissingPlayer) {
  const Json st = Json::array({{{"uid", 5}, {"rank", 1}, {"finishTimeMs", 61000}},
                               {{"uid", 9}, {"rank", 2}, {"finishTimeMs", 65000}, {"kartId", 2}}});
  const MyFinish mine = my_finish(st, 9, 10020);
  EXPECT_EQ(mine.rank, 2);
  EXPECT_EQ(mine.time_ms, 65000);
  EXPECT_EQ(mine.kart_id, 2);
  const MyFinish missing = my_finish(st, 77, 10024);
  EXPECT_EQ(missing.rank, 1);
  EXPECT_EQ(missing.time_ms, 0);
  EXPECT_EQ(missing.kart_id, 10024);
}

TEST(ShareCard, HeadlineTimeAndReferralLink) {
  Json card = make_race_share_card({.rank = 1, .uid = 42, .lang = "vi", .origin = "https://o"});
  EXPECT_EQ(card["headline"], "TOP #1 VICTORY!");
  EXPECT_EQ(card["timeStr"], "--:--.--");
  EXPECT_EQ(card["shareUrl"], "https://o/?ref=42");
  EXPECT_EQ(card["lang"], "vi");
  card = make_race_share_card({.rank = 3, .time_ms = 83450});
  EXPECT_EQ(card["headline"], "RANK #3 FINISH");
  EXPECT_EQ(card["timeStr"], "01:23.45");
  EXPECT_EQ(card["rank"], 3);
}

}  // namespace
}  // namespace zv
