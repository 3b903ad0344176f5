// The lobby screen: the event rail with and without payments and its pulsing dots, the payloads
// of the mode cards, sub-mode pills, race-now and quick create, the "360°" camera cycle, the room
// row and the Today card's frame, and what a language change re-texts.
#include "lobby/lobby_screen.h"

#include <cmath>

#include "core/i18n.h"
#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "events/events_modals.h"
#include "events/topup_events.h"
#include "lobby/lobby_fixture.h"
#include "lobby/lobby_rules.h"
#include "lobby/room_modals.h"
#include "presentation/showroom.h"
#include "progression/evolution.h"
#include "progression/progression.h"
#include "progression/progression_modals.h"
#include "store/store.h"
#include "store/store_modals.h"

namespace zv::lobbytest {
namespace {

std::vector<std::string> tile_ids(bool payments) {
  std::vector<std::string> ids;
  for (const EventTileDef& t : lobby_event_tiles(payments)) ids.push_back(t.id);
  return ids;
}

TEST(LobbyScreen, EventTilesFollowPayments) {
  EXPECT_EQ(tile_ids(true), (std::vector<std::string>{"rookie", "vip", "first", "cumul"}));
  EXPECT_EQ(tile_ids(false), (std::vector<std::string>{"rookie", "vip"}));
  // The built rail is the table of this build's constant.
  LobbyRig r("en");
  std::vector<std::string> built;
  for (auto& [key, dot] : keyed(r.m, "ev_red_dot_")) built.push_back(key.substr(11));
  std::vector<std::string> want = tile_ids(Main::PAYMENTS_ENABLED);
  std::sort(want.begin(), want.end());
  EXPECT_EQ(built, want);
  EXPECT_EQ(static_cast<size_t>(r.m.lobby_screen.left_events_box->child_count()), want.size());
  EXPECT_EQ(r.w("btn_ev_first") != nullptr, Main::PAYMENTS_ENABLED);
}

TEST(LobbyScreen, TilesOpenTheirEvents) {
  LobbyRig r("en");
  r.enter_lobby();
  ASSERT_TRUE(r.click("btn_ev_rookie"));
  EXPECT_TRUE(r.m.modal.shows(ROOKIE_MODAL));
  ASSERT_TRUE(r.click("btn_ev_vip"));
  EXPECT_TRUE(r.m.modal.shows(VIP_MODAL));
  if (!Main::PAYMENTS_ENABLED) return;
  ASSERT_TRUE(r.click("btn_ev_cumul"));
  EXPECT_TRUE(r.m.modal.shows(TOPUP_EVENTS_MODAL));
  EXPECT_EQ(r.m.topup_events._active_topup_tab, "cumul");
  r.m.modal.close();
  ASSERT_TRUE(r.click("btn_ev_first"));
  EXPECT_EQ(r.m.topup_events._active_topup_tab, "first");
}

TEST(LobbyScreen, RedDotsFromTheProfileAndTheirPulse) {
  LobbyRig r("en");
  const auto dots = keyed(r.m, "ev_red_dot_");
  EXPECT_EQ(dots.size(), Main::PAYMENTS_ENABLED ? 4u : 2u);
  for (auto& [key, dot] : dots) EXPECT_FALSE(dot->visible()) << key;
  Json p = sample_profile();
  p["events"] = {{"hasFirstClaimable", true}, {"hasCumulClaimable", false}};
  p["vipCanClaimToday"] = true;
  r.enter_lobby(p);
  auto shown = [&](const char* id) {
    ui::Control* dot = r.w(std::string("ev_red_dot_") + id);
    return dot && dot->visible();
  };
  EXPECT_FALSE(shown("rookie"));  // no key: hidden
  EXPECT_TRUE(shown("vip"));
  EXPECT_EQ(shown("first"), Main::PAYMENTS_ENABLED);
  EXPECT_FALSE(shown("cumul"));

  ui::Control* vip = r.w("ev_red_dot_vip");
  ui::Control* rookie = r.w("ev_red_dot_rookie");
  ASSERT_TRUE(vip && rookie);
  const Vec2 rookie_scale = rookie->scale();
  for (int i = 0; i < 6; ++i) {
    r.rig.step(0.05);
    const float want = 1.0f + 0.16f * static_cast<float>(std::sin(6.2 * r.m.now()));
    EXPECT_NEAR(vip->scale().x, want, 1e-4);
  }
  EXPECT_EQ(rookie->scale(), rookie_scale);  // a hidden dot does not pulse
  r.m.screens._set_ui_state(UiState::racing);
  const Vec2 held = vip->scale();
  r.rig.step(0.2);
  EXPECT_EQ(vip->scale(), held);  // nor any while racing
}

struct Press {
  const char* key;
  const char* op;
  Json d;
};

TEST(LobbyScreen, CardsPillsAndRaceNowSendTheirRequests) {
  const Press presses[] = {
      {"btn_card_speed", "C2S_ROOM_QUICK_JOIN", {{"mode", "speed"}}},
      {"btn_card_item", "C2S_ROOM_QUICK_JOIN", {{"mode", "item"}}},
      {"btn_card_cooper", "C2S_ROOM_QUICK_JOIN", {{"mode", "cooper"}}},
      {"_lobby_evo_cta", "C2S_ROOM_QUICK_JOIN", {{"mode", "speed"}}},
      {"btn_sub_knockout", "C2S_ROOM_CREATE", {{"mode", "knockout"}, {"trackId", "RANDOM"}}},
      {"btn_sub_drift_king", "C2S_ROOM_CREATE", {{"mode", "drift_king"}, {"trackId", "RANDOM"}}},
      {"btn_sub_duel",
       "C2S_ROOM_CREATE",
       {{"mode", "duel"}, {"stakeGold", 500}, {"trackId", "RANDOM"}}},
      {"btn_sub_ghost", "C2S_ROOM_CREATE", {{"mode", "ghost"}, {"trackId", "RANDOM"}}},
      {"btn_quick_create_pill", "C2S_ROOM_CREATE", {{"mode", "speed"}, {"trackId", "RANDOM"}}},
  };
  LobbyRig r("en");
  r.enter_lobby();
  for (const Press& p : presses) {
    SCOPED_TRACE(p.key);
    r.mark();
    ASSERT_TRUE(r.click(p.key));
    ASSERT_EQ(r.sent().size(), 1u);
    EXPECT_EQ(r.sent()[0].op, p.op);
    EXPECT_EQ(r.sent()[0].d, p.d);
    EXPECT_TRUE(r.sent()[0].d["stakeGold"].is_number_integer() || !jhas(p.d, "stakeGold"));
    EXPECT_EQ(r.m.screens.ui_state, UiState::lobby);  // only the server's room moves on
  }
  r.feed("S2C_ROOM_STATE", {{"room", {{"id", 12}, {"mode", "speed"}}}});
  EXPECT_EQ(r.m.screens.ui_state, UiState::room);
  EXPECT_FALSE(r.m.lobby_screen.lobby_panel->visible());
}

TEST(LobbyScreen, CameraButtonCyclesThePresetsWithAToast) {
  LobbyRig r("en");
  r.enter_lobby();
  EXPECT_EQ(r.m.showroom._showroom_cam_idx, 0);
  EXPECT_EQ(r.button("btn_showroom_cam"), "360°");
  for (const char* name : {"Close-Up", "Low Angle", "Standard"}) {
    ASSERT_TRUE(r.click("btn_showroom_cam"));
    EXPECT_EQ(r.rig.toasts().back(), std::string("♦ Showroom: ") + name);
  }
  EXPECT_EQ(r.m.showroom._showroom_cam_idx, 0);
  // The showroom's camera eases to the chosen preset.
  ASSERT_TRUE(r.click("btn_showroom_cam"));
  r.rig.step(3.0);
  const auto pos = r.m.main_cam->position;
  EXPECT_NEAR(pos.x, -0.46f, 0.01f);
  EXPECT_NEAR(pos.y, 0.88f, 0.01f);
  EXPECT_NEAR(pos.z, 2.25f, 0.01f);
  r.rig.i18n->set_lang("vi", true);
  r.later();
  ASSERT_TRUE(r.click("btn_showroom_cam"));
  EXPECT_EQ(r.rig.toasts().back(), "♦ Góc Sảnh 3D: Góc Thấp");
  EXPECT_EQ(next_showroom_cam(2), 0);
  EXPECT_EQ(next_showroom_cam(-4), 0);
  EXPECT_EQ(showroom_cam_name(9, true), "Standard");
}

// The rail keeps its full tiles while they fit above the chat history, else shares the height
// in compact tiles, never smaller than a readable 26 px.
TEST(LobbyScreen, EventRailFitsAboveTheChatHistory) {
  struct Case {
    float avail;
    int tiles;
    bool compact;
    float tile_h;
  };
  for (const Case& c : {Case{250, 4, false, 58}, Case{400, 4, false, 58}, Case{249, 4, true, 40},
                        Case{132, 4, true, 30}, Case{60, 4, true, 26}, Case{122, 2, false, 58},
                        Case{100, 0, false, 58}}) {
    const EventRailFit f = fit_event_rail(c.avail, c.tiles);
    EXPECT_EQ(f.compact, c.compact) << c.avail << " " << c.tiles;
    EXPECT_EQ(f.tile_h, c.tile_h) << c.avail << " " << c.tiles;
  }
  // In the lobby at 480 px high the history opens 198 px from the top: compact tiles end above it.
  LobbyRig r("vi", 900, 480);
  r.enter_lobby();
  r.rig.step(0.05);
  const ui::Rect2 rail = r.m.lobby_screen.left_events_box->global_rect();
  EXPECT_LE(rail.pos.y + rail.size.y, 198.0f);
  EXPECT_GT(r.w("btn_ev_rookie")->size().x, EVENT_TILE_W);  // the icon beside the caption
}

TEST(LobbyScreen, RoomBrowserPillAndTodayCard) {
  LobbyRig r("vi");
  r.enter_lobby();
  EXPECT_EQ(r.label("today_card_title_lbl"), "NHIỆM VỤ HÔM NAY");
  EXPECT_EQ(r.button("today_card_cnt_btn"), "XEM ►");
  EXPECT_EQ(r.w("today_card_rows_vbox")->child_count(), 0);
  ASSERT_TRUE(r.click("today_card_cnt_btn"));
  EXPECT_TRUE(r.m.modal.shows(EVOLUTION_MODAL));
  EXPECT_EQ(r.m.evolution._active_evo_tab, "daily");
  r.m.modal.close();
  r.mark();
  EXPECT_EQ(r.button("btn_room_list_pill"), "DS PHÒNG");
  ASSERT_TRUE(r.click("btn_room_list_pill"));
  EXPECT_TRUE(r.m.modal.shows(ROOMS_MODAL));
  ASSERT_FALSE(r.sent().empty());
  EXPECT_EQ(r.sent().back().op, "C2S_ROOM_LIST");
  // The compact list stands in a panel that never shows.
  EXPECT_FALSE(r.w("lobby_rooms_vbox")->is_visible_in_tree());
}

TEST(LobbyScreen, LanguageChangeRetextsCardsTilesAndPillsButNotSubModes) {
  LobbyRig r("vi");
  r.enter_lobby();
  EXPECT_EQ(r.label("lbl_card_cooper"), "HỢP LỰC");
  EXPECT_EQ(r.label("lbl_ev_rookie"), "TÂN THỦ");
  r.rig.i18n->set_lang("en", true);
  EXPECT_EQ(r.label("lbl_card_speed"), "SPEED");
  EXPECT_EQ(r.label("lbl_card_item"), "ITEM");
  EXPECT_EQ(r.label("lbl_card_cooper"), "DUO 2V2");
  EXPECT_EQ(r.label("lbl_ev_rookie"), "ROOKIE");
  EXPECT_EQ(r.button("btn_room_list_pill"), "ROOMS");
  EXPECT_EQ(r.button("btn_quick_create_pill"), "+ CREATE");
  EXPECT_EQ(r.button("btn_sub_knockout"), "Sinh Tồn");  // worded once, at start-up
  // The Today card's own texts follow at once, without waiting for its next refresh.
  EXPECT_EQ(r.button("_lobby_evo_cta"), "► RACE NOW >>");
  EXPECT_EQ(r.label("today_card_title_lbl"), "TODAY'S ACTIVITY");
  EXPECT_EQ(r.button("today_card_cnt_btn"), "►");
}

// Every shown text of a widget tree that reads as a text-table entry in the start language.
void table_texts(const ui::Control& c, const I18n& i18n, const std::string& lang,
                 std::vector<std::pair<ui::WeakRef<ui::Control>, const DictEntry*>>& out) {
  if (!c.visible()) return;
  std::string text;
  if (auto* l = dynamic_cast<const ui::Label*>(&c)) text = l->text();
  if (auto* b = dynamic_cast<const ui::Button*>(&c)) text = b->text();
  if (!text.empty())
    for (const DictEntry& e : I18n::DICT) {
      const char* other = dict_entry_text(e, lang == "en" ? "vi" : "en");
      if (text == dict_entry_text(e, lang) && text != other) {
        out.push_back({ui::WeakRef<ui::Control>(const_cast<ui::Control*>(&c)), &e});
        break;
      }
    }
  for (const auto& child : c.children()) table_texts(*child, i18n, lang, out);
}

std::string shown_text(const ui::Control* c) {
  if (auto* l = dynamic_cast<const ui::Label*>(c)) return l->text();
  if (auto* b = dynamic_cast<const ui::Button*>(c)) return b->text();
  return "";
}

// A full lobby (profile, Today card, chat) switched both ways: every text built from the text
// table reads its entry in the new language, and every keyed label and button reads as in a
// lobby started in that language; only the sub-mode pills keep their start-up words.
TEST(LobbyScreen, ALanguageSwitchRewordsEveryTextBuiltFromTheTable) {
  auto fill = [](LobbyRig& r) {
    r.enter_lobby();
    r.feed("S2C_EVOLUTION_STATE", {{"evolution", {{"loginStreak", 2}}}});
    r.rig.step(0.05);
  };
  for (const char* start : {"en", "vi"}) {
    SCOPED_TRACE(start);
    const std::string to = std::string(start) == "en" ? "vi" : "en";
    LobbyRig r(start);
    fill(r);
    std::vector<std::pair<ui::WeakRef<ui::Control>, const DictEntry*>> found;
    table_texts(*r.m.kit.root_ctrl, *r.rig.i18n, start, found);
    ASSERT_GT(found.size(), 10u);
    r.rig.i18n->set_lang(to, true);
    r.rig.step(0.05);
    for (const auto& [ref, entry] : found) {
      const ui::Control* c = ref.get();
      if (!c) continue;  // redrawn: its screen built it anew
      EXPECT_EQ(shown_text(c), dict_entry_text(*entry, to)) << entry->key << " " << c->name;
    }
    LobbyRig fresh(to);
    fill(fresh);
    size_t compared = 0;
    for (const auto& [key, ref] : fresh.m.widgets) {
      const ui::Control* want = ref.get();
      // The sub-mode pills and the ticker's welcome keep the words of start-up.
      if (!want || !want->is_visible_in_tree() || key.rfind("btn_sub_", 0) == 0 ||
          key == "world_marquee_lbl")
        continue;
      const ui::Control* got = r.m.find_widget(key);
      ASSERT_TRUE(got) << key;
      if (shown_text(want).empty()) continue;
      ++compared;
      EXPECT_EQ(shown_text(got), shown_text(want)) << "key " << key;
    }
    EXPECT_GT(compared, 30u);
  }
}

}  // namespace
}  // namespace zv::lobbytest
