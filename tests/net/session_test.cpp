// The op session against a scripted socket, where each timing can be pinned to the frame.
#include <gtest/gtest.h>

#include "support/net_fakes.h"

namespace zv::nettest {
namespace {

using net::ReadyState;
using Ops = std::vector<std::string>;

// Follows one session through a drop and a resume. The sequence number belongs to the Net object
// and not to the socket: the handshake is 1, the chat 2, and the resume on the second socket 3.
TEST(NetSession, FramingSeqAndReconnectKeepNumbering) {
  NetRig rig;
  FakeSocketState& s1 = rig.sign_in_and_open("r1");
  EXPECT_EQ(s1.url, "wss://ws.zorvik.net/ws");
  // The inbound limit is 2 MiB and the outbound limit 512 KiB. The two_mib row further down sends
  // a frame that just fits the inbound one.
  EXPECT_EQ(s1.inbound, 2u * 1024 * 1024);
  EXPECT_EQ(s1.outbound, 512u * 1024);
  EXPECT_EQ(rig.connected, 1);
  ASSERT_EQ(s1.sent.size(), 1u);
  // Keys in wire order, first op of the run numbered 1.
  EXPECT_EQ(s1.sent[0],
            R"({"op":"C2S_HANDSHAKE","seq":1,"d":{"lang":"vi","resumeToken":"r1","token":"t1"}})");
  rig.net->send_op("C2S_CHAT_SEND", Json{{"text", "hi"}});
  EXPECT_EQ(jint(s1.sent_json(1), "seq"), 2);

  // The server drops us: 1.6 s later a resume attempt, numbering carries on.
  s1.state = ReadyState::closed;
  // The poll that notices the close only sets the timer. Its own 16 ms are not taken off, which is
  // why the full 1.6 is left.
  rig.step(0.016);
  EXPECT_EQ(rig.disconnected, 1);
  EXPECT_DOUBLE_EQ(rig.net->_reconnect_timer, 1.6);
  // 1.5 s leaves 0.1 s on the timer, so there is still one socket. The next 0.11 s runs it out and
  // makes the second.
  rig.step(1.5);
  EXPECT_EQ(rig.hub.made.size(), 1u);
  rig.step(0.11);
  ASSERT_EQ(rig.hub.made.size(), 2u);
  EXPECT_TRUE(rig.net->pending_resume);
  // A new socket sends nothing until it is open, so the test has to open it before looking for the
  // resume op.
  rig.hub.last().state = ReadyState::open;
  rig.step(0.016);
  ASSERT_EQ(rig.hub.last().sent.size(), 1u);
  EXPECT_EQ(rig.hub.last().sent_op(0), "C2S_RESUME_SESSION");
  EXPECT_EQ(jint(rig.hub.last().sent_json(0), "seq"), 3);
  EXPECT_EQ(jstr(jobj(rig.hub.last().sent_json(0), "d"), "resumeToken"), "r1");
}

// The disconnect is still announced, but with neither token there is nothing to sign in with, so
// no timer may start a new socket. Ten seconds is over six times the reconnect delay.
TEST(NetSession, NoReconnectWithoutToken) {
  NetRig rig;
  FakeSocketState& s = rig.sign_in_and_open();
  rig.net->auth_token.clear();
  rig.net->resume_token.clear();
  s.state = ReadyState::closed;
  rig.step(0.016);
  EXPECT_EQ(rig.disconnected, 1);
  for (int i = 0; i < 10; ++i) rig.step(1.0);
  EXPECT_EQ(rig.hub.made.size(), 1u);
  EXPECT_FALSE(rig.net->_ws_active);
}

// One way of starting a connection and the greeting it must produce. Asking for a resume is not
// enough: without a resume token the greeting is a plain handshake. Holding a token is not enough
// either when no resume was asked for.
struct GreetCase {
  const char* name;
  bool is_resume;
  const char* resume_token;
  const char* expected_op;
};
class NetGreeting : public ::testing::TestWithParam<GreetCase> {};

TEST_P(NetGreeting, HandshakeOrResumeOnFirstOpen) {
  const GreetCase& c = GetParam();
  NetRig rig;
  rig.net->auth_token = "t1";
  rig.net->resume_token = c.resume_token;
  rig.net->connect_ws(c.is_resume);
  rig.hub.last().state = ReadyState::open;
  rig.step(0.016);
  rig.step(0.016);  // a second poll greets no more
  ASSERT_EQ(rig.hub.last().sent.size(), 1u);
  EXPECT_EQ(rig.hub.last().sent_op(0), c.expected_op);
  // Both greetings carry the same three fields, and resumeToken is sent even when it is empty.
  Json d = jobj(rig.hub.last().sent_json(0), "d");
  EXPECT_EQ(jstr(d, "token"), "t1");
  EXPECT_EQ(jstr(d, "resumeToken"), c.resume_token);
  EXPECT_EQ(jstr(d, "lang"), "vi");
}
INSTANTIATE_TEST_SUITE_P(
    Cases, NetGreeting,
    ::testing::Values(GreetCase{"fresh", false, "r1", "C2S_HANDSHAKE"},
                      GreetCase{"resume_with_token", true, "r1", "C2S_RESUME_SESSION"},
                      GreetCase{"resume_without_token", true, "", "C2S_HANDSHAKE"}),
    [](const auto& i) { return std::string(i.param.name); });

// Ops sent before the welcome wait in a queue of eight. The ninth is dropped and the earlier ones
// are kept, as the loop at the end shows by finding n from 0 to 7.
TEST(NetQueue, NineQueueEightAndFlushAfterTheWelcomeInOrder) {
  NetRig rig;
  rig.net->auth_token = "t1";
  rig.net->resume_token = "r1";
  for (int i = 0; i < 9; ++i) rig.net->send_op("C2S_CHAT_SEND", Json{{"n", i}});
  EXPECT_EQ(rig.net->_pending_ops.size(), 8u);
  ASSERT_EQ(rig.hub.made.size(), 1u);  // one connect, started by the first op
  EXPECT_TRUE(rig.net->pending_resume);
  // Queued ops have no number yet. They get one when they are really sent, so an op that is
  // dropped leaves no gap.
  EXPECT_EQ(rig.net->_seq, 0);

  // The dispatcher's own send while handling the welcome leaves before the queue.
  rig.net->packet_received.connect([&](const std::string& op, const Json&) {
    if (op == "S2C_RESUME_OK") rig.net->send_op("C2S_ROOM_LIST");
  });
  FakeSocketState& s = rig.hub.last();
  s.state = ReadyState::open;
  rig.step(0.016);
  // An open socket alone does not release the queue. Only the greeting goes out until the server
  // has welcomed the session.
  EXPECT_EQ(rig.sent_ops(s), (Ops{"C2S_RESUME_SESSION"}));
  rig.push(R"({"op":"S2C_RESUME_OK","d":{}})");
  rig.step(0.016);
  // Ten frames: the greeting with seq 1, the listener's room list with seq 2, then the eight
  // queued ops with seq 3 to 10.
  ASSERT_EQ(s.sent.size(), 10u);
  EXPECT_EQ(s.sent_op(1), "C2S_ROOM_LIST");
  for (int i = 0; i < 8; ++i) {
    Json f = s.sent_json(2 + i);
    EXPECT_EQ(jstr(f, "op"), "C2S_CHAT_SEND");
    EXPECT_EQ(jint(f, "seq"), 3 + i);
    EXPECT_EQ(jint(jobj(f, "d"), "n"), i);
  }
  EXPECT_TRUE(rig.net->_pending_ops.empty());
}

// One op that must be thrown away while there is no connection. The first four rows hold a token,
// so it is the op itself that rules out queueing; the last row is an op that would queue, but no
// token is held.
struct DropCase {
  const char* name;
  const char* op;
  bool token;
};
class NetNeverQueued : public ::testing::TestWithParam<DropCase> {};

TEST_P(NetNeverQueued, DroppedWithoutConnecting) {
  NetRig rig;
  if (GetParam().token) rig.net->resume_token = "r1";
  rig.net->send_op(GetParam().op);
  EXPECT_TRUE(rig.net->_pending_ops.empty());
  // A dropped op must not open a connection as a side effect, unlike a queued one, which starts
  // the connect itself.
  EXPECT_TRUE(rig.hub.made.empty());
  EXPECT_EQ(rig.net->_seq, 0);
}
INSTANTIATE_TEST_SUITE_P(Cases, NetNeverQueued,
                         ::testing::Values(DropCase{"race_input", "C2S_RACE_INPUT", true},
                                           DropCase{"ping", "C2S_PING", true},
                                           DropCase{"handshake", "C2S_HANDSHAKE", true},
                                           DropCase{"resume", "C2S_RESUME_SESSION", true},
                                           DropCase{"chat_without_token", "C2S_CHAT_SEND", false}),
                         [](const auto& i) { return std::string(i.param.name); });

// Queued ops belong to the account that was signed in when they were sent. Both ways of leaving
// that account, ending the session and signing in again, must empty the queue, or a claim made by
// one player would be sent as another.
TEST(NetQueue, EmptiedWhenTheSessionEndsAndAtAFreshSignIn) {
  NetRig rig;
  rig.net->auth_token = "old";
  rig.net->send_op("C2S_MAIL_CLAIM", Json{{"id", 1}});
  ASSERT_EQ(rig.net->_pending_ops.size(), 1u);
  rig.net->end_session();
  EXPECT_TRUE(rig.net->_pending_ops.empty());
  EXPECT_FALSE(rig.net->_ws_active);
  EXPECT_TRUE(rig.net->profile.empty());

  // Queued under one account, then a sign-in to another before any welcome.
  rig.net->auth_token = "old";
  rig.net->send_op("C2S_MAIL_CLAIM", Json{{"id", 2}});
  rig.net->http_login("bob", "secret1");
  // The successful reply swaps the tokens, empties the queue and leaves a new socket as the last
  // one made.
  rig.http.reply_json(200, Json{{"ok", true}, {"token", "t2"}, {"resumeToken", "r2"}});
  EXPECT_TRUE(rig.net->_pending_ops.empty());
  FakeSocketState& s = rig.hub.last();
  s.state = ReadyState::open;
  rig.step(0.016);
  rig.push(R"({"op":"S2C_HANDSHAKE_OK","d":{}})");
  rig.step(0.016);
  // Even after the welcome, which would flush the queue, the old claim must not appear. The
  // greeting is a handshake although the reply brought a resume token, because a sign-in starts
  // afresh.
  EXPECT_EQ(rig.sent_ops(s), (Ops{"C2S_HANDSHAKE"}));
}

// The direct endpoint gets 2.6 s to open. The steps stop just short of that at 2.55 s and then
// pass it at 2.65 s.
TEST(NetFallback, DirectStillConnectingAfter2_6sMovesToTheFallbackForGood) {
  NetRig rig;
  rig.net->resume_token = "r1";
  rig.net->connect_ws(true);
  EXPECT_EQ(rig.hub.last().url, "wss://ws.zorvik.net/ws");
  rig.hub.last().state = ReadyState::connecting;
  rig.step(2.55);
  EXPECT_EQ(rig.hub.made.size(), 1u);
  rig.step(0.1);
  ASSERT_EQ(rig.hub.made.size(), 2u);
  // The slow socket is closed from this side, so it cannot open later next to its replacement.
  EXPECT_TRUE(rig.hub.made[0]->closed_by_client);
  EXPECT_EQ(rig.hub.last().url, "wss://play.zorvik.net/ws");
  // The switch keeps the kind of greeting asked for: a resume stays a resume on the fallback.
  EXPECT_TRUE(rig.net->pending_resume);
  EXPECT_FALSE(rig.net->using_direct_ws);
  // A later connect also goes to the fallback, because the switch clears using_direct_ws and a new
  // connect does not set it again.
  rig.net->connect_ws(false);
  EXPECT_EQ(rig.hub.last().url, "wss://play.zorvik.net/ws");
}

// A direct socket that closes before opening is replaced within the same poll, without the 1.6 s
// wait. No session was ever open, so listeners must not hear of a disconnect.
TEST(NetFallback, CloseBeforeOpenRetriesAtOnceWithoutDisconnectEvent) {
  NetRig rig;
  rig.net->auth_token = "t1";
  rig.net->connect_ws(false);
  rig.hub.last().state = ReadyState::closed;
  rig.step(0.016);
  ASSERT_EQ(rig.hub.made.size(), 2u);
  EXPECT_EQ(rig.hub.last().url, "wss://play.zorvik.net/ws");
  EXPECT_FALSE(rig.net->pending_resume);
  EXPECT_EQ(rig.disconnected, 0);
  // The fallback closing before open waits the usual 1.6 s.
  rig.hub.last().state = ReadyState::closed;
  rig.step(0.016);
  EXPECT_EQ(rig.hub.made.size(), 2u);
  EXPECT_DOUBLE_EQ(rig.net->_reconnect_timer, 1.6);
  rig.step(1.61);
  EXPECT_EQ(rig.hub.made.size(), 3u);
  EXPECT_EQ(rig.hub.last().url, "wss://play.zorvik.net/ws");
}

// The fallback has no further endpoint to move to, so it gets a longer limit of 10 s. The steps
// check 9.9 s and then 10.1 s.
TEST(NetFallback, FallbackStillConnectingAfter10sGivesUpAndRetries) {
  NetRig rig;
  rig.net->auth_token = "t1";
  // Set before connecting so that the first socket already uses the fallback and the 2.6 s switch
  // does not come into play.
  rig.net->using_direct_ws = false;
  rig.net->connect_ws(false);
  rig.hub.last().state = ReadyState::connecting;
  rig.step(9.9);
  EXPECT_TRUE(rig.net->_ws_active);
  rig.step(0.2);
  EXPECT_FALSE(rig.net->_ws_active);
  EXPECT_TRUE(rig.hub.last().closed_by_client);
  // Giving up leads into the ordinary reconnect delay, so attempts go on for as long as a token is
  // held.
  EXPECT_DOUBLE_EQ(rig.net->_reconnect_timer, 1.6);
  rig.step(1.61);
  EXPECT_EQ(rig.hub.made.size(), 2u);
}

// The replacement socket made during a switch can itself be refused. The refusal is not handled
// inside the switching poll; the next poll finds the socket closed and sets the usual timer, so
// the session cannot stay stuck as active.
TEST(NetFallback, RefusedStartDuringTheSwitchIsSeenClosedNextPoll) {
  NetRig rig;
  rig.net->auth_token = "t1";
  rig.net->connect_ws(false);
  rig.hub.last().state = ReadyState::connecting;
  rig.hub.refuse_next = true;
  rig.step(2.7);
  ASSERT_EQ(rig.hub.made.size(), 2u);
  rig.step(0.016);
  EXPECT_FALSE(rig.net->_ws_active);
  EXPECT_DOUBLE_EQ(rig.net->_reconnect_timer, 1.6);
}

// The same refusal, reached through a close before open instead of the timeout. This one also runs
// the timer out, to prove that a third socket really follows on the fallback.
TEST(NetFallback, RefusedStartAfterACloseBeforeOpenStillReconnects) {
  NetRig rig;
  rig.net->auth_token = "t1";
  rig.net->connect_ws(false);
  rig.hub.last().state = ReadyState::closed;
  rig.hub.refuse_next = true;
  rig.step(0.016);
  ASSERT_EQ(rig.hub.made.size(), 2u);
  EXPECT_FALSE(rig.net->using_direct_ws);
  rig.step(0.016);
  EXPECT_FALSE(rig.net->_ws_active);
  EXPECT_DOUBLE_EQ(rig.net->_reconnect_timer, 1.6);
  // Cleared before the timer runs out so that the third start is accepted and _ws_active stays
  // true.
  rig.hub.refuse_next = false;
  rig.step(1.61);
  ASSERT_EQ(rig.hub.made.size(), 3u);
  EXPECT_EQ(rig.hub.last().url, "wss://play.zorvik.net/ws");
  EXPECT_TRUE(rig.net->_ws_active);
}

// The counts include the greeting, so one frame means no ping yet. Pings fall due at 3 s and 6 s;
// the steps look at 2.9, 3.1 and 6.1 s.
TEST(NetPing, EveryThreeSecondsWhileOpen) {
  NetRig rig;
  FakeSocketState& s = rig.sign_in_and_open();
  rig.step(2.9);
  EXPECT_EQ(s.sent.size(), 1u);
  rig.step(0.2);
  ASSERT_EQ(s.sent.size(), 2u);
  EXPECT_EQ(s.sent_op(1), "C2S_PING");
  // The ping carries the local clock's time. The server's pong returns it, and the round trip is
  // worked out from it, so no clock has to agree with the server's.
  EXPECT_EQ(jint(jobj(s.sent_json(1), "d"), "clientTs"),
            static_cast<int64_t>(rig.clock.ticks_msec()));
  rig.step(3.0);
  EXPECT_EQ(s.sent.size(), 3u);
}

// One ping value before a pong, the round trip the pong reports, and the value afterwards.
struct PongCase {
  const char* name;
  int before;
  int64_t rtt;  // ms; a negative value sends no clientTs
  int after;
};
class NetPong : public ::testing::TestWithParam<PongCase> {};

TEST_P(NetPong, SmoothedPing) {
  const PongCase& c = GetParam();
  NetRig rig;
  rig.sign_in_and_open();
  rig.net->ping_ms = c.before;
  Json d = Json::object();
  // Dating the pong back by rtt from the current tick, then polling with no time passing, makes
  // the measured round trip exactly rtt.
  if (c.rtt >= 0) d["clientTs"] = static_cast<int64_t>(rig.clock.ticks_msec()) - c.rtt;
  rig.push(json_dump(Json{{"op", "S2C_PONG"}, {"d", d}}));
  rig.net->poll_connection(0.0);
  EXPECT_EQ(rig.net->ping_ms, c.after);
  ASSERT_EQ(rig.packets.size(), 1u);
  // Updating the ping does not use the pong up; listeners still receive it.
  EXPECT_EQ(rig.packets[0].op, "S2C_PONG");
}
// A first sample is taken as it is, since 0 means no value yet. Later ones are blended, 65% old
// and 35% new: 200 * 0.65 + 100 * 0.35 = 165. The result is held between 1 and 9999, so a round
// trip of 0 cannot read as "no value yet". A pong without clientTs leaves the value alone.
INSTANTIATE_TEST_SUITE_P(Cases, NetPong,
                         ::testing::Values(PongCase{"first", 0, 100, 100},
                                           PongCase{"smoothed", 200, 100, 165},
                                           PongCase{"floor", 0, 0, 1},
                                           PongCase{"ceiling", 0, 20000, 9999},
                                           PongCase{"no_client_ts", 80, -1, 80}),
                         [](const auto& i) { return std::string(i.param.name); });

// Each inner frame's profile and resume token must be stored before its listeners run, so a
// listener that reads them sees the values from its own frame and not from the one before or
// after.
TEST(NetIncoming, BatchInOrderWithProfileAndTokenCapturedFirst) {
  NetRig rig;
  rig.sign_in_and_open("r1");
  std::vector<std::string> frames;
  for (int i = 1; i <= 3; ++i)
    frames.push_back(json_dump(Json{{"op", "S2C_F" + std::to_string(i)},
                                    {"d",
                                     {{"profile", {{"n", i}, {"lang", "en"}}},
                                      {"resumeToken", "r" + std::to_string(i + 1)}}}}));
  frames.insert(frames.begin() + 1, "7");  // not an object: skipped
  frames.push_back(R"({"op":"S2C_BATCH","frames":[{"op":"S2C_INNER"}]})");
  // The outer batch carries a profile of its own with n 99. The final check for n 3 shows that it
  // does not end up replacing the inner ones.
  rig.push(R"({"op":"S2C_BATCH","d":{"profile":{"n":99}},"frames":[)" + frames[0] + "," +
           frames[1] + "," + frames[2] + "," + frames[3] + "," + frames[4] + "]}");
  rig.push(R"({"op":"S2C_LAST","d":{"resumeToken":""}})");
  rig.step(0.016);
  // Five packets: the three numbered frames, the inner batch as a single packet, and the last
  // frame. The bare 7 and the outer batch itself do not reach listeners.
  ASSERT_EQ(rig.packets.size(), 5u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rig.packets[i].op, "S2C_F" + std::to_string(i + 1));
    // profile_then and resume_then are what the rig saw while the packet was being delivered,
    // which is what shows the order; the final state alone could not.
    EXPECT_EQ(jint(rig.packets[i].profile_then, "n"), i + 1);
    EXPECT_EQ(rig.packets[i].resume_then, "r" + std::to_string(i + 2));
  }
  // A batch inside a batch is handed on as it is, not unpacked again.
  EXPECT_EQ(rig.packets[3].op, "S2C_BATCH");
  EXPECT_EQ(rig.packets[4].op, "S2C_LAST");
  EXPECT_EQ(jint(rig.net->profile, "n"), 3);
  EXPECT_EQ(rig.net->resume_token, "");  // empty text still replaces it
  // Each of the three inner profiles names a language, and each causes one sync, even though the
  // language does not change.
  EXPECT_EQ(rig.langs_synced, (Ops{"en", "en", "en"}));
}

// One raw frame and what listeners must see of it. The op is compared only when a packet is
// expected, and a false d_empty_object means that d's contents are not checked, not that d must
// hold something.
struct FrameCase {
  const char* name;
  std::string text;
  int packets;          // how many reach packet_received
  const char* op;       // the op of the first, when any
  bool d_empty_object;  // its d reads as {}
};
class NetMalformed : public ::testing::TestWithParam<FrameCase> {};

TEST_P(NetMalformed, DroppedOrReadWithoutHarm) {
  const FrameCase& c = GetParam();
  NetRig rig;
  FakeSocketState& s = rig.sign_in_and_open();
  rig.push(c.text);
  rig.step(0.016);
  ASSERT_EQ(static_cast<int>(rig.packets.size()), c.packets);
  if (c.packets > 0) {
    EXPECT_EQ(rig.packets[0].op, c.op);
    // Listeners may read d as an object without testing it first, because a missing or wrongly
    // typed d is replaced by an empty object.
    EXPECT_TRUE(rig.packets[0].d.is_object());
    if (c.d_empty_object) {
      EXPECT_TRUE(rig.packets[0].d.empty());
    }
  }
  // The session carries on.
  rig.net->send_op("C2S_ROOM_LIST");
  EXPECT_EQ(s.sent_op(s.sent.size() - 1), "C2S_ROOM_LIST");
  EXPECT_TRUE(rig.net->_ws_active);
}

// Brackets nested `levels` deep under d.profile; deep enough, it would overflow the stack.
std::string deep_frame(int levels) {
  std::string s = R"({"op":"S2C_DEEP","d":{"profile":)";
  // Each level takes six characters, five to open and one to close. At 300000 levels the text is
  // about 1.8 million bytes, still under the 2 MiB inbound limit, so the frame has to be rejected
  // for its depth and not its size.
  for (int i = 0; i < levels; ++i) s += R"({"a":)";
  s += "1";
  s += std::string(static_cast<size_t>(levels), '}');
  return s + "}}";
}

std::string big_frame() {
  // The wrapping around the filler is 32 characters, so the whole frame is 32 bytes short of 2
  // MiB.
  std::string filler(2u * 1024 * 1024 - 64, 'x');
  return R"({"op":"S2C_BIG","d":{"blob":")" + filler + R"("}})";
}

// Text that is not a JSON object is dropped, but an object with a missing or non-text op still
// reaches listeners with an empty op. A batch whose frames are not an array yields nothing, not
// even the batch. In the last row the brackets sit inside a string, so they must not count as
// nesting; the escaped quote before the final brace checks that the string is not taken to end
// early.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetMalformed,
    ::testing::Values(
        FrameCase{"not_json", "{op: nope", 0, "", false},
        FrameCase{"array", R"([{"op":"S2C_X"}])", 0, "", false},
        FrameCase{"number", "42", 0, "", false}, FrameCase{"empty", "", 0, "", false},
        FrameCase{"op_missing", R"({"d":{"a":1}})", 1, "", false},
        FrameCase{"op_not_text", R"({"op":5,"d":{}})", 1, "", true},
        FrameCase{"d_array", R"({"op":"S2C_X","d":[1,2]})", 1, "S2C_X", true},
        FrameCase{"d_missing", R"({"op":"S2C_X"})", 1, "S2C_X", true},
        FrameCase{"profile_not_object", R"({"op":"S2C_X","d":{"profile":3}})", 1, "S2C_X", false},
        FrameCase{"batch_frames_not_array", R"({"op":"S2C_BATCH","frames":{}})", 0, "", false},
        FrameCase{"two_mib", big_frame(), 1, "S2C_BIG", false},
        FrameCase{"nested_120", deep_frame(120), 1, "S2C_DEEP", false},
        FrameCase{"nested_300k", deep_frame(300000), 0, "", false},
        FrameCase{"brackets_in_text",
                  R"({"op":"S2C_T","d":{"s":")" + std::string(5000, '[') + R"(\"{"}})", 1, "S2C_T",
                  false}),
    [](const auto& i) { return std::string(i.param.name); });

// The socket may close with frames still unread, and those often say why. They are handled before
// the close is acted on, so the error reaches listeners and the reconnect will use the newest
// token, r9.
TEST(NetIncoming, FramesWaitingWhenTheSocketClosesAreStillHandled) {
  NetRig rig;
  FakeSocketState& s = rig.sign_in_and_open();
  rig.push(R"({"op":"S2C_AUTH_ERROR","d":{"message":"Session expired."}})");
  rig.push(R"({"op":"S2C_LAST","d":{"resumeToken":"r9"}})");
  s.state = ReadyState::closed;
  rig.step(0.016);
  ASSERT_EQ(rig.packets.size(), 2u);
  EXPECT_EQ(rig.packets[0].op, "S2C_AUTH_ERROR");
  EXPECT_EQ(rig.net->resume_token, "r9");
  EXPECT_EQ(rig.disconnected, 1);
  EXPECT_DOUBLE_EQ(rig.net->_reconnect_timer, 1.6);

  // A listener that ends the session on the last frame leaves nothing to reconnect.
  NetRig rig2;
  FakeSocketState& s2 = rig2.sign_in_and_open();
  rig2.net->packet_received.connect(
      [&](const std::string&, const Json&) { rig2.net->end_session(); });
  rig2.push(R"({"op":"S2C_BYE"})");
  s2.state = ReadyState::closed;
  rig2.step(0.016);
  EXPECT_EQ(rig2.packets.size(), 1u);
  // The listener has already ended the session when the close would be looked at, so there is no
  // lost connection to announce.
  EXPECT_EQ(rig2.disconnected, 0);
  for (int i = 0; i < 3; ++i) rig2.step(1.0);
  EXPECT_EQ(rig2.hub.made.size(), 1u);
}

// The frame after the kick carries a token and a profile. Were it still read, the ended session
// would hold a token again and could reconnect by itself.
TEST(NetIncoming, ListenerEndingTheSessionMidBatchLeavesTheRestUnread) {
  NetRig rig;
  rig.sign_in_and_open();
  rig.net->packet_received.connect([&](const std::string& op, const Json&) {
    if (op == "S2C_KICK") rig.net->end_session();
  });
  rig.push(R"({"op":"S2C_BATCH","frames":[{"op":"S2C_KICK"},)"
           R"({"op":"S2C_X","d":{"resumeToken":"r2","profile":{"n":1}}}]})");
  rig.step(0.016);
  ASSERT_EQ(rig.packets.size(), 1u);
  EXPECT_FALSE(rig.net->token_held());
  EXPECT_TRUE(rig.net->profile.empty());
  for (int i = 0; i < 3; ++i) rig.step(1.0);
  EXPECT_EQ(rig.hub.made.size(), 1u);
}

// The same rule for separate frames that arrive in one poll: whatever follows the frame that ended
// the session is not delivered.
TEST(NetIncoming, ListenerEndingTheSessionStopsTheBurst) {
  NetRig rig;
  rig.sign_in_and_open();
  rig.net->packet_received.connect([&](const std::string& op, const Json&) {
    if (op == "S2C_KICK") rig.net->end_session();
  });
  rig.push(R"({"op":"S2C_A"})");
  rig.push(R"({"op":"S2C_KICK"})");
  rig.push(R"({"op":"S2C_B"})");
  rig.step(0.016);
  ASSERT_EQ(rig.packets.size(), 2u);
  EXPECT_EQ(rig.packets[1].op, "S2C_KICK");
  // Five seconds is well past the 1.6 s delay, so a reconnect timer left running would have made a
  // second socket.
  for (int i = 0; i < 5; ++i) rig.step(1.0);
  EXPECT_EQ(rig.hub.made.size(), 1u);
  // The session was ended from inside a listener, while that socket's frames were being read. The
  // socket must still be released in the end, not just closed.
  EXPECT_TRUE(rig.hub.made[0]->destroyed);
}

}  // namespace
}  // namespace zv::nettest
