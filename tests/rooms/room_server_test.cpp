// The test server's rooms, driven by raw WebSocket clients: channels, quick join, create, join,
// leave, the host's powers, ready, the race start and its hook, and the welcome's rooms.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "platform/test_server_util.h"
#include "tools/test_server/lib/rooms.h"

namespace zv {
namespace {

using testing::WsProbe;
using testsrv::TestServer;

// One signed-in session.
struct Player {
  WsProbe ws;
  testsrv::Account acct;
  Json welcome;

  // The next frame with this op's payload; discarded on time-out.
  Json next(const std::string& op) { return jobj(ws.wait_op(op), "d"); }
  // Takes room states in the order they came, so an older one still queued is returned before the
  // newest. Tests drain first, or take one state for each change.
  Json room() { return jobj(next("S2C_ROOM_STATE"), "room"); }
  // The ops that arrive before the answer to a ping, room-list broadcasts aside: what an op just
  // sent brought back.
  std::vector<std::string> ops_before_pong() {
    // The ping is a fence. The server answers one client's ops in order, so whatever the op before
    // it brought back lies ahead of the pong. An empty result then means that the op was refused,
    // without waiting out a fixed time.
    ws.send_op("C2S_PING", {{"clientTs", 1}});
    std::vector<std::string> out;
    testing::pump_until(
        [&] {
          // Each pump may bring several frames or none, so the inbox is emptied on each call and
          // the ops gather in out. Frames behind the pong stay queued for the next reader.
          while (!ws.inbox.empty()) {
            std::string op = jstr(ws.inbox.front(), "op");
            ws.inbox.pop_front();
            if (op == "S2C_PONG") return true;
            // Room lists also go out when other players change a room, so counting them would make
            // the checks for an empty answer depend on timing.
            if (op != "S2C_ROOM_LIST") out.push_back(op);
          }
          return false;
        },
        3000, ws.pumper());
    return out;
  }
  void drain() { ops_before_pong(); }
};

// Gives each test its own server and three players signed in over real sockets, A, B and C, who
// start in the same channel. A test sends an op as one player, then looks at that player's answer,
// at the others' inboxes or at the server's own room records.
class RoomServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion in here keeps the test body from running, so a(), b() and c() may index
    // the players without a check.
    ASSERT_TRUE(server.ok());
    for (const char* name : {"anna", "bao", "chi"}) {
      auto p = std::make_unique<Player>();
      // The nickname differs from the login name, so a check for "anna_nick" shows which of the
      // two a record carries.
      p->acct = server.add_account(name, "secret1", std::string(name) + "_nick");
      ASSERT_TRUE(p->ws.open(server.ws_url()));
      p->ws.send_op("C2S_HANDSHAKE", {{"token", p->acct.token}});
      p->welcome = p->next("S2C_HANDSHAKE_OK");
      ASSERT_FALSE(p->welcome.empty());
      players.push_back(std::move(p));
    }
  }
  Player& a() { return *players[0]; }
  Player& b() { return *players[1]; }
  Player& c() { return *players[2]; }
  // A in a fresh room of this mode as host, B seated as a guest; both inboxes drained.
  int64_t room_of_two(const std::string& mode = "speed") {
    a().ws.send_op("C2S_ROOM_CREATE", {{"mode", mode}, {"trackId", "MAP12"}});
    const int64_t id = jint(a().room(), "id");
    b().ws.send_op("C2S_ROOM_JOIN", {{"roomId", id}});
    // B's state is awaited before the drains, so the join has been handled by the time A pings.
    // Draining A sooner could leave news of the join in its inbox.
    b().room();
    a().drain();
    b().drain();
    return id;
  }

  // Declared before the players and so destroyed after them: their sockets close while the server
  // still exists.
  TestServer server;
  std::vector<std::unique_ptr<Player>> players;
};

// The pointer reaches into the room passed in, so it holds only while that record lives unchanged.
// A temporary such as b().room() lasts to the end of the expression that uses it. A uid without a
// seat gives nullptr.
const Json* seat_of(const Json& room, int64_t uid) {
  for (const Json& s : jarr(room, "seats"))
    if (jint(s, "uid") == uid) return &s;
  return nullptr;
}

TEST_F(RoomServerTest, QuickJoinFillsAnOpenRoomOfTheModeElseCreatesOne) {
  EXPECT_EQ(jstr(a().welcome, "channelId"), "ch_rookie");
  EXPECT_TRUE(jarr(a().welcome, "rooms").empty());

  a().ws.send_op("C2S_ROOM_QUICK_JOIN", {{"mode", "cooper"}});
  Json room = a().room();
  const int64_t id = jint(room, "id");
  EXPECT_GT(id, 0);
  EXPECT_EQ(jstr(room, "mode"), "cooper");
  EXPECT_EQ(jint(room, "hostUid"), a().acct.uid);
  EXPECT_EQ(jstr(room, "status"), "waiting");
  EXPECT_FALSE(jstr(room, "trackNameEn").empty());
  ASSERT_EQ(jarr(room, "seats").size(), 1u);
  EXPECT_EQ(jstr(jarr(room, "seats")[0], "team"), "blue");
  EXPECT_EQ(jstr(jarr(room, "seats")[0], "nickname"), "anna_nick");

  // Another player's quick join of the mode fills the room, and both see it.
  b().ws.send_op("C2S_ROOM_QUICK_JOIN", {{"mode", "cooper"}});
  room = b().room();
  EXPECT_EQ(jint(room, "id"), id);
  const Json* bs = seat_of(room, b().acct.uid);
  ASSERT_TRUE(bs);
  EXPECT_EQ(jint(*bs, "seat"), 1);
  EXPECT_EQ(jstr(*bs, "team"), "red");
  // The default of true makes a missing field fail here instead of passing as not ready.
  EXPECT_FALSE(jbool(*bs, "ready", true));
  EXPECT_EQ(jarr(a().room(), "seats").size(), 2u);
  // The channel's list follows: the third player, in the lobby, sees the room with 2 players.
  Json list;
  // Older lists may still be queued, such as the one from A's creation with a playerCount of 1.
  // They are taken in turn until the count is 2; an empty payload also ends the loop, and the size
  // check below then fails.
  do {
    list = c().next("S2C_ROOM_LIST");
  } while (!list.empty() && jint(jarr(list, "rooms")[0], "playerCount") != 2);
  ASSERT_EQ(jarr(list, "rooms").size(), 1u);
  EXPECT_EQ(jint(jarr(list, "rooms")[0], "id"), id);
  EXPECT_EQ(jstr(jarr(list, "rooms")[0], "mode"), "cooper");

  // Another mode gets its own room; a new session's welcome lists both.
  c().ws.send_op("C2S_ROOM_QUICK_JOIN", {{"mode", "speed"}});
  EXPECT_NE(jint(c().room(), "id"), id);
  WsProbe late;
  ASSERT_TRUE(late.open(server.ws_url()));
  late.send_op("C2S_HANDSHAKE", {{"token", server.add_account("dung", "secret1").token}});
  // Two rooms: the cooper one with A and B, and the speed one with C. The new account starts in
  // the channel that holds them both.
  EXPECT_EQ(jarr(jobj(late.wait_op("S2C_HANDSHAKE_OK"), "d"), "rooms").size(), 2u);
}

TEST_F(RoomServerTest, ChannelsKeepTheirOwnRooms) {
  a().ws.send_op("C2S_SELECT_CHANNEL", {{"channelId", "ch_pro"}});
  Json sel = a().next("S2C_CHANNEL_SELECTED");
  EXPECT_EQ(jstr(sel, "channelId"), "ch_pro");
  // The room belongs to the channel its creator holds at this moment, so the channel has to be
  // selected first.
  a().ws.send_op("C2S_ROOM_CREATE", {{"mode", "item"}, {"trackId", "MAP14"}});
  Json room = a().room();
  EXPECT_EQ(jstr(room, "channelId"), "ch_pro");
  EXPECT_EQ(jstr(room, "trackId"), "MAP14");
  // An unknown channel keeps the one held; the rookie channel has no room.
  b().ws.send_op("C2S_SELECT_CHANNEL", {{"channelId", "ch_nowhere"}});
  sel = b().next("S2C_CHANNEL_SELECTED");
  EXPECT_EQ(jstr(sel, "channelId"), "ch_rookie");
  EXPECT_TRUE(jarr(sel, "rooms").empty());
  b().ws.send_op("C2S_SELECT_CHANNEL", {{"channelId", "ch_pro"}});
  EXPECT_EQ(jarr(b().next("S2C_CHANNEL_SELECTED"), "rooms").size(), 1u);
  // The request names no channel; the server answers for the one B selected last.
  b().ws.send_op("C2S_ROOM_LIST");
  Json list = b().next("S2C_ROOM_LIST");
  EXPECT_EQ(jstr(list, "channelId"), "ch_pro");
  ASSERT_EQ(jarr(list, "rooms").size(), 1u);
  EXPECT_EQ(jint(jarr(list, "rooms")[0], "playerCount"), 1);
  EXPECT_EQ(server.rooms().channel_of(b().acct.uid), "ch_pro");
}

bool has(const std::vector<std::string>& ops, const std::string& op) {
  return std::find(ops.begin(), ops.end(), op) != ops.end();
}

TEST_F(RoomServerTest, AWorldInviteIsARecruitLineOnTheChannelForTheOthers) {
  // C moves away and A sends, which leaves B as the one player who should get the line.
  c().ws.send_op("C2S_SELECT_CHANNEL", {{"channelId", "ch_pro"}});
  c().next("S2C_CHANNEL_SELECTED");
  a().ws.send_op("C2S_ROOM_CREATE", {{"mode", "item"}, {"trackId", "MAP14"}});
  const int64_t id = jint(a().room(), "id");
  a().drain();
  b().drain();
  c().drain();
  a().ws.send_op("C2S_ROOM_INVITE_WORLD");
  // Waiting for B's line first proves that the invite has been handled. C pings over another
  // socket, and its pong could otherwise come back before the invite was even read.
  const Json line = b().next("S2C_CHAT_MSG");
  EXPECT_EQ(jstr(line, "scope"), "recruit");
  EXPECT_EQ(jint(line, "roomId"), id);
  EXPECT_EQ(jint(line, "uid"), a().acct.uid);
  EXPECT_EQ(jstr(line, "sender"), "anna_nick");
  EXPECT_NE(jstr(line, "text").find("#" + std::to_string(id)), std::string::npos);
  EXPECT_FALSE(has(a().ops_before_pong(), "S2C_CHAT_MSG"));  // none to the sender
  EXPECT_FALSE(has(c().ops_before_pong(), "S2C_CHAT_MSG"));  // another channel
  // From outside a room there is nothing to invite to.
  b().ws.send_op("C2S_ROOM_INVITE_WORLD");
  EXPECT_FALSE(has(b().ops_before_pong(), "S2C_CHAT_MSG"));
  EXPECT_FALSE(has(a().ops_before_pong(), "S2C_CHAT_MSG"));
}

TEST_F(RoomServerTest, GuestsCannotUseTheHostsPowers) {
  const int64_t id = room_of_two();
  const struct {
    const char* op;
    Json d;
  } cases[] = {
      {"C2S_ROOM_ADD_BOT", Json::object()},
      {"C2S_ROOM_KICK", {{"targetUid", a().acct.uid}}},
      {"C2S_ROOM_TRANSFER_HOST", {{"targetUid", b().acct.uid}}},
      {"C2S_ROOM_TOGGLE_LOCK", {{"seat", 4}}},
      {"C2S_ROOM_SET_MAP", {{"trackId", "MAP14"}}},
      {"C2S_RACE_START", Json::object()},
  };
  // Each request would show if it were granted: seat 4 is empty, MAP14 is not the room's track,
  // and B is not yet the host.
  for (const auto& k : cases) {
    b().ws.send_op(k.op, k.d);
    EXPECT_TRUE(b().ops_before_pong().empty()) << k.op;
  }
  // The empty answers show only that B heard nothing, so the server's own record is checked for
  // changes too.
  auto room = server.rooms().room(id);
  ASSERT_TRUE(room);
  EXPECT_EQ(room->host_uid, a().acct.uid);
  EXPECT_EQ(room->members.size(), 2u);
  EXPECT_EQ(room->track_id, "MAP12");
  EXPECT_EQ(jarr(room->state, "lockedSeats").size(), 0u);
}

TEST_F(RoomServerTest, HostRunsTheRoomAndStartsOnceEveryGuestIsReady) {
  const int64_t id = room_of_two();
  a().ws.send_op("C2S_ROOM_ADD_BOT");
  Json room = a().room();
  ASSERT_EQ(jarr(room, "seats").size(), 3u);
  const Json& bot = jarr(room, "seats")[2];
  EXPECT_TRUE(jbool(bot, "isBot"));
  EXPECT_TRUE(jbool(bot, "ready"));
  // Copied out because bot refers into room, which is assigned again below.
  const int64_t bot_uid = jint(bot, "uid");

  a().ws.send_op("C2S_ROOM_TOGGLE_LOCK", {{"seat", 4}});
  EXPECT_EQ(jarr(a().room(), "lockedSeats"), Json::array({4}));
  a().ws.send_op("C2S_ROOM_TOGGLE_LOCK", {{"seat", 1}});  // taken by B: refused
  EXPECT_TRUE(a().ops_before_pong().empty());
  a().ws.send_op("C2S_ROOM_SET_MAP", {{"trackId", "MAP47_STORM"}, {"mode", "item"}});
  room = a().room();
  EXPECT_EQ(jstr(room, "trackId"), "MAP47_STORM");
  EXPECT_EQ(jstr(room, "mode"), "item");
  // The request carried only the track and the mode; the server fills in the stars and laps
  // itself.
  EXPECT_EQ(jint(room, "stars"), 4);
  EXPECT_EQ(jint(room, "laps"), 3);
  a().drain();
  // An unknown track, then a known track with an unknown mode. One bad value refuses the whole
  // change: the race load below still names MAP47_STORM, not MAP12.
  for (const Json& d : {Json{{"trackId", "NOPE"}}, Json{{"trackId", "MAP12"}, {"mode", "golf"}}}) {
    a().ws.send_op("C2S_ROOM_SET_MAP", d);
    EXPECT_TRUE(a().ops_before_pong().empty()) << json_dump(d);
  }

  // B is not ready yet: the start is refused.
  a().ws.send_op("C2S_RACE_START");
  EXPECT_TRUE(a().ops_before_pong().empty());
  // B still has the states from the bot, the lock and the track queued. Without the drain, the
  // next room() would return one of those, with B not ready.
  b().drain();
  b().ws.send_op("C2S_ROOM_READY");
  EXPECT_TRUE(jbool(*seat_of(b().room(), b().acct.uid), "ready"));
  a().drain();
  // B has already seen its own ready state, so the server knows of it before this start arrives
  // over A's socket.
  a().ws.send_op("C2S_RACE_START");
  for (Player* p : {&a(), &b()}) {
    Json load = p->next("S2C_RACE_LOAD");
    EXPECT_EQ(jint(jobj(load, "room"), "id"), id);
    EXPECT_EQ(jstr(jobj(load, "room"), "status"), "racing");
    EXPECT_EQ(jstr(jobj(load, "room"), "trackId"), "MAP47_STORM");
    // The racers come in seat order, A, B and the bot, which puts the bot at index 2.
    ASSERT_EQ(jarr(load, "racers").size(), 3u);
    EXPECT_EQ(jint(jarr(load, "racers")[2], "uid"), bot_uid);
    EXPECT_TRUE(jbool(jarr(load, "racers")[2], "isBot"));
    EXPECT_FALSE(jarr(load, "checkpoints").empty());
  }
  // No joining a racing room; after the race the room waits again with its guests not ready.
  c().ws.send_op("C2S_ROOM_JOIN", {{"roomId", id}});
  EXPECT_EQ(c().ops_before_pong(), std::vector<std::string>{});
  ASSERT_TRUE(server.rooms().room(id)->racing);
  // The race is ended directly on the server, since no client here drives one to the finish.
  EXPECT_TRUE(server.rooms().end_race(id));
  room = b().room();
  EXPECT_EQ(jstr(room, "status"), "waiting");
  EXPECT_FALSE(jbool(*seat_of(room, b().acct.uid), "ready", true));
  // The bot stays ready, so before the next start only the guest has to ready up again.
  EXPECT_TRUE(jbool(*seat_of(room, bot_uid), "ready"));
  EXPECT_FALSE(server.rooms().end_race(9999));
}

TEST_F(RoomServerTest, TheRaceStartHookReplacesTheDefaultLoad) {
  const int64_t id = room_of_two("cooper");
  std::atomic<int> calls{0};
  testsrv::RoomSnapshot seen;
  // The hook holds references to locals of this test, so it must not run once the body has ended.
  // It fills seen before raising calls, and the test loads calls before reading seen, which orders
  // the two even across threads.
  server.rooms().set_race_start_hook([&](const testsrv::RoomSnapshot& r) {
    seen = r;
    ++calls;
    for (testsrv::ClientId cl : r.clients()) server.send_op(cl, "S2C_RACE_LOAD", {{"hook", 1}});
  });
  a().ws.send_op("C2S_ROOM_ADD_BOT");
  a().room();
  b().ws.send_op("C2S_ROOM_READY");
  // Holds the start back until B's ready has been handled. The two ops travel over separate
  // sockets and could otherwise arrive the other way round, and the start would be refused.
  a().room();
  a().ws.send_op("C2S_RACE_START");
  EXPECT_EQ(jint(b().next("S2C_RACE_LOAD"), "hook"), 1);
  ASSERT_EQ(calls.load(), 1);
  EXPECT_EQ(seen.id, id);
  EXPECT_EQ(seen.mode, "cooper");
  EXPECT_TRUE(seen.racing);
  ASSERT_EQ(seen.members.size(), 3u);
  // Three members but two clients: the bot has no connection, so its client is 0 and clients()
  // leaves it out.
  EXPECT_EQ(seen.clients().size(), 2u);
  EXPECT_EQ(seen.members[1].uid, b().acct.uid);
  EXPECT_EQ(seen.members[1].team, "red");
  EXPECT_TRUE(seen.members[2].bot);
  EXPECT_EQ(seen.members[2].client, 0u);
}

TEST_F(RoomServerTest, KickTransferAndLeave) {
  const int64_t id = room_of_two();
  c().ws.send_op("C2S_ROOM_JOIN", {{"roomId", id}});
  c().room();
  a().drain();
  a().ws.send_op("C2S_ROOM_ADD_BOT");
  // A, B and C hold the first three entries, so the bot is the fourth, at index 3.
  const int64_t bot_uid = jint(jarr(a().room(), "seats")[3], "uid");
  a().drain();

  // A bot goes quietly; a kicked player is told and sees the list.
  a().ws.send_op("C2S_ROOM_KICK", {{"targetUid", bot_uid}});
  EXPECT_EQ(jarr(a().room(), "seats").size(), 3u);
  a().ws.send_op("C2S_ROOM_KICK", {{"targetUid", c().acct.uid}});
  Json left = c().next("S2C_ROOM_LEFT");
  EXPECT_EQ(jstr(left, "channelId"), "ch_rookie");
  // C is back among the channel's players, and the list it gets has the room it was just put out
  // of.
  EXPECT_EQ(jarr(left, "rooms").size(), 1u);
  EXPECT_FALSE(server.rooms().room_of(c().acct.uid));

  // Making B host; A is a guest again, not ready.
  a().drain();
  // The drain before this removes the state sent for C's kick, which still names A as host.
  a().ws.send_op("C2S_ROOM_TRANSFER_HOST", {{"targetUid", b().acct.uid}});
  Json room = a().room();
  EXPECT_EQ(jint(room, "hostUid"), b().acct.uid);
  EXPECT_FALSE(jbool(*seat_of(room, a().acct.uid), "ready", true));

  // The host leaves: A takes over. The last player leaves: the room goes.
  b().ws.send_op("C2S_ROOM_LEAVE");
  EXPECT_TRUE(jarr(b().next("S2C_ROOM_LEFT"), "rooms").size() == 1u);
  // A state from before B left may come first, so states are taken until one shows a single seat;
  // an empty one ends the loop as well.
  room = a().room();
  while (jarr(room, "seats").size() != 1u && !room.empty()) room = a().room();
  EXPECT_EQ(jint(room, "hostUid"), a().acct.uid);
  a().ws.send_op("C2S_ROOM_LEAVE");
  EXPECT_TRUE(jarr(a().next("S2C_ROOM_LEFT"), "rooms").empty());
  EXPECT_FALSE(server.rooms().room(id));
  // With its last player gone the room is removed from the server, not kept empty: neither the
  // lookup by id nor the full list has it.
  EXPECT_TRUE(server.rooms().rooms().empty());
}

TEST_F(RoomServerTest, JoiningAnotherRoomLeavesTheFirstAndAWelcomeCarriesTheRoom) {
  const int64_t first = room_of_two();
  c().ws.send_op("C2S_ROOM_CREATE", {{"mode", "speed"}, {"trackId", "RANDOM"}});
  const int64_t second = jint(c().room(), "id");
  b().ws.send_op("C2S_ROOM_JOIN", {{"roomId", second}});
  EXPECT_EQ(jint(b().room(), "id"), second);
  // A is left alone in the first room, while the second has C and B. B sent no leave op; the join
  // itself moved it.
  EXPECT_EQ(server.rooms().room(first)->members.size(), 1u);
  EXPECT_EQ(server.rooms().room(second)->members.size(), 2u);

  // A resumed session finds its room in the welcome, and gets the room's news from then on.
  WsProbe again;
  ASSERT_TRUE(again.open(server.ws_url()));
  again.send_op("C2S_RESUME_SESSION", {{"resumeToken", b().acct.resume_token}});
  Json welcome = jobj(again.wait_op("S2C_RESUME_OK"), "d");
  EXPECT_EQ(jint(jobj(welcome, "activeRoom"), "id"), second);
  // C makes a change after the resume, so the state that reaches the new socket is fresh news. Its
  // three seats are C, B and the bot.
  c().ws.send_op("C2S_ROOM_ADD_BOT");
  EXPECT_EQ(jarr(jobj(jobj(again.wait_op("S2C_ROOM_STATE"), "d"), "room"), "seats").size(), 3u);
}

TEST_F(RoomServerTest, FullRoomsAndDuelsTurnJoinsAway) {
  a().ws.send_op("C2S_ROOM_CREATE", {{"mode", "duel"}, {"trackId", "RANDOM"}, {"stakeGold", 500}});
  Json room = a().room();
  EXPECT_EQ(jint(room, "stakeGold"), 500);
  const int64_t id = jint(room, "id");
  a().ws.send_op("C2S_ROOM_ADD_BOT");  // no bots in a duel
  EXPECT_TRUE(a().ops_before_pong().empty());
  b().ws.send_op("C2S_ROOM_JOIN", {{"roomId", id}});
  // B must be seated before C tries. Otherwise C's join could arrive first and take the duel's
  // second place.
  b().room();
  c().drain();
  c().ws.send_op("C2S_ROOM_JOIN", {{"roomId", id}});  // a duel seats two
  EXPECT_TRUE(c().ops_before_pong().empty());
  c().ws.send_op("C2S_ROOM_JOIN", {{"roomId", 424242}});
  EXPECT_TRUE(c().ops_before_pong().empty());
  // None of the refused joins left C recorded in a room, neither the full duel nor the id that no
  // room has.
  EXPECT_FALSE(server.rooms().room_of(c().acct.uid));
}

}  // namespace
}  // namespace zv
