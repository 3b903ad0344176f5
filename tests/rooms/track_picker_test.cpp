// The track picker: star filters and their edges, atmosphere looks, guest read-only, the host's
// choice and random choice, and the toast that waits for the server's confirming room state.
#include <gtest/gtest.h>

#include <cmath>

#include "core/screen_states.h"
#include "core/widget_rules.h"
#include "engine/ui/style_box.h"
#include "lobby/room_modals.h"
#include "lobby/room_rules.h"
#include "lobby/rooms.h"
#include "rooms/room_rig.h"

namespace zv::roomtest {
namespace {

Json track(const std::string& id, const Json& stars, const std::string& atmosphere = "day") {
  Json t = {{"id", id},  {"nameEn", id + " ☃Road"},  {"nameVi", "Đường " + id},
            {"laps", 3}, {"atmosphere", atmosphere}, {"thumbPath", "assets/ui/map_preview_2.png"}};
  if (!stars.is_null()) t["stars"] = stars;
  return t;
}

// A catalog of edge cases in place of the real one.
void use_tracks(RoomRig& r) {
  r.m().assets.catalog["tracks"] = Json::array(
      {track("T_NONE", nullptr), track("T_ZERO", 0, "fog"), track("T_TWO", 2, "night"),
       track("T_THREE", 3, "cyber"), track("T_FOUR", 4, "storm"), track("T_SEVEN", 7, "sunset")});
}

std::vector<std::string> cards_shown(RoomRig& r) {
  std::vector<std::string> out;
  for (const Json& t : jarr(r.m().assets.catalog, "tracks")) {
    const std::string id = jstr(t, "id");
    if (r.w("mp_card_" + id)) out.push_back(id);
  }
  return out;
}

TEST(TrackPicker, StarFiltersAndTheirEdges) {
  const struct {
    int filter;
    std::vector<std::string> shown;
    const char* label;
  } cases[] = {
      {0, {"T_NONE", "T_ZERO", "T_TWO", "T_THREE", "T_FOUR", "T_SEVEN"}, "ALL (6)"},
      {2, {"T_NONE", "T_ZERO", "T_TWO"}, "1-2♦ EASY"},
      {3, {"T_THREE"}, "3♦ MID"},
      {4, {"T_FOUR"}, "4♦ HARD"},
      {5, {"T_SEVEN"}, "5♦ PRO"},
  };
  RoomRig r("en");
  use_tracks(r);
  r.room_state(room(1, ME, {seat(0, ME, true)}, "speed", "T_TWO"));
  for (const auto& c : cases) {
    r.m().rooms._open_map_picker_modal(c.filter);
    ui::flush_queued_frees();
    EXPECT_EQ(r.m().rooms.map_star_filter(), c.filter);
    EXPECT_EQ(cards_shown(r), c.shown) << c.filter;
    EXPECT_EQ(r.text("btn_mp_filter_" + std::to_string(c.filter)), c.label);
    // The counts are the whole catalog's whatever the filter.
    EXPECT_EQ(r.m().modal.modal_title_lbl->text(), "SELECT 3D TRACK (6 MAPS)");
    EXPECT_EQ(r.text("btn_mp_filter_0"), "ALL (6)");
    EXPECT_NE(r.text("btn_mp_random").find("RANDOM 6 MAPS"), std::string::npos);
  }
  // A track without stars, or with 0, shows one diamond; 7 shows seven.
  r.m().rooms._open_map_picker_modal(0);
  ui::flush_queued_frees();
  EXPECT_EQ(r.text("mp_meta_T_NONE"), "♦ • 3L");
  EXPECT_EQ(r.text("mp_meta_T_ZERO"), "♦ • 3L");
  EXPECT_EQ(r.text("mp_meta_T_SEVEN"), "♦♦♦♦♦♦♦ • 3L");
  // Names pass the glyph filter.
  EXPECT_EQ(r.text("mp_name_T_FOUR"), "T_FOUR Road");
  // A filter button rebuilds the picker on its filter.
  ASSERT_TRUE(r.click("btn_mp_filter_4"));
  EXPECT_EQ(cards_shown(r), std::vector<std::string>{"T_FOUR"});
  // The map button always opens on all tracks.
  r.m().modal.close();
  ASSERT_TRUE(r.click("btn_rm_pick_map"));
  EXPECT_EQ(r.m().rooms.map_star_filter(), 0);
  EXPECT_TRUE(r.m().modal.shows(MAP_PICKER_MODAL));
  EXPECT_EQ(cards_shown(r).size(), 6u);
}

TEST(TrackPicker, AtmosphereLooks) {
  const struct {
    const char* atm;
    const char* en;
    const char* vi;
    Color color;
  } cases[] = {{"day", "DAY", "NGÀY", {0.18f, 0.72f, 1.0f, 1}},
               {"night", "NIGHT", "ĐÊM", {0.48f, 0.56f, 1.0f, 1}},
               {"cyber", "CYBERPUNK", "CYBERPUNK", {0.95f, 0.36f, 0.82f, 1}},
               {"sunset", "SUNSET", "HOÀNG HÔN", {1.0f, 0.58f, 0.20f, 1}},
               {"storm", "STORM", "BÃO TỐ", {0.96f, 0.28f, 0.34f, 1}},
               {"fog", "DAY", "NGÀY", {0.18f, 0.72f, 1.0f, 1}}};
  for (const auto& c : cases) {
    const AtmosphereTag& a = atmosphere_tag(c.atm);
    EXPECT_EQ(a.label_en, c.en) << c.atm;
    EXPECT_EQ(a.label_vi, c.vi) << c.atm;
    EXPECT_EQ(a.color, c.color) << c.atm;
  }
}

// The cards' colours: the current track's border gold, the others' the atmosphere's darkened by
// a quarter; the star badge gold; the current name warm white, the others white.
TEST(TrackPicker, CardColours) {
  RoomRig r("en");
  use_tracks(r);
  r.room_state(room(1, ME, {seat(0, ME, true)}, "speed", "T_TWO"));
  r.m().rooms._open_map_picker_modal(0);
  ui::flush_queued_frees();
  auto border = [&](const std::string& id) {
    auto* card = r.w<ui::PanelContainer>("mp_card_" + id);
    EXPECT_TRUE(card) << id;
    auto* flat = card ? dynamic_cast<const ui::StyleBoxFlat*>(card->style().get()) : nullptr;
    EXPECT_TRUE(flat) << id;
    return flat ? flat->border_color : Color{};
  };
  auto near = [](Color a, Color b) {
    return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f &&
           std::fabs(a.b - b.b) < 0.01f;
  };
  // The kit's panels draw a given border mixed with their rim.
  auto drawn = [](Color c) { return panel_style(Color{}, c).border; };
  const Color gold{1.0f, 0.86f, 0.24f, 1};
  EXPECT_TRUE(near(border("T_TWO"), drawn(gold)));
  // storm (0.96, 0.28, 0.34) and sunset (1.0, 0.58, 0.20), each part times 0.75
  EXPECT_TRUE(near(border("T_FOUR"), drawn({0.72f, 0.21f, 0.255f, 1})));
  EXPECT_TRUE(near(border("T_SEVEN"), drawn({0.75f, 0.435f, 0.15f, 1})));
  EXPECT_TRUE(near(r.w<ui::Label>("mp_meta_T_FOUR")->font_color(), gold));
  EXPECT_TRUE(near(r.w<ui::Label>("mp_name_T_TWO")->font_color(), {1.0f, 0.94f, 0.82f, 1}));
  EXPECT_TRUE(near(r.w<ui::Label>("mp_name_T_FOUR")->font_color(), {1, 1, 1, 1}));
  // The names are glyph-filtered.
  EXPECT_EQ(r.text("mp_name_T_FOUR"), "T_FOUR Road");
}

TEST(TrackPicker, GuestsPreviewReadOnly) {
  RoomRig r("vi");
  use_tracks(r);
  r.room_state(room(2, 7, {seat(0, 7, true), seat(1, ME)}, "speed", "T_TWO"));
  ASSERT_TRUE(r.click("btn_rm_pick_map"));
  EXPECT_FALSE(r.w("btn_mp_random"));
  for (const std::string& id : cards_shown(r))
    EXPECT_TRUE(r.w<ui::Button>("btn_mp_select_" + id)->disabled()) << id;
  EXPECT_EQ(r.m().modal.modal_title_lbl->text(), "CHỌN BẢN ĐỒ 3D (6 ĐƯỜNG ĐUA)");
  EXPECT_EQ(r.text("btn_mp_select_T_TWO"), "[ĐANG CHỌN]");
  EXPECT_EQ(r.text("btn_mp_select_T_FOUR"), "► CHỌN MAP");
  EXPECT_TRUE(r.sent().empty());
}

TEST(TrackPicker, AChoiceClosesAtOnceAndIsToastedOnlyWhenTheServerShowsIt) {
  RoomRig r("en");
  use_tracks(r);
  const Json before = room(3, ME, {seat(0, ME, true)}, "speed", "T_TWO");
  r.room_state(before);
  ASSERT_TRUE(r.click("btn_rm_pick_map"));
  EXPECT_TRUE(r.w<ui::Button>("btn_mp_select_T_TWO")->disabled());  // the current one
  EXPECT_EQ(r.text("btn_mp_select_T_TWO"), "[SELECTED]");
  EXPECT_FALSE(r.w<ui::Button>("btn_mp_select_T_FOUR")->disabled());
  r.clear();
  ASSERT_TRUE(r.click("btn_mp_select_T_FOUR"));
  EXPECT_FALSE(r.m().modal.is_open());
  ASSERT_EQ(r.sent().size(), 1u);
  EXPECT_EQ(r.sent()[0].op, "C2S_ROOM_SET_MAP");
  EXPECT_EQ(r.sent()[0].d, (Json{{"trackId", "T_FOUR"}}));
  EXPECT_TRUE(r.toasts().empty());  // nothing before the server answers

  // Refused: the room comes back unchanged (a guest joined meanwhile), and nothing is toasted.
  Json refused = before;
  refused["seats"].push_back(seat(1, 7));
  r.room_state(refused);
  EXPECT_TRUE(r.toasts().empty());
  // Accepted: the room shows the track, and only then the toast.
  Json accepted = before;
  accepted["trackId"] = "T_FOUR";
  r.room_state(accepted);
  EXPECT_EQ(r.toasts(), std::vector<std::string>{"♦ Track: T_FOUR Road"});
  r.room_state(accepted);
  EXPECT_EQ(r.toasts().size(), 1u);  // once

  // A choice the server never confirms is forgotten: a later room with that track says nothing.
  r.clear();
  ASSERT_TRUE(r.click("btn_rm_pick_map"));
  ASSERT_TRUE(r.click("btn_mp_select_T_SEVEN"));
  r.rig.step(11.0);
  Json later = before;
  later["trackId"] = "T_SEVEN";
  r.room_state(later);
  EXPECT_TRUE(r.toasts().empty());

  // The random choice is confirmed by a room whose track changed, not by any other room change
  // (a guest readying after a refusal); leaving the room forgets it.
  r.room_state(before);
  ASSERT_TRUE(r.click("btn_rm_pick_map"));
  ASSERT_TRUE(r.click("btn_mp_random"));
  EXPECT_EQ(r.sent().back().d, (Json{{"trackId", "RANDOM"}}));
  EXPECT_FALSE(r.m().modal.is_open());
  EXPECT_TRUE(r.toasts().empty());
  Json readied = before;
  readied["seats"].push_back(seat(1, 7, true));
  r.room_state(readied);
  EXPECT_TRUE(r.toasts().empty());
  readied["trackId"] = "T_THREE";
  r.room_state(readied);
  EXPECT_EQ(r.toasts(), std::vector<std::string>{"♦ Random track selected!"});
  r.room_state(before);
  r.clear();
  ASSERT_TRUE(r.click("btn_rm_pick_map"));
  ASSERT_TRUE(r.click("btn_mp_random"));
  r.feed("S2C_ROOM_LEFT", Json::object());
  r.room_state(before);
  EXPECT_TRUE(r.toasts().empty());
}

TEST(TrackPicker, AnOlderChoicesTimeOutKeepsTheNewerOne) {
  RoomRig r("en");
  use_tracks(r);
  const Json before = room(3, ME, {seat(0, ME, true)}, "speed", "T_TWO");
  r.room_state(before);
  ASSERT_TRUE(r.click("btn_rm_pick_map"));
  ASSERT_TRUE(r.click("btn_mp_select_T_FOUR"));
  r.rig.step(6.0);
  ASSERT_TRUE(r.click("btn_rm_pick_map"));
  ASSERT_TRUE(r.click("btn_mp_select_T_SEVEN"));
  r.rig.step(5.0);  // the first choice's 10 s are over, the second's are not
  Json accepted = before;
  accepted["trackId"] = "T_SEVEN";
  r.room_state(accepted);
  EXPECT_EQ(r.toasts(), std::vector<std::string>{"♦ Track: T_SEVEN Road"});
}

TEST(TrackPicker, NoTrackToastOnceTheRaceLoads) {
  RoomRig r("en");
  use_tracks(r);
  const Json before = room(3, ME, {seat(0, ME, true)}, "speed", "T_TWO");
  r.room_state(before);
  Json accepted = before;
  accepted["trackId"] = "T_FOUR";
  accepted["status"] = "racing";
  // The confirming room state after the race load, and one after the race back in the room.
  for (bool back_in_room : {false, true}) {
    SCOPED_TRACE(back_in_room);
    ASSERT_TRUE(r.click("btn_rm_pick_map"));
    ASSERT_TRUE(r.click("btn_mp_select_T_FOUR"));
    r.feed("S2C_RACE_LOAD", {{"room", accepted}, {"trackId", "T_FOUR"}});
    ASSERT_EQ(r.m().screens.ui_state, UiState::racing);
    if (back_in_room) r.m().screens._set_ui_state(UiState::room);
    r.room_state(accepted);
    EXPECT_TRUE(r.toasts().empty());
    r.m().screens._set_ui_state(UiState::room);
    r.room_state(before);
    r.clear();
  }
}

TEST(TrackPicker, AnEmptyCatalogStillOffersTheRandomChoice) {
  RoomRig r("en");
  r.m().assets.catalog["tracks"] = Json::array();
  r.room_state(room(4, ME, {seat(0, ME, true)}));
  r.m().rooms._open_map_picker_modal(0);
  ui::flush_queued_frees();
  EXPECT_EQ(r.m().modal.modal_title_lbl->text(), "SELECT 3D TRACK (0 MAPS)");
  EXPECT_EQ(r.text("btn_mp_filter_0"), "ALL (0)");
  EXPECT_TRUE(r.w("btn_mp_random"));
  EXPECT_EQ(r.w<ui::GridContainer>("mp_grid")->child_count(), 0);
}

}  // namespace
}  // namespace zv::roomtest
