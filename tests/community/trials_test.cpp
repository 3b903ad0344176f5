// The trials dialog: the tab row and the tab kept for the run, the licence cards' states and
// payloads, the campaign's total, stage rows, start and auto-clear payloads, the boss row on the
// campaign tab only, the redraw on profile updates, and the result line in the chat.
#include "progression/trials.h"

#include <gtest/gtest.h>

#include "core/modal_window.h"
#include "engine/ui/rich_text.h"
#include "lobby/chat.h"
#include "lobby/lobby_fixture.h"
#include "progression/progression_modals.h"

namespace zv::lobbytest {
namespace {

Json trial_profile(int64_t tier) {
  Json p = sample_profile();
  p["licenseTier"] = tier;
  p["fubenStagesCatalog"] = Json::array({{{"stageId", 1},
                                          {"chapterEn", "Harbour"},
                                          {"chapterVi", "Bến Cảng"},
                                          {"rivalNameEn", "Lio"},
                                          {"rivalNameVi", "Lio"},
                                          {"threeStarMs", 59000}},
                                         {{"chapterEn", "No Id"}},
                                         "junk"});
  p["fubenProgress"] = {{"1", {{"stars", 3}, {"bestMs", 57000}}}, {"9", {{"stars", 2}}}};
  return p;
}

TEST(TrialsDialog, LicenceCardsByTier) {
  struct C {
    int64_t tier;
    std::vector<bool> passed;
  };
  for (const char* lang : {"en", "vi"})
    for (const C& c : std::vector<C>{
             {0, {false, false, false}}, {2, {true, true, false}}, {3, {true, true, true}}}) {
      SCOPED_TRACE(std::string(lang) + " tier " + std::to_string(c.tier));
      const bool en = std::string(lang) == "en";
      LobbyRig r(lang);
      r.enter_lobby(trial_profile(c.tier));
      ASSERT_TRUE(r.click("btn_dock_fuben"));
      EXPECT_TRUE(r.m.modal.shows(FUBEN_MODAL));
      EXPECT_EQ(r.button("boss_tab_license"),
                en ? "♦ LICENSE EXAMS (B • A • S)" : "♦ THI BẰNG LÁI (B • A • S)");
      const char* titles_en[] = {"CLASS B", "CLASS A", "CLASS S"};
      const char* titles_vi[] = {"BẰNG B", "BẰNG A", "BẰNG S"};
      for (int t = 1; t <= 3; ++t) {
        const std::string k = "lic_card_" + std::to_string(t);
        const bool passed = c.passed[t - 1];
        EXPECT_EQ(r.label(k + "_title"), std::string(en ? titles_en[t - 1] : titles_vi[t - 1]) +
                                             (passed ? " ♦ ĐÃ ĐẠT" : ""));
        EXPECT_EQ(r.button(k + "_btn"),
                  passed ? (en ? "► RE-TEST" : "► THI LẠI") : (en ? "► START" : "► THI NGAY"));
        EXPECT_FALSE(r.w<ui::Button>(k + "_btn")->disabled());
        const Color title = r.w<ui::Label>(k + "_title")->font_color();
        if (passed) EXPECT_GT(title.g, title.r);
      }
      EXPECT_EQ(r.w("boss_row"), nullptr);
      EXPECT_EQ(r.w("fuben_summary_lbl"), nullptr);
      // Any class may be started, S first; the dialog closes before the op goes.
      r.mark();
      ASSERT_TRUE(r.click("lic_card_3_btn"));
      EXPECT_FALSE(r.m.modal.is_open());
      ASSERT_EQ(r.sent().size(), 1u);
      EXPECT_EQ(r.sent()[0].op, "C2S_LICENSE_START");
      EXPECT_EQ(r.sent()[0].d, (Json{{"tier", 3}}));
    }
}

TEST(TrialsDialog, CampaignTabStagesAutoClearAndBosses) {
  LobbyRig r("en");
  r.enter_lobby(trial_profile(0));
  r.m.trials._open_boss_modal("fuben");
  // The stage missing from the catalog counts: 3 + 2.
  EXPECT_EQ(r.label("fuben_summary_lbl"),
            "♦ FuBen Mastery: 5 / 27 ♦  •  Race manually or tap [AUTO CLEAR 20 CP] for instant "
            "3-Star sweep!");
  ASSERT_TRUE(r.w("btn_fuben_topup"));
  EXPECT_EQ(r.label("fuben_row_0_line1"), "[♦♦♦] Harbour  vs  Lio");
  EXPECT_EQ(r.label("fuben_row_0_line2"),
            "• 3♦ Target <= 00:59.00 | First Clear: +8000 Gold & +40 CP • Best: 00:57.00");
  EXPECT_EQ(r.button("fuben_row_0_start"), "► Stage 1");
  // No stageId: stage 1 (with its progress).
  EXPECT_EQ(r.button("fuben_row_1_start"), "► Stage 1");
  EXPECT_EQ(r.w("fuben_row_2"), nullptr);
  EXPECT_EQ(r.button("fuben_row_0_auto"), "♦ Auto Clear (20 CP)");
  EXPECT_EQ(r.button("boss_btn_npc_tavrin"), "► Duel Tavrin");
  EXPECT_EQ(r.button("boss_btn_boss_dorsek"), "► Duel Dorsek (MAP47)");
  EXPECT_EQ(r.button("boss_btn_boss_kelvard"), "♦ Duel Kelvard (MAP85)");

  // Auto clear keeps the dialog open; the profile update redraws it on the same tab.
  r.mark();
  ASSERT_TRUE(r.click("fuben_row_0_auto"));
  EXPECT_TRUE(r.m.modal.shows(FUBEN_MODAL));
  ASSERT_EQ(r.sent().size(), 1u);
  EXPECT_EQ(r.sent()[0].op, "C2S_FUBEN_AUTO_CLEAR");
  EXPECT_EQ(r.sent()[0].d, (Json{{"stageId", 1}}));
  Json p = trial_profile(0);
  p["fubenProgress"]["4"] = {{"stars", 3}};
  r.feed("S2C_PROFILE_SYNC", {{"profile", p}});
  EXPECT_EQ(r.label("fuben_summary_lbl").rfind("♦ FuBen Mastery: 8 / 27 ♦", 0), 0u);
  // A profile update while another dialog shows opens nothing.
  r.m.modal._clear_modal("Other");
  r.feed("S2C_PROFILE_SYNC", {{"profile", p}});
  EXPECT_EQ(r.m.modal._active_modal_kind, "");

  // Stage start and boss duel close the dialog, then send.
  r.m.trials._open_boss_modal();
  EXPECT_TRUE(r.w("boss_row"));  // the campaign tab was kept
  r.mark();
  ASSERT_TRUE(r.click("fuben_row_0_start"));
  EXPECT_FALSE(r.m.modal.is_open());
  r.m.trials._open_boss_modal();
  ASSERT_TRUE(r.click("boss_btn_boss_dorsek"));
  EXPECT_FALSE(r.m.modal.is_open());
  ASSERT_EQ(r.sent().size(), 2u);
  EXPECT_EQ(r.sent()[0].op, "C2S_FUBEN_START");
  EXPECT_EQ(r.sent()[0].d, (Json{{"stageId", 1}}));
  EXPECT_EQ(r.sent()[1].op, "C2S_ARENA_CHALLENGE_BOSS");
  EXPECT_EQ(r.sent()[1].d, (Json{{"bossId", "boss_dorsek"}}));
  // The tab buttons switch; an unknown tab keeps the last.
  r.m.trials._open_boss_modal("other");
  EXPECT_EQ(r.m.trials._boss_modal_tab, "fuben");
  ASSERT_TRUE(r.click("boss_tab_license"));
  EXPECT_EQ(r.m.trials._boss_modal_tab, "license");
  EXPECT_EQ(r.w("boss_row"), nullptr);
}

TEST(TrialsDialog, AProfileWithoutStagesShowsTheSummaryAndBossesOnly) {
  LobbyRig r("vi");
  r.enter_lobby();
  r.m.trials._open_boss_modal("fuben");
  EXPECT_EQ(r.label("fuben_summary_lbl"),
            "♦ Tổng Sao Vượt Ải: 0 / 27 ♦  •  Đua tay hoặc bấm [VƯỢT TỰ ĐỘNG 20 XU] để nhận ngay 3 "
            "Sao & Vàng!");
  EXPECT_EQ(r.w("fuben_row_0"), nullptr);
  EXPECT_EQ(r.button("boss_btn_npc_tavrin"), "► Đấu Nhanh Tavrin");
  EXPECT_EQ(r.button("btn_fuben_topup"), "+ NẠP XU");
}

TEST(TrialResults, SoundToastAndALiteralLineInTheChat) {
  LobbyRig r("en");
  r.enter_lobby();
  r.feed("S2C_LICENSE_RESULT", {{"passed", true}, {"message", "[b]Class B[/b] passed!"}});
  EXPECT_EQ(r.sounds().back(), "sfx_win.ogg");
  EXPECT_EQ(r.toasts().back(), "[b]Class B[/b] passed!");
  EXPECT_NE(r.m.chat.chat_log->parsed_text().find(">> [b]Class B[/b] passed!"), std::string::npos);
  r.later();
  r.feed("S2C_FUBEN_RESULT", {{"message", "Stage failed."}});
  EXPECT_EQ(r.sounds().back(), "sfx_hit.ogg");
  EXPECT_NE(r.m.chat.chat_log->parsed_text().find(">> Stage failed."), std::string::npos);
}

}  // namespace
}  // namespace zv::lobbytest
