// The local test server across restarts and dropped connections: accounts and guests kept in its
// data folder (salted hashes, an unreadable file moved aside), seats kept for the resume window
// and then freed with the host passed on, a race that goes on on the resumed session, and the
// frames it keeps of each session.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "platform/test_server_util.h"
#include "support/log_capture.h"
#include "tools/test_server/lib/race_server.h"
#include "tools/test_server/lib/rooms.h"

namespace zv::testing {
namespace {

namespace fs = std::filesystem;
using testsrv::TestServer;

// Drives a TestServer in the test's own process from two sides: HTTP auth calls and WebSocket
// sessions from outside, the server's C++ accessors from inside. The data tests build a server in
// an inner block so that it is destroyed before accounts.json is read and a second server opens
// the same folder. The seat and race tests cut a connection with drop_client, then either let the
// resume window run out or return with the account's resume token. Room states arrive as a stream
// of frames, so sends and reads are paired in order to tie each state to the request that caused
// it.
struct TempDir {
  fs::path path;
  TempDir() {
    // The process id separates test processes that run side by side, the counter separates folders
    // within one: process 812 gets zv_srv_812_1, then zv_srv_812_2.
    static std::atomic<int> n{0};
    path = fs::temp_directory_path() /
           ("zv_srv_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
    // Process ids are reused, so a run that was killed may have left a folder of this name. Its
    // old accounts must not leak into the test.
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() {
    // The error_code overload reports a failed removal in ec. The throwing overload would end the
    // process here, since destructors are noexcept by default.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  // A file that cannot be opened gives an empty string, so a check that some text is absent needs
  // a second check that there is content, such as the account count in the restart test.
  std::string file_text(const std::string& name) const {
    std::ifstream in(path / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

net::HttpResponse auth(TestServer& s, net::HttpClient& http, const std::string& route,
                       const Json& body) {
  return post_json(http, s.http_origin() + "/api/v1/auth/" + route, body);
}

TEST(ServerData, AccountsAndAGuestSurviveARestartButSessionsDoNot) {
  TempDir dir;
  auto http = net::make_http_client();
  std::string guest, guest_pw, old_token;
  int64_t kim_uid = 0;
  {
    TestServer s({.data_dir = dir.path.string()});
    ASSERT_EQ(auth(s, *http, "register",
                   {{"username", "kim_racer"}, {"password", "hunter22"}, {"nickname", "Kim"}})
                  .status,
              200);
    // The same password as Kim's on purpose: hashed without a salt per account, the two would be
    // stored alike and the set of hashes below would hold two entries, not three.
    auth(s, *http, "register", {{"username", "lan_racer"}, {"password", "hunter22"}});
    const Json g = json_parse(auth(s, *http, "guest", Json::object()).body);
    guest = jstr(g, "username");
    guest_pw = jstr(g, "guestPassword");
    ASSERT_FALSE(guest.empty());
    // Changed after registration, so reading 4321 after the restart shows that later profile
    // changes are stored too, not just the state at sign-up.
    s.patch_profile("kim_racer", {{"gold", 4321}});
    kim_uid = s.find_account("kim_racer")->uid;
    // Copied out while the server is alive. The token is needed twice later: it must not be found
    // on disk, and the next server must refuse it.
    old_token = s.find_account("kim_racer")->token;
  }
  // What is on disk: no password in the clear, a salt of each account's own.
  const std::string text = dir.file_text("accounts.json");
  EXPECT_EQ(text.find("hunter22"), std::string::npos);
  EXPECT_EQ(text.find(guest_pw), std::string::npos);
  EXPECT_EQ(text.find(old_token), std::string::npos);
  const Json doc = json_parse(text);
  ASSERT_EQ(jarr(doc, "accounts").size(), 3u);
  std::set<std::string> salts, hashes;
  // Sets drop duplicates, so three entries from three accounts means that no two are alike.
  for (const Json& a : jarr(doc, "accounts")) {
    salts.insert(jstr(a, "salt"));
    hashes.insert(jstr(a, "hash"));
  }
  EXPECT_EQ(salts.size(), 3u);
  EXPECT_EQ(hashes.size(), 3u);  // the same password, two different hashes
  EXPECT_FALSE(fs::exists(dir.path / "accounts.json.tmp"));

  TestServer s({.data_dir = dir.path.string()});
  const auto login = auth(s, *http, "login", {{"username", "kim_racer"}, {"password", "hunter22"}});
  ASSERT_EQ(login.status, 200);
  const Json l = json_parse(login.body);
  EXPECT_EQ(jint(jobj(l, "profile"), "id"), kim_uid);
  EXPECT_EQ(jint(jobj(l, "profile"), "gold"), 4321);
  EXPECT_EQ(jstr(jobj(l, "profile"), "nickname"), "Kim");
  // One character off the right password, to show that the reloaded hash is really compared and a
  // known name alone is not enough.
  EXPECT_EQ(auth(s, *http, "login", {{"username", "kim_racer"}, {"password", "hunter23"}}).status,
            401);
  const auto g = auth(s, *http, "login", {{"username", guest}, {"password", guest_pw}});
  ASSERT_EQ(g.status, 200);
  EXPECT_TRUE(jbool(jobj(json_parse(g.body), "profile"), "isGuest"));
  // A new account never takes an old uid.
  auth(s, *http, "register", {{"username", "new_racer"}, {"password", "hunter22"}});
  // The guest was the last of the three accounts made before the restart, so with rising uids it
  // holds the highest, and one comparison covers all three.
  EXPECT_GT(s.find_account("new_racer")->uid, s.find_account(guest)->uid);
  // The old session token is gone with the old server: its handshake is refused.
  WsProbe ws;
  ASSERT_TRUE(ws.open(s.ws_url()));
  ws.send_op("C2S_HANDSHAKE", {{"token", old_token}});
  // wait_op gives a discarded value when the frame does not come in time, so this asserts that the
  // refusal arrived.
  EXPECT_FALSE(ws.wait_op("S2C_AUTH_ERROR").is_discarded());
}

TEST(ServerData, ADeletedOrLinkedAccountStaysSoAfterARestart) {
  TempDir dir;
  auto http = net::make_http_client();
  std::string guest;
  {
    TestServer s({.data_dir = dir.path.string()});
    const Json g = json_parse(auth(s, *http, "guest", Json::object()).body);
    guest = jstr(g, "username");
    // Linking replaces the guest's generated name, so after the restart the old name must find
    // nothing, while linked_1 logs in and no longer counts as a guest.
    ASSERT_EQ(auth(s, *http, "link-account",
                   {{"token", jstr(g, "token")}, {"username", "linked_1"}, {"password", "linkpw1"}})
                  .status,
              200);
    // add_account saves to disk as well, so gone_1 missing after the restart is the work of the
    // delete and not of an account that was never stored.
    const testsrv::Account gone = s.add_account("gone_1", "secret1");
    EXPECT_EQ(
        auth(s, *http, "delete-account", {{"token", gone.token}, {"confirm", "DELETE"}}).status,
        200);
  }
  TestServer s({.data_dir = dir.path.string()});
  EXPECT_FALSE(s.find_account(guest).has_value());
  EXPECT_FALSE(s.find_account("gone_1").has_value());
  EXPECT_EQ(auth(s, *http, "login", {{"username", "linked_1"}, {"password", "linkpw1"}}).status,
            200);
  EXPECT_FALSE(s.find_account("linked_1")->guest);
}

TEST(ServerData, AnUnreadableFileIsMovedAsideWithOneLineAndTheServerStartsEmpty) {
  // The three texts fail at different depths: broken syntax, valid JSON whose top level is an
  // array, and the right outer shape with a uid that is a string.
  for (const char* bad : {"{not json", "[]", R"({"version":1,"accounts":[{"uid":"x"}]})"}) {
    TempDir dir;
    { std::ofstream(dir.path / "accounts.json") << bad; }
    // Must exist before the server, which reads the file and logs the warning while it is being
    // constructed.
    testrig::LogCapture log;
    TestServer s({.data_dir = dir.path.string()});
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(log.count(LogLevel::warn, "accounts.json"), 1) << bad;
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir.path)) {
      const std::string name = e.path().filename().string();
      // rfind from position 0 can only match at the start, so this is a prefix test. The rest of
      // the name may vary.
      if (name.rfind("accounts.json.corrupt-", 0) == 0) {
        ++aside;
        std::ifstream in(e.path());
        std::stringstream ss;
        ss << in.rdbuf();
        EXPECT_EQ(ss.str(), bad);  // kept as it was, for a look
      }
    }
    EXPECT_EQ(aside, 1) << bad;
    EXPECT_FALSE(fs::exists(dir.path / "accounts.json"));
    // Empty, and writing again.
    s.add_account("fresh_1", "secret1");
    // Read while the server is still running, so the save has to be complete when add_account
    // returns.
    EXPECT_NE(dir.file_text("accounts.json").find("fresh_1"), std::string::npos);
  }
}

// One signed-in session of an account.
struct Session {
  WsProbe ws;
  Json welcome;
  // The op is a parameter so that a fresh handshake and a resume share one path. An empty welcome
  // counts as failure, so the expected reply must carry a non-empty d.
  bool sign_in(TestServer& s, const std::string& op, const Json& d, const std::string& ok_op) {
    if (!ws.open(s.ws_url())) return false;
    ws.send_op(op, d);
    welcome = jobj(ws.wait_op(ok_op), "d");
    return !welcome.empty();
  }
  // Takes the next room state from the stream, which may be older than the caller's last request
  // if earlier ones were left unread.
  Json room() { return jobj(jobj(ws.wait_op("S2C_ROOM_STATE"), "d"), "room"); }
};

bool seated(const Json& room, int64_t uid) {
  for (const Json& s : jarr(room, "seats"))
    if (jint(s, "uid") == uid) return true;
  return false;
}

class SeatKept : public ::testing::Test {
 protected:
  // A fatal failure here keeps GoogleTest from running the test body, so the tests can rely on
  // both sessions sitting in room_id.
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    host_acct = server.add_account("host_1", "secret1");
    guest_acct = server.add_account("guest_1", "secret1");
    ASSERT_TRUE(
        host.sign_in(server, "C2S_HANDSHAKE", {{"token", host_acct.token}}, "S2C_HANDSHAKE_OK"));
    ASSERT_TRUE(
        guest.sign_in(server, "C2S_HANDSHAKE", {{"token", guest_acct.token}}, "S2C_HANDSHAKE_OK"));
    host.ws.send_op("C2S_ROOM_QUICK_JOIN", {{"mode", "speed"}});
    // Waiting for this state before the guest joins fixes the order: host_1 is in the room first
    // and holds the host role.
    room_id = jint(host.room(), "id");
    guest.ws.send_op("C2S_ROOM_QUICK_JOIN", {{"mode", "speed"}});
    ASSERT_EQ(jint(guest.room(), "id"), room_id);
  }
  // Call only while host_1 is connected, as front() on an empty list is undefined.
  testsrv::ClientId host_client() { return server.clients_of("host_1").front(); }

  // Declared before the sessions, so it is destroyed after them. The waits in the tests are chosen
  // around these 400 ms: 200 falls inside the window, 700 beyond it.
  TestServer server{{.resume_window_ms = 400}};
  testsrv::Account host_acct, guest_acct;
  Session host, guest;
  int64_t room_id = 0;
};

TEST_F(SeatKept, ADroppedHostLosesTheRoomToTheNextPlayerAfterTheWindow) {
  ASSERT_TRUE(server.drop_client(host_client()));
  // Inside the window the seat and the host stay.
  std::this_thread::sleep_for(milliseconds(200));
  auto r = server.rooms().room(room_id);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->host_uid, host_acct.uid);
  // Polls with a generous limit instead of sleeping just past 400 ms, so a slow machine does not
  // fail the test.
  ASSERT_TRUE(server.wait_until(
      [&] {
        auto now = server.rooms().room(room_id);
        return now && now->host_uid == guest_acct.uid;
      },
      milliseconds(3000)));
  EXPECT_FALSE(seated(server.rooms().room(room_id)->state, host_acct.uid));
  // The one left is told: the room with itself as host.
  Json seen;
  // States from before the handover may still be queued, with the old host in them. They are
  // skipped until the guest is host, or until none comes and the empty value ends the loop.
  do {
    seen = guest.room();
  } while (!seen.empty() && jint(seen, "hostUid") != guest_acct.uid);
  EXPECT_EQ(jint(seen, "hostUid"), guest_acct.uid);
  EXPECT_FALSE(seated(seen, host_acct.uid));
  // And quick join seats a newcomer in a room whose host can start.
  Session late;
  ASSERT_TRUE(late.sign_in(server, "C2S_HANDSHAKE",
                           {{"token", server.add_account("late_1", "secret1").token}},
                           "S2C_HANDSHAKE_OK"));
  late.ws.send_op("C2S_ROOM_QUICK_JOIN", {{"mode", "speed"}});
  EXPECT_EQ(jint(late.room(), "hostUid"), guest_acct.uid);
}

TEST_F(SeatKept, AResumeInsideTheWindowKeepsTheSeat) {
  ASSERT_TRUE(server.drop_client(host_client()));
  // The server must have noticed the drop first, or the resume could meet the old connection still
  // in place.
  ASSERT_TRUE(
      server.wait_until([&] { return server.clients_of("host_1").empty(); }, milliseconds(2000)));
  Session back;
  ASSERT_TRUE(back.sign_in(server, "C2S_RESUME_SESSION",
                           {{"token", host_acct.token}, {"resumeToken", host_acct.resume_token}},
                           "S2C_RESUME_OK"));
  EXPECT_EQ(jint(jobj(back.welcome, "activeRoom"), "id"), room_id);
  // Longer than the 400 ms window: a release of the seat that the resume had failed to call off
  // would have happened by now.
  std::this_thread::sleep_for(milliseconds(700));
  auto r = server.rooms().room(room_id);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->host_uid, host_acct.uid);
  EXPECT_TRUE(seated(r->state, host_acct.uid));
}

TEST(RaceResume, APlayerWhoResumesKeepsRacingWhereTheKartWas) {
  TestServer server({.resume_window_ms = 5000});
  // With manual set, race time moves only through advance(). No countdown means all 3000 ms below
  // are racing, and filling to 3 adds two bots to the one player.
  testsrv::RaceServer race(server, {.countdown_ms = 0, .fill_bots_to = 3, .manual = true});
  race.attach_to_rooms();
  const testsrv::Account me = server.add_account("runner_1", "secret1");
  Session first;
  ASSERT_TRUE(first.sign_in(server, "C2S_HANDSHAKE", {{"token", me.token}}, "S2C_HANDSHAKE_OK"));
  first.ws.send_op("C2S_ROOM_QUICK_JOIN", {{"mode", "speed"}});
  const int64_t room_id = jint(first.room(), "id");
  first.ws.send_op("C2S_RACE_START");
  ASSERT_FALSE(first.ws.wait_op("S2C_RACE_LOAD").is_discarded());
  race.drive(me.uid, {.auto_drive = true});
  race.advance(3000);
  // A snapshot without the player gives 0,0, which the distance check on the first position
  // rejects.
  auto my_pos = [&](const Json& snap) {
    for (const Json& r : jarr(jobj(snap, "d"), "racers"))
      if (jint(r, "uid") == me.uid) return std::make_pair(jfloat(r, "x"), jfloat(r, "z"));
    return std::make_pair(0.0, 0.0);
  };
  Json last;
  // Reads until 300 ms pass without a snapshot, so last ends up as the newest one. It stays null
  // if none came.
  for (Json f; !(f = first.ws.wait_op("S2C_RACE_SNAPSHOT", 300)).is_discarded();) last = f;
  ASSERT_FALSE(last.is_null());
  const auto before = my_pos(last);
  ASSERT_GT(std::hypot(before.first, before.second), 5.0);  // well off the grid

  ASSERT_TRUE(server.drop_client(server.clients_of("runner_1").front()));
  ASSERT_TRUE(
      server.wait_until([&] { return server.clients_of("runner_1").empty(); }, milliseconds(2000)));
  Session back;
  // Race time has stood still since the last advance(), so the kart is still at the position in
  // before when the new session starts.
  ASSERT_TRUE(back.sign_in(server, "C2S_RESUME_SESSION",
                           {{"token", me.token}, {"resumeToken", me.resume_token}},
                           "S2C_RESUME_OK"));
  EXPECT_EQ(jstr(jobj(back.welcome, "activeRoom"), "status"), "racing");
  EXPECT_EQ(jint(jobj(jobj(back.welcome, "activeRaceLoad"), "room"), "id"), room_id);
  race.drive(me.uid, {});  // the kart waits where it is
  race.advance(500);
  const Json next = back.ws.wait_op("S2C_RACE_SNAPSHOT");
  ASSERT_FALSE(next.is_discarded());
  const auto after = my_pos(next);
  // The kart may roll on during the 500 ms after its input is cleared, hence a distance limit and
  // not an equal position.
  EXPECT_LT(std::hypot(after.first - before.first, after.second - before.second), 8.0);
  EXPECT_TRUE(race.running());
  // The room still holds the seat, racing.
  auto r = server.rooms().room(room_id);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->racing);
  EXPECT_TRUE(seated(r->state, me.uid));
}

TEST(RoomBots, NamesStayUniqueWithTheFillerBotsAndLooksVary) {
  TestServer server;
  testsrv::RaceServer race(server, {.seed = 3, .fill_bots_to = 6, .manual = true});
  race.attach_to_rooms();
  const testsrv::Account host = server.add_account("host_2", "secret1");
  Session s;
  ASSERT_TRUE(s.sign_in(server, "C2S_HANDSHAKE", {{"token", host.token}}, "S2C_HANDSHAKE_OK"));
  s.ws.send_op("C2S_ROOM_QUICK_JOIN", {{"mode", "speed"}});
  // Consumes the state sent for the join, so that each read in the loop belongs to its own added
  // bot.
  s.room();
  Json room;
  for (int i = 0; i < 3; ++i) {
    s.ws.send_op("C2S_ROOM_ADD_BOT");
    room = s.room();
  }
  // Kicking Bot 2 frees its name for the next one.
  int64_t second = 0;
  for (const Json& seat : jarr(room, "seats"))
    if (jstr(seat, "nickname") == "Bot 2") second = jint(seat, "uid");
  // Zero means no seat was called Bot 2, and the kick below would then have no target.
  ASSERT_NE(second, 0);
  s.ws.send_op("C2S_ROOM_KICK", {{"targetUid", second}});
  s.room();
  s.ws.send_op("C2S_ROOM_ADD_BOT");
  room = s.room();
  std::set<std::string> names;
  std::set<int64_t> karts;
  std::set<std::string> racers;
  for (const Json& seat : jarr(room, "seats")) {
    if (!jbool(seat, "isBot")) continue;
    names.insert(jstr(seat, "nickname"));
    karts.insert(jint(seat, "kartId"));
    racers.insert(jstr(seat, "variantKey"));
    EXPECT_FALSE(jstr(seat, "titleEn").empty());
  }
  // Bots 1 and 3 are left after the kick. A name taken from the bot count, 2 + 1, would give a
  // second Bot 3 and a set of only two names.
  EXPECT_EQ(names, (std::set<std::string>{"Bot 1", "Bot 2", "Bot 3"}));
  // Three identical bots would score 1 + 1 = 2 and three entirely different ones 3 + 3 = 6. Four
  // needs, for example, two karts and two figures.
  EXPECT_GE(karts.size() + racers.size(), 4u);  // not three of one figure
  // The race fills the grid to six: every name once.
  s.ws.send_op("C2S_RACE_START");
  const Json load = jobj(s.ws.wait_op("S2C_RACE_LOAD"), "d");
  std::vector<std::string> grid;
  for (const Json& r : jarr(load, "racers")) grid.push_back(jstr(r, "nickname"));
  // The host, the three bots added in the room and two fillers that the race adds. The fillers
  // must steer clear of the names already taken.
  ASSERT_EQ(grid.size(), 6u);
  EXPECT_EQ(std::set<std::string>(grid.begin(), grid.end()).size(), 6u);
  EXPECT_EQ(std::count(grid.begin(), grid.end(), "Bot 1"), 1);
}

TEST(ClientFrames, EachSessionKeepsItsLastTenThousand) {
  TestServer server;
  WsProbe flood, quiet;
  ASSERT_TRUE(flood.open(server.ws_url()));
  ASSERT_TRUE(quiet.open(server.ws_url()));
  // Sent before the flood, so under a limit shared by all sessions this frame would be among the
  // first to go.
  quiet.send_op("C2S_PING", {{"clientTs", 1}});
  const size_t total = testsrv::MAX_FRAMES_PER_SESSION + 250;
  for (size_t i = 0; i < total; ++i) flood.send_op("C2S_CHAT_NOISE", {{"n", i}});
  // Frames of one socket arrive in order, so once the last number is there, all earlier ones have
  // been handled.
  ASSERT_TRUE(server.wait_until(
      [&] {
        const auto f = server.frames_with_op("C2S_CHAT_NOISE");
        return !f.empty() && jint(f.back().d, "n") == static_cast<int64_t>(total - 1);
      },
      milliseconds(20000), flood.pumper()));
  const auto kept = server.frames_with_op("C2S_CHAT_NOISE");
  ASSERT_EQ(kept.size(), testsrv::MAX_FRAMES_PER_SESSION);
  // Numbers start at 0, so with 250 frames over the limit, 0 to 249 are dropped and 250 is the
  // oldest left.
  EXPECT_EQ(jint(kept.front().d, "n"), 250);                // the oldest went
  EXPECT_EQ(server.frames_with_op("C2S_PING").size(), 1u);  // another session keeps its own
}

}  // namespace
}  // namespace zv::testing
