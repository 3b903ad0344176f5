// What race snapshots write onto the HUD, fed as S2C_RACE_SNAPSHOT through Net: the rank list
// and badge, the own lap, time, speed, gauges, slots and pads, the warnings, the mode banner,
// and the lap and rocket-start callouts.
#include <gtest/gtest.h>

#include "engine/ui/draw_list.h"
#include "engine/ui/label.h"
#include "engine/ui/screen.h"
#include "hud/hud_fixture.h"
#include "lobby/rooms.h"
#include "presentation/race_hud.h"
#include "race/race_load.h"
#include "race/racer_nodes.h"

namespace zv::testrig {
namespace {

// Feeds hand-made snapshots to the running game and reads the result back from the HUD's widgets.
// Each test gets a fresh rig already in a race, and the profile id set there is what marks one
// racer's record as the player's own. Inside a test, state carries over between snapshots: the own
// record, the last lap seen and the callout's text all persist, so the order of the snapshots
// matters. Some values come from the current room rather than the snapshot, so tests change the
// room before feeding.
constexpr int64_t ME = 1;

class HudSnapshots : public ::testing::Test {
 protected:
  void SetUp() override {
    r.rig->net->profile = {{"id", ME}, {"nickname", "Ace"}};
    r.m().rooms.set_current_room({{"laps", 2}, {"mode", "speed"}});
    r.race();
    // Starts the count at lap 1, so that a snapshot with lap 2 is a new lap and, with two laps in
    // the room, the final one.
    r.m().race_load._last_seen_lap = 1;
  }
  // The assertion fails if the packet is not accepted. On failure it leaves only this helper, not
  // the calling test.
  void snap(const Json& d) { ASSERT_TRUE(r.rig->feed("S2C_RACE_SNAPSHOT", d)); }
  // Keys in extra overwrite the defaults, so a case can replace the nickname as well as add
  // fields.
  static Json racer(int64_t uid, Json extra = Json::object()) {
    Json j = {{"uid", uid}, {"nickname", "R" + std::to_string(uid)}};
    j.update(extra);
    return j;
  }
  // Collects the texts of visible rows only, from the top down. The label must be the first child
  // of its row, as the cast is unchecked.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (auto& c : h.rank_list_vbox->children())
      if (c->visible()) out.push_back(static_cast<ui::Label*>(c->child(0))->text());
    return out;
  }
  HudRig r;
  // Must stay declared after the rig, since members are initialised in declaration order and this
  // reference is taken from it.
  RaceHud& h = r.hud();
};

TEST_F(HudSnapshots, RankListSortsReusesRowsAndCutsNamesByLetters) {
  Json racers = Json::array();
  const int64_t ranks[] = {3, 1, 2, 2, 5, 4};  // two racers tie on 2: the server's order stays
  for (int i = 0; i < 6; ++i) racers.push_back(racer(i + 1, {{"rank", ranks[i]}}));
  racers[0]["nickname"] = "Nguyễn Văn Đức Anh Tài";  // the own racer, 22 letters
  snap({{"racers", racers}});
  EXPECT_EQ(h.lbl_rank->text(), "3 / 6");
  EXPECT_EQ(rows(), (std::vector<std::string>{"1  R2", "2  R3", "2  R4", "3  Nguyễn Văn Đứ",
                                              "4  R6", "5  R5"}));
  // Two racers tie on rank 2, so the own racer with rank 3 sits in the fourth row, index 3, and
  // that row has the highlight colour.
  auto* own_row = static_cast<ui::Label*>(h.rank_list_vbox->child(3)->child(0));
  EXPECT_EQ(own_row->font_color(), (Color{1.0f, 0.98f, 0.72f}));

  // Five racers reuse the rows and hide the sixth; one without a rank sorts last by its row.
  racers.erase(racers.begin() + 5);
  // This is R2, which held rank 1: it drops from the top of the list to the bottom.
  racers[1].erase("rank");
  snap({{"racers", racers}});
  // The spare row is hidden, not removed, so the count stays at six.
  EXPECT_EQ(h.rank_list_vbox->child_count(), 6);
  // Without a rank R2 sorts after R5 and shows its row number, 5, so two rows read 5.
  EXPECT_EQ(rows(),
            (std::vector<std::string>{"2  R3", "2  R4", "3  Nguyễn Văn Đứ", "5  R5", "5  R2"}));
  EXPECT_EQ(h.lbl_rank->text(), "3 / 5");

  // Twenty racers: sixteen rows. No racers: every row hidden, a total of 1, no dots.
  Json many = Json::array();
  // None of these uids is the player's, so the own record from the snapshot before stays in use.
  for (int i = 0; i < 20; ++i) many.push_back(racer(100 + i, {{"rank", i + 1}}));
  snap({{"racers", many}});
  EXPECT_EQ(rows().size(), 16u);
  snap(Json::object());
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(h.lbl_rank->text(), "3 / 1");  // the own record kept, the total of this snapshot
  EXPECT_TRUE(h.minimap()->racers_data.empty());
}

TEST_F(HudSnapshots, OwnLapTimeSpeedGaugesSlotsAndPads) {
  snap({{"racers", Json::array({racer(ME, {{"lap", 2},
                                           {"speedKmh", 87.9},
                                           {"boostActive", "MINI"},
                                           {"n2oGauge", 40},
                                           {"propSlots", Json::array()},
                                           {"heldProp", "MISSILE"},
                                           {"wjetReady", 2},
                                           {"turnWarn", -1}}),
                                racer(2)})},
        {"elapsedMs", 61234}});
  EXPECT_EQ(h.lbl_lap->text(), "Lap 2 / 2");
  // 61234 ms is 1 minute, 1 second and 234 ms; the last digit is cut, leaving 23 hundredths.
  EXPECT_EQ(h.lbl_timer->text(), "01:01.23");
  EXPECT_EQ(h.lbl_speed->text(), "087");
  EXPECT_EQ(h.lbl_boost_badge->text(), "MINI BOOST!");
  // The dial gets the same whole number as the digits, not 87.9.
  EXPECT_FLOAT_EQ(h.tacho()->speed_kmh, 87.0f);
  EXPECT_EQ(h.tacho()->boost_mode, "MINI");
  EXPECT_DOUBLE_EQ(h.n2o_gauge()->value(), 40.0);
  EXPECT_TRUE(h.tex_n2o_full_glow->visible());  // a boost runs
  {
    // The fill image is stretched over the filled 40 %, not cropped to it.
    TextureGauge& g = *dynamic_cast<TextureGauge*>(h.tex_n2o_bar.get());
    // Without a valid texture the id comparison below would prove nothing.
    ASSERT_TRUE(g.fill.valid());
    const ui::DrawList& dl = r.m().kit.canvas->build_draw_list();
    int fills = 0;
    for (const ui::DrawCmd& c : dl.cmds)
      if (c.type == ui::DrawCmdType::texture && c.texture.id == g.fill.id) {
        ++fills;
        EXPECT_NEAR(c.rect.size.x, 0.4f * g.size().x, 1e-3f);
        EXPECT_FLOAT_EQ(c.uv.size.x, 1.0f);
        EXPECT_FLOAT_EQ(c.uv.size.y, 1.0f);
      }
    // Guards the loop above: with no matching draw command its checks would never run.
    EXPECT_EQ(fills, 1);
  }
  // The slot list is empty, so heldProp fills the first slot.
  EXPECT_EQ(h.tex_slot_1->texture().id, h.prop_icon("MISSILE").id);
  EXPECT_FALSE(h.tex_slot_2->texture().valid());
  EXPECT_EQ(h.tex_pad_nitro_icon->texture().id, h.prop_icon("MISSILE").id);
  EXPECT_EQ(h.btn_pad_nitro->modulate(), WHITE);
  EXPECT_EQ(h.btn_pad_wjet->text(), "x2");
  EXPECT_EQ(h.btn_pad_wjet->modulate(), (Color{1.22f, 1.15f, 0.92f, 1.0f}));
  EXPECT_TRUE(h.lbl_turn_warn->visible());
  EXPECT_EQ(h.lbl_turn_warn->text(), "► ► ►");
  EXPECT_FALSE(h.lbl_wrong_way->visible());
  // The final lap is announced once.
  EXPECT_EQ(h.lbl_callout->text(), "♦ FINAL LAP!");
  EXPECT_EQ(r.m().race_load._last_seen_lap, 2);

  // Empty slots dim the nitro pad; no boost and a low gauge leave the glow off.
  snap({{"racers", Json::array({racer(ME, {{"speedKmh", -4},
                                           {"n2oGauge", 99},
                                           {"propSlots", Json::array({"", "SHIELD"})},
                                           {"wrongWay", true},
                                           {"startQte", true}})})},
        {"elapsedMs", -50},
        {"finishCountdownSec", 6}});
  EXPECT_EQ(h.lbl_speed->text(), "000");
  EXPECT_EQ(h.lbl_timer->text(), "00:00.00");
  EXPECT_TRUE(h.tex_n2o_full_glow->visible());  // 99 or more
  EXPECT_FALSE(h.tex_slot_1->texture().valid());
  // An empty first slot is not closed up: the shield stays in the second.
  EXPECT_EQ(h.tex_slot_2->texture().id, h.prop_icon("SHIELD").id);
  EXPECT_EQ(h.tex_pad_nitro_icon->texture().id, h.prop_icon("NITRO").id);
  // The nitro pad follows the first slot alone, so it dims and shows the nitro icon although the
  // second slot holds a shield.
  EXPECT_EQ(h.btn_pad_nitro->modulate(), (Color{0.55f, 0.6f, 0.7f, 0.55f}));
  EXPECT_TRUE(h.lbl_wrong_way->visible());
  EXPECT_FALSE(h.lbl_turn_warn->visible());
  EXPECT_EQ(h._finish_countdown_sec, 6);
  // The open rocket-start window brightens this pad even though the snapshot reports no ready
  // boosts.
  EXPECT_EQ(h.btn_pad_wjet->modulate(), (Color{1.45f, 1.28f, 0.42f, 1.0f}));
  EXPECT_EQ(h.lbl_callout->text(), "TAP [▲ / BOOST!] NOW!");
  // The callout keeps its text, so it is cleared by hand to make a repeat visible.
  h.lbl_callout->set_text("");
  snap({{"racers", Json::array({racer(ME, {{"startQte", true}})})}});
  EXPECT_EQ(h.lbl_callout->text(), "");  // the window stays open: no second callout
}

TEST_F(HudSnapshots, CoopGaugeByTeamOnlyInCoopRooms) {
  r.m().rooms.set_current_room({{"laps", 3}, {"mode", "cooper"}});
  snap({{"racers", Json::array({racer(ME, {{"team", "red"}})})},
        {"cooperBlue", 12},
        {"cooperRed", 47}});
  EXPECT_TRUE(h.cooper_bar_wrap->visible());
  // The own racer's team picks the gauge: red reads 47, not the blue 12.
  EXPECT_DOUBLE_EQ(h.cooper_prog->value(), 47.0);
  EXPECT_EQ(h.lbl_cooper_bar->text(), "♦ RED TEAM N2O: 47%");
  // The racer's own cooperGauge of 80 wins over the team value of 12, and a racer without a team
  // counts as blue.
  snap({{"racers", Json::array({racer(ME, {{"cooperGauge", 80}})})}, {"cooperBlue", 12}});
  EXPECT_EQ(h.lbl_cooper_bar->text(), "♦ BLUE TEAM N2O: 80%");
  // The room's mode decides whether the bar shows; the snapshots in this test carry no mode.
  r.m().rooms.set_current_room({{"mode", "speed"}});
  snap({{"racers", Json::array({racer(ME)})}});
  EXPECT_FALSE(h.cooper_bar_wrap->visible());
}

TEST_F(HudSnapshots, ModeBannerByMode) {
  // The banner follows the snapshot's mode, while the room stays on speed throughout. Knockout
  // turns red at 5 seconds and is still yellow at 6. An explicit stakeAmount of 0 hides the stake
  // despite stakeGold, which is used only when stakeAmount is missing. The win shown is 1.9 times
  // the stake: 2,000 gives 3,800, and 15 gives 28.5, shown as 29.
  struct Case {
    Json extra;
    bool visible;
    const char* text;
    Color color;
  } cases[] = {
      {{{"mode", "knockout"}, {"knockoutRemainSec", 5}},
       true,
       "KNOCKOUT • ELIMINATION IN: 5s",
       {1.0f, 0.28f, 0.22f}},
      {{{"mode", "knockout"}, {"knockoutRemainSec", 6}},
       true,
       "KNOCKOUT • ELIMINATION IN: 6s",
       {1.0f, 0.86f, 0.26f}},
      {{{"mode", "duel"}, {"stakeAmount", 0}, {"stakeGold", 500}},
       true,
       "SOLO 1v1",
       {1.0f, 0.78f, 0.22f}},
      {{{"mode", "duel"}, {"stakeGold", 2000}},
       true,
       "SOLO 1v1 • STAKE 2,000 Gold (WIN +3,800)",
       {1.0f, 0.78f, 0.22f}},
      {{{"mode", "duel"}, {"stakeAmount", 15}, {"stakeCurrency", "coupons"}},
       true,
       "SOLO 1v1 • STAKE 15 CP (WIN +29)",
       {0.32f, 0.90f, 1.0f}},
      {{{"mode", "ghost"}, {"ghost", {{"nickname", "Kim"}, {"bestMs", 65432}}}},
       true,
       "TOP 1 GHOST: Kim (65.43s)",
       {0.28f, 0.96f, 1.0f}},
      {{{"mode", "ghost"}}, true, "BEAT THE TRACK GHOST (+100 CP)", {0.28f, 0.96f, 1.0f}},
      {{{"mode", "drift_king"}}, true, "DRIFT KING: 12,500 PTS  •  COMBO x4", {0.72f, 0.48f, 1.0f}},
      {{{"mode", "speed"}}, false, "", {}},
  };
  for (const Case& c : cases) {
    // The drift figures go into every case, which also proves that the other modes leave them out
    // of the banner.
    Json d = {{"racers", Json::array({racer(ME, {{"driftScore", 12500}, {"driftCombo", 4}})})}};
    d.update(c.extra);
    snap(d);
    EXPECT_EQ(h.lbl_mode_hud_banner->visible(), c.visible) << c.text;
    // A hidden banner's text and colour are not checked, so its row leaves them blank.
    if (!c.visible) continue;
    EXPECT_EQ(h.lbl_mode_hud_banner->text(), c.text);
    EXPECT_EQ(h.lbl_mode_hud_banner->font_color(), c.color) << c.text;
  }
}

TEST_F(HudSnapshots, LapsAreAnnouncedOnlyAfterTheGo) {
  // With three laps in the room, lap 2 is an ordinary lap and gets the numbered callout instead of
  // the final one.
  r.m().rooms.set_current_room({{"laps", 3}});
  r.m().race_load.stop_karts();
  snap({{"racers", Json::array({racer(ME, {{"lap", 2}})})}});
  EXPECT_EQ(h.lbl_callout->text(), "");
  r.m().race_load.release_karts();
  // The same lap as before the go is still announced, so the earlier snapshot must not use it up.
  snap({{"racers", Json::array({racer(ME, {{"lap", 2}})})}});
  EXPECT_EQ(h.lbl_callout->text(), "♦ LAP 2 / 3");
  h.lbl_callout->set_text("");
  snap({{"racers", Json::array({racer(ME, {{"lap", 2}})})}});
  EXPECT_EQ(h.lbl_callout->text(), "");
}

}  // namespace
}  // namespace zv::testrig
