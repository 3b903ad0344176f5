// The finish screen against what a faulty server sends and what a player reaches: standings
// beyond a race's grid, finish after finish, and stale states after the podium.
#include <gtest/gtest.h>

#include "core/screen_states.h"
#include "engine/ui/containers.h"
#include "finish/finish_fixture.h"
#include "presentation/finish_screen.h"
#include "presentation/podium.h"

namespace zv::finishtest {
namespace {

Json many_standings(int64_t first_uid, int n) {
  Json s = Json::array({standing(ME, 1)});
  for (int i = 1; i < n; ++i) s.push_back(standing(first_uid + i, i + 1));
  return s;
}

// Standings beyond 16 are a server's fault: 16 cards, and the widget keys of a finish's cards
// go with them, so finish after finish leaves the key map as it was.
TEST(FinishCaps, SixteenCardsAndTheirKeysGoWithThem) {
  FinishRig r;
  Main& m = r.m();
  Json d = finish_payload(false);
  d["standings"] = many_standings(1000, 400);
  r.feed("S2C_RACE_FINISH", d);
  auto* grid = r.w<ui::GridContainer>("finish_grid");
  ASSERT_NE(grid, nullptr);
  r.step(0.01);
  EXPECT_EQ(grid->child_count(), static_cast<int>(FinishScreen::MAX_STANDINGS));
  EXPECT_NE(r.w("finish_card_1015"), nullptr);
  EXPECT_EQ(r.w("finish_card_1016"), nullptr);
  EXPECT_EQ(m.widgets.count("finish_card_1016"), 0u);
  const size_t keys = m.widgets.size();
  for (int k = 0; k < 5; ++k) {
    r.load(racetest::race_load());
    r.feed("S2C_RACE_GO");
    d["standings"] = many_standings(2000 + 100 * k, 16);
    r.feed("S2C_RACE_FINISH", d);
    r.step(0.01);
  }
  EXPECT_EQ(m.widgets.count("finish_card_1001"), 0u);
  EXPECT_NE(r.w("finish_card_2401"), nullptr);
  EXPECT_LE(m.widgets.size(), keys);
}

}  // namespace
}  // namespace zv::finishtest
