// The waiting room: the role matrix and its controls, the six seats with their looks, co-op
// teams, locks, the host's seat menu, the track card, the mode drop-down, the pack prefetch and
// the room state's own rules.
#include <gtest/gtest.h>

#include "core/host_bridge.h"
#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "engine/platform/host_page.h"
#include "engine/ui/option_button.h"
#include "lobby/chat.h"
#include "lobby/duel_modals.h"
#include "lobby/room_modals.h"
#include "lobby/room_rules.h"
#include "lobby/rooms.h"
#include "lobby/social.h"
#include "rooms/room_rig.h"

namespace zv::roomtest {
namespace {

bool disabled(RoomRig& r, const std::string& key) { return r.w<ui::Button>(key)->disabled(); }

TEST(WaitingRoom, RoleMatrix) {
  const struct {
    const char* name;
    Json room;
    const char* main_text;
    const char* press_sends;
    bool host_controls;
  } cases[] = {
      {"host alone", room(1, ME, {seat(0, ME, true)}), "► START RACE!", "C2S_RACE_START", true},
      {"host, guests ready", room(1, ME, {seat(0, ME), seat(1, 7, true), seat(2, 900, true, true)}),
       "► START RACE!", "C2S_RACE_START", true},
      {"host, a bot not ready", room(1, ME, {seat(0, ME, true), seat(3, 901, false, true)}),
       "WAIT...", "C2S_RACE_START", true},
      {"guest, not ready", room(1, 7, {seat(0, 7, true), seat(1, ME)}), "► READY", "C2S_ROOM_READY",
       false},
      {"guest, ready", room(1, 7, {seat(0, 7, true), seat(1, ME, true)}), "CANCEL",
       "C2S_ROOM_READY", false},
      {"guest, no seat of its own", room(1, 7, {seat(0, 7, true)}), "► READY", "C2S_ROOM_READY",
       false},
  };
  for (const auto& c : cases) {
    RoomRig r("en");
    r.room_state(c.room);
    EXPECT_EQ(r.m().screens.ui_state, UiState::room) << c.name;
    EXPECT_EQ(r.text("btn_rm_start"), c.main_text) << c.name;
    EXPECT_FALSE(disabled(r, "btn_rm_start")) << c.name;
    EXPECT_EQ(disabled(r, "btn_rm_rand_map"), !c.host_controls) << c.name;
    EXPECT_EQ(disabled(r, "rm_opt_mode"), !c.host_controls) << c.name;
    EXPECT_EQ(disabled(r, "btn_rm_bot"), !c.host_controls) << c.name;
    EXPECT_FALSE(disabled(r, "btn_rm_pick_map")) << c.name;
    ASSERT_TRUE(r.click("btn_rm_start")) << c.name;
    ASSERT_EQ(r.sent().size(), 1u) << c.name;
    EXPECT_EQ(r.sent()[0].op, c.press_sends) << c.name;
    EXPECT_EQ(r.sent()[0].d, Json::object()) << c.name;
  }
  // Vietnamese texts of the four roles.
  RoomRig vi("vi");
  vi.room_state(room(1, ME, {seat(0, ME, true)}));
  EXPECT_EQ(vi.text("btn_rm_start"), "► BẮT ĐẦU ĐUA!");
  vi.room_state(room(1, ME, {seat(0, ME, true), seat(1, 7)}));
  EXPECT_EQ(vi.text("btn_rm_start"), "CHỜ SẴN SÀNG...");
  vi.room_state(room(1, 7, {seat(0, 7, true), seat(1, ME)}));
  EXPECT_EQ(vi.text("btn_rm_start"), "► SẴN SÀNG");
  vi.room_state(room(1, 7, {seat(0, 7, true), seat(1, ME, true)}));
  EXPECT_EQ(vi.text("btn_rm_start"), "HỦY SẴN SÀNG");
}

TEST(WaitingRoom, TheRoleIsTakenAtThePressAndDuelsHaveNoBots) {
  RoomRig r("en");
  r.room_state(room(1, 7, {seat(0, 7, true), seat(1, ME)}));
  // Made host since the last redraw: the press starts the race.
  r.m().rooms.current_room["hostUid"] = ME;
  ASSERT_TRUE(r.click("btn_rm_start"));
  EXPECT_EQ(r.sent().at(0).op, "C2S_RACE_START");
  r.room_state(room(1, ME, {seat(0, ME, true)}, "duel"));
  EXPECT_TRUE(disabled(r, "btn_rm_bot"));
  EXPECT_FALSE(disabled(r, "btn_rm_rand_map"));
  r.room_state(room(1, ME, {seat(0, ME, true)}, "speed"));
  r.clear();
  ASSERT_TRUE(r.click("btn_rm_bot"));
  ASSERT_TRUE(r.click("btn_rm_leave"));
  ASSERT_TRUE(r.click("btn_rm_invite_world"));
  ASSERT_TRUE(r.click("btn_rm_rand_map"));
  ASSERT_EQ(r.sent().size(), 4u);
  EXPECT_EQ(r.sent()[0].op, "C2S_ROOM_ADD_BOT");
  EXPECT_EQ(r.sent()[1].op, "C2S_ROOM_LEAVE");
  EXPECT_EQ(r.sent()[2].op, "C2S_ROOM_INVITE_WORLD");
  EXPECT_EQ(r.sent()[3].op, "C2S_ROOM_SET_MAP");
  EXPECT_EQ(r.sent()[3].d, (Json{{"trackId", "RANDOM"}}));
  const size_t n = jarr(r.m().assets.catalog, "tracks").size();
  EXPECT_EQ(r.toasts(),
            (std::vector<std::string>{"Room invite sent to World Chat!",
                                      "♦ Randomizing " + std::to_string(n) + " 3D tracks..."}));
}

TEST(WaitingRoom, SixSeatsWithTheirLooksLocksAndTheFirstRecordOfASeat) {
  RoomRig r("en");
  Json rm = room(4, ME,
                 {seat(0, ME, true), seat(2, 7, true), seat(2, 8, false), seat(4, 9), seat(9, 10),
                  seat(5, 902, true, true)});
  rm["lockedSeats"] = Json::array({1.0, 3.0});
  r.room_state(rm);
  auto* grid = r.w<ui::GridContainer>("rm_seats_grid");
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->child_count(), 6);
  EXPECT_EQ(r.text("rm_seat_pill_0"), "HOST");
  EXPECT_EQ(r.text("rm_seat_pill_2"), "OK");  // the first record of seat 2
  EXPECT_EQ(r.text("rm_seat_name_2"), "Racer 7");
  EXPECT_EQ(r.text("rm_seat_pill_4"), "...");
  EXPECT_EQ(r.text("rm_seat_pill_5"), "OK");
  EXPECT_EQ(r.text("rm_seat_kart_0"), "[D] Starter Kar");
  EXPECT_EQ(r.text("rm_seat_1"), "X");  // locked, empty
  EXPECT_EQ(r.text("rm_seat_3"), "X");
  // The second record of seat 2 is not ready: the host waits (both records count).
  EXPECT_EQ(r.text("btn_rm_start"), "WAIT...");
  // Seat looks: host gold, ready green, waiting blue.
  const Json& rec = r.m().rooms.current_room;
  EXPECT_GT(occupied_seat_look(rec, *seat_record(rec, 0), 0, ME).border.g, 0.7f);
  EXPECT_GT(occupied_seat_look(rec, *seat_record(rec, 2), 2, ME).fill.g,
            occupied_seat_look(rec, *seat_record(rec, 2), 2, ME).fill.b);
  const SeatLook waiting = occupied_seat_look(rec, *seat_record(rec, 4), 4, ME);
  EXPECT_GT(waiting.fill.b, waiting.fill.r);

  // Locks are offered to everyone, open or closed.
  r.clear();
  ASSERT_TRUE(r.click("rm_seat_btn_3"));
  r.room_state(room(4, 7, {seat(0, 7, true), seat(1, ME)}));
  EXPECT_EQ(r.text("rm_seat_3"), "+");
  ASSERT_TRUE(r.click("rm_seat_btn_3"));
  EXPECT_EQ(r.sent().size(), 2u);
  for (const SentOp& op : r.sent()) EXPECT_EQ(op.d, (Json{{"seat", 3}}));
  EXPECT_EQ(r.sent()[0].op, "C2S_ROOM_TOGGLE_LOCK");
}

TEST(WaitingRoom, CooperTeamsColourTheOddSeatsRed) {
  RoomRig r("en");
  Json rm = room(5, ME,
                 {seat(0, ME, true), seat(1, 7, true), seat(2, 8), seat(3, 9), seat(4, 10, true),
                  seat(5, 903, true, true)},
                 "cooper", "MAP11");
  r.room_state(rm);
  const char* pills[] = {"B•HOST", "R•OK", "B•...", "R•...", "B•OK", "R•OK"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r.text("rm_seat_pill_" + std::to_string(i)), pills[i]);
  const Json& rec = r.m().rooms.current_room;
  for (int i : {1, 3, 5}) {
    const SeatLook look = occupied_seat_look(rec, *seat_record(rec, i), i, ME);
    EXPECT_GT(look.fill.r, look.fill.b) << i;
    EXPECT_GT(look.border.r, 0.9f) << i;
  }
  // Even seats keep the looks of their role.
  EXPECT_EQ(occupied_seat_look(rec, *seat_record(rec, 0), 0, ME).fill,
            occupied_seat_look(room(5, ME, {seat(0, ME)}), seat(0, ME), 0, ME).fill);
  EXPECT_EQ(occupied_seat_look(rec, *seat_record(rec, 2), 2, ME).fill,
            occupied_seat_look(room(5, ME, {}), seat(2, 8), 2, ME).fill);
  EXPECT_NE(r.text("rm_title_lbl").find("Co-op Team Nitro"), std::string::npos);
}

TEST(WaitingRoom, TheHostsSeatMenuKicksAndPromotes) {
  RoomRig r("en");
  r.room_state(room(6, ME, {seat(0, ME, true), seat(1, 7), seat(2, 904, true, true)}));
  EXPECT_FALSE(r.w("rm_seat_btn_0"));  // the host's own seat has no click area
  ASSERT_TRUE(r.click("rm_seat_btn_2"));
  EXPECT_TRUE(r.m().modal.shows(DUEL_WAIT_MODAL));
  EXPECT_EQ(r.m().modal.modal_title_lbl->text(), "ROOM HOST • Bot 904");
  EXPECT_TRUE(r.w("btn_seat_kick"));
  EXPECT_FALSE(r.w("btn_seat_make_host"));  // a bot is only kicked
  ASSERT_TRUE(r.click("btn_seat_kick"));
  EXPECT_FALSE(r.m().modal.is_open());
  EXPECT_EQ(r.sent().at(0).op, "C2S_ROOM_KICK");
  EXPECT_EQ(r.sent().at(0).d, (Json{{"targetUid", 904}}));

  r.clear();
  ASSERT_TRUE(r.click("rm_seat_btn_1"));
  EXPECT_EQ(r.m().modal.modal_title_lbl->text(), "ROOM HOST • Racer 7");
  ASSERT_TRUE(r.click("btn_seat_make_host"));
  EXPECT_FALSE(r.m().modal.is_open());
  ASSERT_EQ(r.sent().size(), 1u);
  EXPECT_EQ(r.sent()[0].op, "C2S_ROOM_TRANSFER_HOST");
  EXPECT_EQ(r.sent()[0].d, (Json{{"targetUid", 7}}));

  // A duel status other than waiting closes the menu, which shares the duel dialogs' kind.
  ASSERT_TRUE(r.click("rm_seat_btn_1"));
  r.feed("S2C_DUEL_STATUS", {{"status", "declined"}});
  EXPECT_FALSE(r.m().modal.is_open());

  // Guests get no menu.
  r.room_state(room(6, 7, {seat(0, 7, true), seat(1, ME)}));
  EXPECT_FALSE(r.w("rm_seat_btn_0"));
  EXPECT_FALSE(r.w("rm_seat_btn_1"));
}

TEST(WaitingRoom, ARoomStateWithoutARoomShowsAnEmptyRecord) {
  RoomRig r("en");
  r.feed("S2C_ROOM_STATE", Json::object());
  EXPECT_EQ(r.m().screens.ui_state, UiState::room);
  EXPECT_TRUE(r.m().rooms.current_room.is_object());
  EXPECT_EQ(r.text("rm_title_lbl"), "♦ Room #0 • Speed Race • ");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r.text("rm_seat_" + std::to_string(i)), "+") << i;
  // The built-in track: one star, two laps, its preview group's picture.
  EXPECT_EQ(r.text("rm_map_meta_lbl"), "♦  •  2 Laps");
  EXPECT_EQ(r.text("rm_map_sub_lbl"), "MAP12 • ");
  // Not host (uid 0 is nobody's): a guest's main button.
  EXPECT_EQ(r.text("btn_rm_start"), "► READY");
}

TEST(WaitingRoom, TrackCardStarsLapsAndUnknownTracks) {
  RoomRig r("vi");
  Json rm = room(8, ME, {seat(0, ME, true)}, "speed", "MAP47_STORM");
  rm["stars"] = 0;
  r.room_state(rm);
  EXPECT_EQ(r.text("rm_map_meta_lbl"), "♦  •  3 Vòng");  // stars 0 shows one; the track's laps
  EXPECT_EQ(r.text("rm_map_sub_lbl"), "MAP47_STORM • Đường Đua Thành Phố");
  EXPECT_EQ(r.text("rm_title_lbl"), "♦ Phòng #8 • Đua Tốc Độ • Đường Đua Thành Phố");
  rm = room(8, ME, {seat(0, ME, true)}, "speed", "NO_SUCH_TRACK");
  rm["trackNameVi"] = "Đường ☃ Lạ";
  rm["laps"] = 5;
  r.room_state(rm);
  EXPECT_EQ(r.text("rm_map_meta_lbl"), "♦  •  5 Vòng");
  EXPECT_EQ(r.text("rm_map_sub_lbl"), "NO_SUCH_TRACK • Đường  Lạ");
  const size_t n = jarr(r.m().assets.catalog, "tracks").size();
  EXPECT_EQ(r.text("btn_rm_pick_map"), "► ĐỔI MAP (" + std::to_string(n) + ")");

  // The thumbnail: the track's own picture, else its group's preview, else the generic one.
  Json& tracks = r.m().assets.catalog["tracks"];
  for (Json& t : tracks) {
    if (jstr(t, "id") == "MAP12") t["thumbPath"] = "assets/ui/pro_icons/mode_item.png";
    if (jstr(t, "id") == "MAP47_STORM") t["thumbPath"] = "assets/ui/no_such_picture.png";
  }
  struct Case {
    const char* track;
    const char* picture;
  } cases[] = {
      {"MAP12", "assets/ui/pro_icons/mode_item.png"},  // its own
      {"MAP47_STORM", "assets/ui/map_preview_4.png"},  // its own does not load: the group's
      {"MAP24", "assets/ui/map_preview_4.png"},        // not in the catalog: the group's
      {"NO_SUCH_TRACK", "assets/ui/mappreview.png"},   // no group: the generic preview
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.track);
    r.room_state(room(8, ME, {seat(0, ME, true)}, "speed", c.track));
    const ui::TextureRef want = r.m().kit.ui_texture(c.picture);
    ASSERT_TRUE(want.valid());
    EXPECT_EQ(r.w<ui::TextureRect>("rm_map_thumb")->texture().id, want.id);
  }
}

TEST(WaitingRoom, TheModeDropDownFollowsTheRoomSilentlyAndSendsThePlayersChoice) {
  RoomRig r("en");
  r.room_state(room(9, ME, {seat(0, ME, true)}, "knockout", "MAP12_NIGHT"));
  auto* opt = r.w<ui::OptionButton>("rm_opt_mode");
  EXPECT_EQ(opt->selected(), 3);
  EXPECT_EQ(opt->item_text(6), "Top 1 Ghost");
  r.room_state(room(9, ME, {seat(0, ME, true)}, "golf", "MAP12_NIGHT"));
  EXPECT_EQ(opt->selected(), 0);
  EXPECT_TRUE(r.sent().empty());
  opt->choose(2);
  ASSERT_EQ(r.sent().size(), 1u);
  EXPECT_EQ(r.sent()[0].op, "C2S_ROOM_SET_MAP");
  EXPECT_EQ(r.sent()[0].d, (Json{{"trackId", "MAP12_NIGHT"}, {"mode", "cooper"}}));
  // A refusal leaves the host's entry until the next room state sets it back.
  EXPECT_EQ(opt->selected(), 2);
  r.room_state(room(9, ME, {seat(0, ME, true)}, "speed", "MAP12_NIGHT"));
  EXPECT_EQ(opt->selected(), 0);
  // The entries follow the language.
  r.rig.i18n->set_lang("vi", true);
  EXPECT_EQ(opt->item_text(3), "Sinh Tồn");
  EXPECT_EQ(opt->item_text(0), "Đua Tốc Độ");
}

TEST(WaitingRoom, TwoRebuildsOfOnePackStartOneDownload) {
  RoomRig r("en");
  r.room_state(room(10, ME, {seat(0, ME, true)}, "speed", "MAP11_NEON"));
  r.room_state(room(10, ME, {seat(0, ME, true), seat(1, 7)}, "speed", "MAP11_NEON"));
  r.m().rooms._rebuild_waiting_room();
  size_t downloads = 0;
  for (const std::string& url : r.rig.http.urls)
    if (url.find("/packs/MAP11_NEON") != std::string::npos) ++downloads;
  EXPECT_EQ(downloads, 1u);
  // A core track fetches nothing.
  r.room_state(room(10, ME, {seat(0, ME, true)}, "speed", "MAP12"));
  EXPECT_EQ(r.rig.http.urls.size(), downloads);
}

TEST(WaitingRoom, ARoomStateDuringARaceChangesNeitherScreenNorModal) {
  RoomRig r("en");
  r.room_state(room(11, ME, {seat(0, ME, true)}));
  r.m().screens._set_ui_state(UiState::racing);
  r.m().rooms._open_room_browser_modal();
  r.room_state(room(11, ME, {seat(0, ME, true), seat(1, 7)}, "item"));
  EXPECT_EQ(r.m().screens.ui_state, UiState::racing);
  EXPECT_TRUE(r.m().modal.shows(ROOMS_MODAL));
  EXPECT_EQ(jstr(r.m().rooms.current_room, "mode"), "item");
  // Leaving returns to the lobby with its music and keeps the last room.
  r.m().screens._set_ui_state(UiState::room);
  r.feed("S2C_ROOM_LEFT", {{"rooms", Json::array()}});
  EXPECT_EQ(r.m().screens.ui_state, UiState::lobby);
  EXPECT_EQ(jint(r.m().rooms.current_room, "id"), 11);
  EXPECT_EQ(r.rig.sounds().back(), "bgm_lobby_1.ogg");
}

// A state of the room the player has just left (sent before the server saw the leave) does not
// take the player back into it; asking to enter a room again, this one included, lets its states
// through once more, and states of other rooms always pass.
TEST(WaitingRoom, ALateStateOfTheRoomLeftIsIgnoredUntilAJoin) {
  struct Case {
    const char* name;
    std::string then_send;  // the op the player sends after leaving, "" for none
    int64_t state_room;     // the id of the late state
    std::string_view want;
  };
  const Case cases[] = {
      {"late state of the room left", "", 12, UiState::lobby},
      {"another room's state", "", 13, UiState::room},
      {"after a join of that room", "C2S_ROOM_JOIN", 12, UiState::room},
      {"after a quick join", "C2S_ROOM_QUICK_JOIN", 12, UiState::room},
      {"after creating a room", "C2S_ROOM_CREATE", 12, UiState::room},
      {"after a duel answer", "C2S_DUEL_RESPOND", 12, UiState::room},
      {"a chat line is no join", "C2S_CHAT_SEND", 12, UiState::lobby},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoomRig r("en");
    r.room_state(room(12, ME, {seat(0, ME, true), seat(1, 7)}));
    ASSERT_EQ(r.m().screens.ui_state, UiState::room);
    r.feed("S2C_ROOM_LEFT", {{"rooms", Json::array()}});
    ASSERT_EQ(r.m().screens.ui_state, UiState::lobby);
    if (!c.then_send.empty()) r.m().net.send_op(c.then_send, Json::object());
    r.room_state(room(c.state_room, ME, {seat(0, ME, true), seat(1, 7)}));
    EXPECT_EQ(r.m().screens.ui_state, c.want);
    if (c.want == UiState::lobby) {
      // Nothing of that room came back: no start press can reach the server for it.
      EXPECT_FALSE(r.m().modal.is_open());
    }
  }
}

// Headless, the same geometry the short window's screenshot shows: at 900 by 480 every seat
// stands inside the window above the action row, whose mic and leave buttons are on screen; a
// wider window keeps the full sizes.
TEST(WaitingRoom, AShortWindowTakesTheCompactSizes) {
  struct Case {
    int w, h;
    bool compact;
  } cases[] = {{900, 480, true}, {1280, 720, false}, {1024, 768, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    RoomRig r("vi", {.width = c.w, .height = c.h});
    std::vector<Json> seats;
    for (int i = 0; i < 6; ++i) seats.push_back(seat(i, i == 0 ? ME : 900 + i, i % 2 == 0));
    r.room_state(room(12, ME, seats, "cooper"));
    r.rig.step(0.2);
    EXPECT_EQ(fit_waiting_room(static_cast<float>(c.w), static_cast<float>(c.h)).compact,
              c.compact);
    const ui::Rect2 start = r.w("btn_rm_start")->global_rect();
    for (int i = 0; i < 6; ++i) {
      const ui::Rect2 s = r.w("rm_seat_" + std::to_string(i))->global_rect();
      EXPECT_LE(s.pos.x + s.size.x, c.w) << i;
      EXPECT_LE(s.pos.y + s.size.y, start.pos.y) << i;
    }
    for (const char* key : {"_btn_room_mic", "btn_rm_leave"}) {
      const ui::Rect2 b = r.w(key)->global_rect();
      EXPECT_LE(b.pos.x + b.size.x, c.w) << key;
      EXPECT_LE(b.pos.y + b.size.y, c.h) << key;
    }
  }
}

// The friends button opens the social dialog on its online tab; the mic button is the voice
// toggle: on the web it asks the page and restyles itself, natively it says where voice runs.
TEST(WaitingRoom, TheFriendsAndMicButtons) {
  {
    RoomRig r("en");
    r.room_state(room(5, ME, {seat(0, ME, true)}));
    ASSERT_TRUE(r.click("btn_rm_friends"));
    EXPECT_TRUE(r.m().modal.is_open());
    EXPECT_EQ(r.m().social.social_tab(), "online");
    r.m().modal.close();
    r.clear();
    ASSERT_TRUE(r.click("_btn_room_mic"));
    EXPECT_EQ(r.toasts(),
              std::vector<std::string>{"Quick Chat opened! Live Voice Mic runs on Web/PWA."});
  }
  platform::FakeHostPage page;
  page.functions = {"__zvVoiceToggleMic"};
  RoomRig r("en", {.page = &page});
  r.room_state(room(5, ME, {seat(0, ME, true)}));
  auto* mic = r.w<ui::Button>("_btn_room_mic");
  ASSERT_TRUE(mic);
  const ui::TextureRef off_icon = mic->icon();
  ASSERT_TRUE(r.click("_btn_room_mic"));
  EXPECT_TRUE(r.m().device.voice_mic_on());
  ASSERT_FALSE(page.calls.empty());
  EXPECT_EQ(page.calls.back().name, "__zvVoiceToggleMic");
  EXPECT_NE(mic->icon().id, off_icon.id);  // the "on" icon
}

}  // namespace
}  // namespace zv::roomtest
