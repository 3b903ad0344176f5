// The session welcome's routing, the auth error that ends the session, and the language notice,
// fed through Net's frame reading as the running client receives them.
#include <gtest/gtest.h>

#include "core/screen_states.h"
#include "dispatch/dispatch_rig.h"
#include "lobby/rooms.h"
#include "lobby/top_bar.h"
#include "presentation/podium.h"
#include "race/race_load.h"
#include "store/store_modals.h"

namespace zv::dispatchtest {
namespace {

// `marker` exists only for these tests. It tells apart copies of a room with the same id, so a
// check can see which one ended up as current_room. An empty marker leaves the key out.
Json room(int64_t id, const std::string& status, const std::string& marker = "") {
  Json r = {{"id", id}, {"status", status}, {"trackId", "MAP12"}, {"mode", "speed"}};
  if (!marker.empty()) r["marker"] = marker;
  return r;
}
// The room inside the load is separate from the welcome's activeRoom, and the rows give the two
// different markers.
Json race_load(const Json& r) { return {{"room", r}, {"racers", Json::array()}}; }
// Looks through the ops recorded so far, so a check that something was not sent again needs
// clear_records first.
bool sent(DispatchRig& rig, const std::string& op) {
  for (const std::string& s : rig.sent_op_names())
    if (s == op) return true;
  return false;
}

struct WelcomeCase {
  const char* name;
  // Two values are not UI states but set-ups built in the test body: racing_room_7 and
  // podium_room_7. Any other value goes straight to _set_ui_state.
  std::string start_state;  // where the client is when the welcome arrives
  Json welcome;
  std::string state_after;
  std::string room_marker_after;  // "marker" of current_room afterwards, "" for an empty room
  // Whether race_can_move holds afterwards. The default suits the rows that end outside a race.
  bool race_released = false;
};
void PrintTo(const WelcomeCase& c, std::ostream* os) { *os << c.name; }

class WelcomeRouting : public ::testing::TestWithParam<WelcomeCase> {};

TEST_P(WelcomeRouting, EntersTheStateTheServerReports) {
  const WelcomeCase& c = GetParam();
  DispatchRig rig;
  rig.open_session();
  Main& m = rig.m();
  if (c.start_state == "racing_room_7") {
    // Room 7 arrives as a server message with the marker "old", so a later "old" would mean that
    // the welcome had not replaced the room.
    rig.feed("S2C_ROOM_STATE", {{"room", room(7, "racing", "old")}});
    m.screens._set_ui_state(UiState::racing);
  } else if (c.start_state == "podium_room_7") {
    rig.feed("S2C_ROOM_STATE", {{"room", room(7, "racing", "old")}});
    m.screens._set_ui_state(UiState::racing);
    // The UI state stays racing here. This flag is the sole difference from the set-up above, so
    // it alone decides between keeping the race and rebuilding it.
    m.podium.podium_active = true;
  } else {
    m.screens._set_ui_state(c.start_state);
  }
  // Every row uses the resume op, including those that start in login.
  rig.feed("S2C_RESUME_OK", c.welcome);
  EXPECT_EQ(m.screens.ui_state, c.state_after);
  // "load" means that the race was built from activeRaceLoad; "fresh" means that just the room
  // record was renewed while the race went on.
  EXPECT_EQ(jstr(m.rooms.current_room, "marker"), c.room_marker_after);
  EXPECT_EQ(m.race_load.race_can_move(), c.race_released);
  if (c.race_released) {
    // A race that was already running on the server starts without a countdown on the client.
    EXPECT_EQ(m.race_load.race_countdown_left(), 0.0);
  }
}

// A race is kept only when the client is racing in the same room and no podium is up. Room 7
// resumed into 7 ends as "fresh"; room 8, or 7 after the podium, ends as "load". The status in the
// load decides the release: "loading" enters the racing state but holds the racer. An empty race
// load, or one with a null activeRoom, counts as no race, so the client goes to the room or stays
// in the lobby.
INSTANTIATE_TEST_SUITE_P(
    Welcomes, WelcomeRouting,
    ::testing::Values(
        WelcomeCase{"login_to_lobby", "login", {{"rooms", Json::array()}}, "lobby", ""},
        WelcomeCase{"login_to_room",
                    "login",
                    {{"activeRoom", room(5, "waiting", "room5")}},
                    "room",
                    "room5"},
        WelcomeCase{"login_to_running_race",
                    "login",
                    {{"activeRoom", room(9, "racing", "active")},
                     {"activeRaceLoad", race_load(room(9, "racing", "load"))}},
                    "racing",
                    "load",
                    true},
        WelcomeCase{"race_loading_not_yet_running",
                    "login",
                    {{"activeRoom", room(9, "loading", "active")},
                     {"activeRaceLoad", race_load(room(9, "loading", "load"))}},
                    "racing",
                    "load",
                    false},
        WelcomeCase{"resume_in_the_same_race_keeps_it",
                    "racing_room_7",
                    {{"activeRoom", room(7, "racing", "fresh")},
                     {"activeRaceLoad", race_load(room(7, "racing", "load"))}},
                    "racing",
                    "fresh",
                    true},
        WelcomeCase{"resume_into_another_race_rebuilds",
                    "racing_room_7",
                    {{"activeRoom", room(8, "racing", "fresh")},
                     {"activeRaceLoad", race_load(room(8, "racing", "load"))}},
                    "racing",
                    "load",
                    true},
        WelcomeCase{"resume_after_the_podium_rebuilds",
                    "podium_room_7",
                    {{"activeRoom", room(7, "racing", "fresh")},
                     {"activeRaceLoad", race_load(room(7, "racing", "load"))}},
                    "racing",
                    "load",
                    true},
        WelcomeCase{"empty_race_load_is_no_race",
                    "login",
                    {{"activeRoom", room(3, "waiting", "r3")}, {"activeRaceLoad", Json::object()}},
                    "room",
                    "r3"},
        WelcomeCase{"race_without_a_room_record_is_no_race",
                    "lobby",
                    {{"activeRoom", nullptr}, {"activeRaceLoad", race_load(room(3, "racing"))}},
                    "lobby",
                    ""},
        WelcomeCase{"welcome_in_the_lobby_stays", "lobby", Json::object(), "lobby", ""},
        WelcomeCase{"welcome_in_a_room_without_room_stays", "room", Json::object(), "room", ""}),
    [](const ::testing::TestParamInfo<WelcomeCase>& i) { return std::string(i.param.name); });

TEST(Welcome, RoomsAndChannel) {
  DispatchRig rig;
  rig.open_session();
  Main& m = rig.m();
  // Fills both the cache and the channel first, so that the next welcome has something to keep and
  // something to clear.
  rig.feed("S2C_HANDSHAKE_OK", {{"rooms", {{{"id", 1}}, {{"id", 2}}}}, {"channelId", "ch_pro"}});
  EXPECT_EQ(m.rooms.rooms_cache().size(), 2u);
  EXPECT_EQ(m.bars.current_channel(), "ch_pro");
  // No channel keeps it; an unknown one changes nothing; no rooms empties the cache.
  rig.feed("S2C_RESUME_OK", {{"channelId", "ch_nowhere"}});
  EXPECT_EQ(m.bars.current_channel(), "ch_pro");
  // Checked apart from empty(), which is also true for a JSON null. The cache must remain an
  // array.
  EXPECT_TRUE(m.rooms.rooms_cache().is_array());
  EXPECT_TRUE(m.rooms.rooms_cache().empty());
}

// One combination of platform, profile and stored flag. The offer is expected if the tutorial is
// not done, or on the web if the flag is anything but "1".
struct GuideCase {
  const char* name;
  bool web;
  bool tutorial_done;
  const char* stored_flag;  // the page's zv_guide_v13_ack, nullptr for none
  bool asks_tutorial;
  bool key_missing = false;  // the profile carries no tutorialDone at all
};
void PrintTo(const GuideCase& c, std::ostream* os) { *os << c.name; }

class TutorialOffer : public ::testing::TestWithParam<GuideCase> {};

TEST_P(TutorialOffer, AtTheFirstLobbyOfTheRun) {
  const GuideCase& c = GetParam();
  DispatchRig rig(c.web);
  // Stored before the session opens, so the flag is in place when the welcome is handled. A null
  // pointer leaves the key absent, which differs from an empty value.
  if (c.stored_flag) rig.page.storage["zv_guide_v13_ack"] = c.stored_flag;
  rig.open_session();
  Json profile = {{"nickname", "Kim"}, {"tutorialDone", c.tutorial_done}};
  // The key_missing rows set tutorial_done to true, but the key is erased here, so their offer
  // comes from its absence alone.
  if (c.key_missing) profile.erase("tutorialDone");
  rig.feed("S2C_HANDSHAKE_OK", {{"profile", profile}});
  EXPECT_EQ(rig.m().screens.ui_state, UiState::lobby);
  EXPECT_EQ(sent(rig, "C2S_TUTORIAL_START"), c.asks_tutorial);
  if (c.asks_tutorial && c.web) {
    // The offer itself writes the flag, and it also overwrites another value: the row that starts
    // with "yes" ends with "1".
    EXPECT_EQ(jstr(rig.page.storage, "zv_guide_v13_ack"), "1");
  }
  // Once per run: after an offer, the next welcome in "login" offers nothing.
  if (!c.asks_tutorial) return;
  // Forgets the first offer, which would otherwise satisfy the search below.
  rig.clear_records();
  // Back to login, so that the next welcome enters the lobby again, as the first one did.
  rig.m().screens._set_ui_state(UiState::login);
  // An unfinished tutorial would earn an offer by itself, even with the web flag at "1", so the
  // silence can only come from the once-per-run rule.
  rig.feed("S2C_RESUME_OK", {{"profile", {{"tutorialDone", false}}}});
  EXPECT_FALSE(sent(rig, "C2S_TUTORIAL_START"));
}

INSTANTIATE_TEST_SUITE_P(
    Guide, TutorialOffer,
    ::testing::Values(GuideCase{"native_new_player", false, false, nullptr, true},
                      // A profile without the key is a player who has not done it.
                      GuideCase{"native_key_missing", false, true, nullptr, true, true},
                      GuideCase{"web_key_missing", true, true, "1", true, true},
                      // Natively no flag is stored: a finished tutorial counts as the guide seen.
                      GuideCase{"native_tutorial_done", false, true, nullptr, false},
                      GuideCase{"web_new_player", true, false, nullptr, true},
                      GuideCase{"web_done_and_seen", true, true, "1", false},
                      GuideCase{"web_done_not_seen", true, true, nullptr, true},
                      GuideCase{"web_done_flag_not_1", true, true, "yes", true},
                      GuideCase{"web_seen_not_done", true, false, "1", true}),
    [](const ::testing::TestParamInfo<GuideCase>& i) { return std::string(i.param.name); });

TEST(AuthError, EndsTheSessionWithoutReconnecting) {
  DispatchRig rig;
  rig.open_session();
  Main& m = rig.m();
  // Starts from a room, so the checks below can see both the state and the room record being
  // reset.
  rig.feed("S2C_HANDSHAKE_OK", {{"activeRoom", room(4, "waiting", "r4")}});
  ASSERT_EQ(m.screens.ui_state, UiState::room);
  m.modal._clear_modal("Shop", SHOP_MODAL);
  // Taken after the session is open, so any later increase is a reconnect attempt.
  const int connects = rig.sockets_made();
  // The text carries a direction override and an emoji; both must be gone from the toast.
  rig.feed("S2C_AUTH_ERROR", {{"message", "Signed in \u202Eelsewhere.\U0001F6AB"}});
  EXPECT_EQ(m.screens.ui_state, UiState::login);
  EXPECT_EQ(rig.toast(), "Signed in elsewhere.");  // filtered as every outside text
  EXPECT_TRUE(m.net.auth_token.empty());
  EXPECT_TRUE(m.net.resume_token.empty());
  EXPECT_TRUE(m.net.profile.empty());
  EXPECT_FALSE(m.net._ws);
  EXPECT_FALSE(m.net._ws_active);
  EXPECT_TRUE(m.rooms.current_room.empty());
  EXPECT_FALSE(m.modal.is_open());
  // Ten simulated seconds, in steps of one, give a reconnect timer the chance to fire.
  for (int i = 0; i < 10; ++i) rig.step(1.0);
  EXPECT_EQ(rig.sockets_made(), connects);
  // An op sent now is dropped, not queued for a session that will not come back.
  m.net.send_op("C2S_CHAT_SEND", {{"text", "hi"}});
  EXPECT_TRUE(m.net._pending_ops.empty());
  EXPECT_EQ(rig.sockets_made(), connects);
}

// The error has no message, so the default text appears, in English even though this client runs
// in "vi". The welcome behind it in the same batch names room 2; had it been read, the state would
// be room and not login.
TEST(AuthError, DefaultMessageAndTheRestOfABatchUnread) {
  DispatchRig rig(false, "vi");
  rig.open_session();
  Json batch = {{"op", "S2C_BATCH"},
                {"frames",
                 {{{"op", "S2C_AUTH_ERROR"}, {"d", Json::object()}},
                  {{"op", "S2C_HANDSHAKE_OK"}, {"d", {{"activeRoom", room(2, "waiting")}}}}}}};
  // Sent raw because a batch has its frames at the top level, beside "op", and not under "d".
  rig.feed_raw(json_dump(batch));
  EXPECT_EQ(rig.toast(), "Session expired.");
  EXPECT_EQ(rig.m().screens.ui_state, UiState::login);
}

TEST(LangUpdated, AppliesTheServersLanguageUnlocked) {
  DispatchRig rig(false, "vi");
  rig.open_session();
  rig.feed("S2C_LANG_UPDATED", {{"lang", "en"}});
  EXPECT_EQ(rig.i18n->lang(), "en");
  // A language set by the server does not count as the user's own choice.
  EXPECT_FALSE(rig.i18n->user_locked_lang());
  EXPECT_EQ(rig.toast(), "Language: English");
  // Sent while English is active, so the change to "vi" shows that a missing language means the
  // default and not "keep the current one".
  rig.feed("S2C_LANG_UPDATED", Json::object());
  EXPECT_EQ(rig.i18n->lang(), "vi");
  EXPECT_EQ(rig.toast(), "Ngôn ngữ: Tiếng Việt");
  // An unsupported code also ends in "vi", and the toast names the language in use, not the one
  // requested.
  rig.feed("S2C_LANG_UPDATED", {{"lang", "fr"}});
  EXPECT_EQ(rig.i18n->lang(), "vi");
  EXPECT_EQ(rig.toast(), "Ngôn ngữ: Tiếng Việt");
}

}  // namespace
}  // namespace zv::dispatchtest
