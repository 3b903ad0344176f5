// The room list: the lobby's short list, the browser's rows in both languages, the mode
// fallbacks, and what the browser sends and when it closes.
#include <gtest/gtest.h>

#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "lobby/room_modals.h"
#include "lobby/room_rules.h"
#include "lobby/rooms.h"
#include "rooms/room_rig.h"
#include "store/store_modals.h"

namespace zv::roomtest {
namespace {

// Builds one room record as the list message carries it. A null `name` leaves the key out
// altogether, which is how the tests reach the fallback for rooms without a name. The record holds
// no seat limit, yet the rows print "/6".
Json summary(int64_t id, const std::string& mode, const Json& name, int count = 2) {
  Json r = {{"id", id},
            {"mode", mode},
            {"playerCount", count},
            {"trackNameEn", "City Circuit"},
            {"trackNameVi", "Đường Đua Thành Phố"}};
  if (!name.is_null()) r["name"] = name;
  return r;
}

// Room i + 1 has i players, so the counts run from 0 to 6 and the last room is full. The star in
// the names is there for the glyph filter to drop: "Phòng số ★1" is drawn as "Phòng số 1".
Json seven_rooms() {
  Json rooms = Json::array();
  const char* modes[] = {"speed", "item", "cooper", "knockout", "drift_king", "duel", "golf"};
  for (int i = 0; i < 7; ++i)
    rooms.push_back(summary(i + 1, modes[i], "Phòng số ★" + std::to_string(i + 1), i));
  return rooms;
}

// The short list lives in a panel the lobby never shows; the tests give it one.
ui::VBoxContainer* add_short_list(RoomRig& r) {
  auto* box = r.m().kit.root_ctrl->add<ui::VBoxContainer>();
  // The list handler finds its box by this key, so the box is registered before a list is fed.
  r.m().set_widget("lobby_rooms_vbox", box);
  return box;
}

// Without a line break `find` gives npos, and the whole text comes back.
std::string first_line(const std::string& s) { return s.substr(0, s.find('\n')); }
// Without a line break npos + 1 wraps to 0, so this too returns the whole text instead of
// throwing.
std::string second_line(const std::string& s) { return s.substr(s.find('\n') + 1); }

TEST(RoomList, ShortListShowsFiveAndTheBrowserAllSevenInTheServersOrder) {
  RoomRig r("en");
  auto* box = add_short_list(r);
  // The browser is opened before the list arrives, so one message has to fill both lists.
  r.m().rooms._open_room_browser_modal();
  r.feed("S2C_ROOM_LIST", {{"rooms", seven_rooms()}});
  EXPECT_EQ(box->child_count(), 5);
  EXPECT_EQ(first_line(r.text("lobby_room_lbl_0")), "#1 Phòng số 1 (0/6)");
  // Index 3 is room 4, a knockout. The short list names the mode by its own title, while the
  // browser row for the same room shows the tag [Speed].
  EXPECT_EQ(second_line(r.text("lobby_room_lbl_3")), "Knockout • City Circuit");
  for (int i = 0; i < 7; ++i) {
    // English rows carry the house name, never the server's.
    EXPECT_EQ(first_line(r.text("rb_row_lbl_" + std::to_string(i)))
                  .rfind("#" + std::to_string(i + 1) + " [", 0),
              0u);
    EXPECT_NE(r.text("rb_row_lbl_" + std::to_string(i)).find("Race Room #" + std::to_string(i + 1)),
              std::string::npos);
  }
  EXPECT_EQ(r.text("rb_row_lbl_0"), "#1 [Speed] Race Room #1\n• City Circuit (0/6)");
  // Modes without their own badge take speed's tag; a full room still has its join button.
  EXPECT_EQ(first_line(r.text("rb_row_lbl_3")), "#4 [Speed] Race Room #4");
  EXPECT_EQ(first_line(r.text("rb_row_lbl_6")), "#7 [Speed] Race Room #7");
  EXPECT_EQ(second_line(r.text("rb_row_lbl_6")), "• City Circuit (6/6)");
  ASSERT_TRUE(r.w<ui::Button>("btn_rb_join_6"));
  // Opening the browser already sent a list request. Clearing it makes the join the first message.
  r.clear();
  // Row index 6 stands for room id 7, and the payload below must carry the id, not the index. The
  // full room's join is still sent, so the client does not hold it back at 6/6.
  r.w<ui::Button>("btn_rb_join_6")->pressed.emit();
  EXPECT_EQ(r.sent().at(0).op, "C2S_ROOM_JOIN");
  EXPECT_EQ(r.sent().at(0).d, (Json{{"roomId", 7}}));
  EXPECT_TRUE(r.m().modal.shows(ROOMS_MODAL));  // a join leaves the browser open
}

TEST(RoomList, VietnameseRowsShowTheFilteredNameOrOnlyTheNumberAndTag) {
  RoomRig r("vi");
  auto* box = add_short_list(r);
  r.m().rooms._open_room_browser_modal();
  const std::string twenty = "Phòng Đua Siêu Tốc 9";  // 20 characters
  Json rooms = Json::array({summary(3, "item", nullptr), summary(4, "cooper", twenty),
                            summary(5, "ghost", "Tay\u200Bđua\u202E ☃vui")});
  // The three records cover a missing name, a long one, and one with a zero-width space, a
  // direction override and a snowman. The filter removes those three characters and keeps the
  // plain space, giving "Tayđua vui".
  r.feed("S2C_ROOM_LIST", {{"rooms", rooms}});
  // The house name is not used here: a Vietnamese browser row without a name ends after the tag.
  EXPECT_EQ(r.text("rb_row_lbl_0"), "#3 [Đạo cụ]\n• Đường Đua Thành Phố (2/6)");
  EXPECT_EQ(first_line(r.text("rb_row_lbl_1")), "#4 [Hợp lực] " + twenty);
  EXPECT_EQ(first_line(r.text("rb_row_lbl_2")), "#5 [Tốc độ] Tayđua vui");
  // The short list falls back to the house name and cuts names at 16 characters.
  EXPECT_EQ(box->child_count(), 3);
  EXPECT_EQ(first_line(r.text("lobby_room_lbl_0")), "#3 Phòng #3 (2/6)");
  // The cut counts characters, not UTF-8 bytes: "Phòng Đua Siêu T" is 16 characters but more
  // bytes, and no accented letter is split. The browser row above keeps all 20.
  EXPECT_EQ(first_line(r.text("lobby_room_lbl_1")), "#4 Phòng Đua Siêu T (2/6)");
  // Track names are cut in the short list as well, here after 14 characters: "Đường Đua Thành Phố"
  // ends at "Thàn". "City Circuit", with 12, fits whole.
  EXPECT_EQ(second_line(r.text("lobby_room_lbl_2")), "Bóng Ma Top 1 • Đường Đua Thàn");
}

TEST(RoomList, AListWithoutRoomsEmptiesBothLists) {
  for (const char* lang : {"en", "vi"}) {
    RoomRig r(lang);
    auto* box = add_short_list(r);
    r.m().rooms._open_room_browser_modal();
    r.feed("S2C_ROOM_LIST", {{"rooms", seven_rooms()}});
    // A payload with no `rooms` key counts as an empty list. Seven rooms were drawn just before,
    // so a handler that ignored this message would leave them standing.
    r.feed("S2C_ROOM_LIST", Json::object());
    EXPECT_TRUE(r.m().rooms.rooms_cache().empty()) << lang;
    // The one child left is the line shown in place of rooms, so an empty list still draws
    // something.
    ASSERT_EQ(box->child_count(), 1) << lang;
    auto* rows = r.w<ui::VBoxContainer>("room_browser_vbox");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->child_count(), 1) << lang;
    const std::string hint = dynamic_cast<ui::Label*>(rows->child(0))->text();
    EXPECT_EQ(hint, std::string(lang) == "en"
                        ? "No active rooms yet — click [+ NEW ROOM] above to host instantly!"
                        : "Chưa có phòng chờ nào — bấm [+ TẠO PHÒNG] phía trên để mở phòng ngay!");
  }
}

// Title, tag and badge fall back separately: "knockout" has its own title but takes speed's tag
// and icon. The empty mode and "SPEED" get speed's value for all three, which shows that the match
// is exact and case-sensitive.
TEST(RoomList, ModeTitlesTagsAndBadgesFallBackToSpeed) {
  RoomRig r("en");
  const struct {
    const char* mode;
    const char* title;
    const char* tag;
    const char* icon;
  } cases[] = {
      {"speed", "Speed Race", "[Speed]", "mode_speed.png"},
      {"item", "Item Battle", "[Item]", "mode_item.png"},
      {"cooper", "Co-op Team Nitro", "[Co-op]", "mode_cooper.png"},
      {"knockout", "Knockout", "[Speed]", "mode_speed.png"},
      {"drift_king", "Drift King", "[Speed]", "mode_speed.png"},
      {"duel", "Solo 1v1", "[Speed]", "mode_speed.png"},
      {"ghost", "Ghost Top 1", "[Speed]", "mode_speed.png"},
      {"", "Speed Race", "[Speed]", "mode_speed.png"},
      {"SPEED", "Speed Race", "[Speed]", "mode_speed.png"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(r.m().rooms._mode_title_str(c.mode), c.title) << c.mode;
    EXPECT_EQ(r.m().rooms._mode_tag_str(c.mode), c.tag) << c.mode;
    // Looks for the file name inside the path, so the folder may change without breaking the test.
    EXPECT_NE(std::string(mode_badge(c.mode).icon).find(c.icon), std::string::npos) << c.mode;
  }
  EXPECT_EQ(mode_badge("knockout").color, (Color{1.0f, 0.72f, 0.22f, 1.0f}));
  EXPECT_EQ(mode_badge("cooper").color, (Color{0.20f, 0.90f, 0.88f, 1.0f}));
  // The language changes on the running rig, so the same Rooms object must look its strings up at
  // each call and not keep the English ones.
  r.rig.i18n->set_lang("vi", false);
  EXPECT_EQ(r.m().rooms._mode_title_str("knockout"), "Sinh Tồn");
  EXPECT_EQ(r.m().rooms._mode_title_str("duel"), "Solo 1v1");
  EXPECT_EQ(r.m().rooms._mode_tag_str("cooper"), "[Hợp lực]");
}

TEST(RoomList, TrackNamesAreGlyphFilteredInBothLists) {
  RoomRig r("en");
  add_short_list(r);
  r.m().rooms._open_room_browser_modal();
  Json rm = summary(4, "speed", "x");
  // A direction override, a snowman and an emoji surround plain letters. Only the space survives
  // between the words, so both lists must show "Neon Road".
  rm["trackNameEn"] = "Neon\u202E \u2603Road\U0001F697";
  r.feed("S2C_ROOM_LIST", {{"rooms", Json::array({rm})}});
  EXPECT_EQ(second_line(r.text("lobby_room_lbl_0")), "Speed Race • Neon Road");
  EXPECT_EQ(second_line(r.text("rb_row_lbl_0")), "• Neon Road (2/6)");
}

TEST(RoomList, TrackNamesAndPreviews) {
  RoomRig r("en");
  Rooms& l = r.m().rooms;
  EXPECT_EQ(l._track_display_name({{"trackNameEn", "Sunset"}, {"trackNameVi", "Hoàng Hôn"}}),
            "Sunset");
  // With no English name the Vietnamese one is shown even in English; with neither, the result is
  // an empty string.
  EXPECT_EQ(l._track_display_name({{"trackNameVi", "Hoàng Hôn"}}), "Hoàng Hôn");
  EXPECT_EQ(l._track_display_name(Json::object()), "");
  r.rig.i18n->set_lang("vi", false);
  EXPECT_EQ(l._track_display_name({{"trackNameEn", "Sunset"}, {"trackNameVi", "Hoàng Hôn"}}),
            "Hoàng Hôn");
  // A suffix does not change the picture: MAP12 and MAP12_NIGHT share one. Different tracks can
  // share one too, as MAP08 and MAP47_STORM do. An unknown or empty id gets the general preview.
  const struct {
    const char* id;
    const char* image;
  } previews[] = {{"MAP12", "map_preview_1"},  {"MAP12_NIGHT", "map_preview_1"},
                  {"MAP14", "map_preview_2"},  {"MAP85_PRO", "map_preview_3"},
                  {"MAP08", "map_preview_4"},  {"MAP47_STORM", "map_preview_4"},
                  {"MAP99", "mappreview.png"}, {"", "mappreview.png"}};
  for (const auto& p : previews)
    EXPECT_NE(Rooms::_map_preview_tex_path(p.id).find(p.image), std::string::npos) << p.id;
}

TEST(RoomBrowser, OpensWithAFreshListCreatesRefreshesAndClosesOnTheRoomState) {
  RoomRig r("en");
  r.m().rooms._open_room_browser_modal();
  EXPECT_TRUE(r.m().modal.shows(ROOMS_MODAL));
  // Opening sends exactly one request, so a second one added to the open path would fail here.
  ASSERT_EQ(r.sent().size(), 1u);
  EXPECT_EQ(r.sent()[0].op, "C2S_ROOM_LIST");
  EXPECT_EQ(r.sent()[0].d, Json::object());

  // Refresh asks again and the rows follow the answer in place.
  r.clear();
  ASSERT_TRUE(r.click("btn_rb_refresh"));
  EXPECT_EQ(r.sent().at(0).op, "C2S_ROOM_LIST");
  auto* rows = r.w<ui::VBoxContainer>("room_browser_vbox");
  r.feed("S2C_ROOM_LIST", {{"rooms", Json::array({summary(9, "item", "x")})}});
  // The same container as before the answer: the rows are replaced inside it and the window is not
  // rebuilt.
  EXPECT_EQ(r.w<ui::VBoxContainer>("room_browser_vbox"), rows);
  EXPECT_EQ(rows->child_count(), 1);
  EXPECT_TRUE(r.m().modal.shows(ROOMS_MODAL));

  // The join's answer closes the browser and enters the room.
  r.room_state(room(9, 7, {seat(0, 7, true), seat(1, ME)}));
  EXPECT_FALSE(r.m().modal.is_open());
  EXPECT_EQ(r.m().screens.ui_state, UiState::room);

  // Each create preset closes the window first, then sends its record.
  const Json presets[] = {{{"mode", "speed"}, {"trackId", "RANDOM"}},
                          {{"mode", "item"}, {"trackId", "MAP14"}},
                          {{"mode", "cooper"}, {"trackId", "MAP11"}}};
  for (int i = 0; i < 3; ++i) {
    r.m().rooms._open_room_browser_modal();
    // Drops the list request that reopening has just sent, so the size check below counts the
    // create alone.
    r.clear();
    ASSERT_TRUE(r.click("btn_rb_create_" + std::to_string(i)));
    // The window is closed by the click itself; no server answer has been fed yet.
    EXPECT_FALSE(r.m().modal.is_open()) << i;
    ASSERT_EQ(r.sent().size(), 1u) << i;
    EXPECT_EQ(r.sent()[0].op, "C2S_ROOM_CREATE");
    EXPECT_EQ(r.sent()[0].d, presets[i]);
  }
}

// Counts the widget keys with this prefix, live or not.
size_t keys_with(RoomRig& r, const std::string& prefix) {
  size_t n = 0;
  // `rfind` from position 0 can match only at the start, so this is a prefix test, and the
  // resulting bool adds 0 or 1.
  for (const auto& [k, w] : r.m().widgets) n += k.rfind(prefix, 0) == 0;
  return n;
}

TEST(RoomBrowser, DrawsAtMostTwoHundredRowsAndCountsTheRest) {
  RoomRig r("en");
  r.m().rooms._open_room_browser_modal();
  // Carries out the frees still queued from opening, so they cannot disturb the counts below.
  ui::flush_queued_frees();
  Json rooms = Json::array();
  for (int i = 0; i < 1000; ++i) rooms.push_back(summary(i + 1, "speed", "x"));
  r.feed("S2C_ROOM_LIST", {{"rooms", rooms}});
  auto* list = r.w<ui::VBoxContainer>("room_browser_vbox");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->child_count(), 201);  // 200 rows and the count line
  // Row indices start at 0, so 199 is the last of the 200 drawn rows, and the count line reports
  // 1000 - 200 = 800.
  EXPECT_TRUE(r.w("btn_rb_join_199"));
  EXPECT_FALSE(r.w("btn_rb_join_200"));
  EXPECT_EQ(r.text("rb_rest_lbl"), "+800 more rooms");
  EXPECT_EQ(keys_with(r, "btn_rb_join_"), 200u);

  // A shorter list frees the keys of the rows it no longer draws, and the count line's.
  r.feed("S2C_ROOM_LIST", {{"rooms", seven_rooms()}});
  EXPECT_EQ(list->child_count(), 7);
  EXPECT_EQ(keys_with(r, "btn_rb_join_"), 7u);
  EXPECT_EQ(keys_with(r, "rb_row_lbl_"), 7u);
  EXPECT_EQ(keys_with(r, "rb_rest_lbl"), 0u);
  // Reopened many times with a full list, the map holds one drawing's keys.
  r.feed("S2C_ROOM_LIST", {{"rooms", rooms}});
  // Taken with the full list drawn, the state each round below ends in, so keys left behind by an
  // earlier drawing would show as a larger map.
  const size_t keys = r.m().widgets.size();
  for (int i = 0; i < 5; ++i) {
    r.m().rooms._open_room_browser_modal();
    r.feed("S2C_ROOM_LIST", {{"rooms", rooms}});
  }
  EXPECT_EQ(r.m().widgets.size(), keys);
}

TEST(TrackPickerKeys, ARebuildFreesTheCardsItNoLongerDraws) {
  RoomRig r("en");
  r.room_state(room(3, ME, {seat(0, ME, true)}));
  r.m().rooms._open_map_picker_modal(0);
  ui::flush_queued_frees();
  const size_t all = keys_with(r, "mp_card_");
  // Guards the comparison below: there must be several cards before a smaller set means anything.
  ASSERT_GT(all, 1u);
  r.m().rooms._open_map_picker_modal(5);
  ui::flush_queued_frees();
  // The expected number comes from the grid's own children, so the test holds when tracks are
  // added. Each card drawn must own one card key and one select key, with none left from the wider
  // set.
  const size_t pro = r.w<ui::GridContainer>("mp_grid")->child_count();
  EXPECT_LT(pro, all);
  EXPECT_EQ(keys_with(r, "mp_card_"), pro);
  EXPECT_EQ(keys_with(r, "btn_mp_select_"), pro);
}

TEST(RoomBrowser, AListArrivingUnderAnotherModalLeavesItAlone) {
  RoomRig r("en");
  r.m().rooms._open_room_browser_modal();
  // Puts the shop in the browser's place while the answer to the browser's list request is still
  // to come.
  r.m().modal._clear_modal("Shop", SHOP_MODAL);
  ui::flush_queued_frees();
  auto* shop_body = r.m().modal.modal_body.get();
  const int before = shop_body->child_count();
  r.feed("S2C_ROOM_LIST", {{"rooms", seven_rooms()}});
  EXPECT_TRUE(r.m().modal.shows(SHOP_MODAL));
  // An unchanged child count shows that the late list drew no rows into the shop's body.
  EXPECT_EQ(shop_body->child_count(), before);
  // A room state closes only the browser's kind: the shop stays over the waiting room.
  r.room_state(room(9, ME, {seat(0, ME, true)}));
  EXPECT_TRUE(r.m().modal.shows(SHOP_MODAL));
}

}  // namespace
}  // namespace zv::roomtest
