// What the local test server adds for the dispatch tests: welcomes that carry a room or a running
// race, notices and broadcasts pushed into a live session, and a session the server expires.
// Driven through the real Net, HTTP and WebSocket clients.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/live_net.h"
#include "tools/test_server/lib/test_server.h"

namespace zv {
namespace {

using testsrv::ClientId;
using testsrv::TestServer;
constexpr testsrv::Millis WAIT{5000};

struct LiveNet : nettest::LiveNet {
  TestServer server;
  std::vector<std::pair<std::string, Json>> got;

  LiveNet() {
    start({.default_origin = server.http_origin(), .direct_ws_url = server.ws_url()});
    net->packet_received.connect([this](const std::string& op, const Json& d) {
      got.push_back({op, d});
    });
  }
  testsrv::Pump pump() {
    return [this] { poll(); };
  }
  const Json* wait_op(const std::string& op) {
    auto find = [&]() -> const Json* {
      for (auto& [o, d] : got)
        if (o == op) return &d;
      return nullptr;
    };
    server.wait_until([&] { return find() != nullptr; }, WAIT, pump());
    return find();
  }
};

TEST(TestServerPush, WelcomeCarriesAnAccountsRoomOrRunningRace) {
  LiveNet rig;
  auto ann = rig.server.add_account("ann", "pw123456");
  Json room = testsrv::sample_room(41, {ann.uid, 777}, "racing", "item", "MAP03");
  ASSERT_EQ(jarr(room, "seats").size(), 6u);
  EXPECT_EQ(jint(room, "hostUid"), ann.uid);
  Json load = testsrv::sample_race_load(room);
  EXPECT_EQ(jarr(load, "racers").size(), 2u);
  EXPECT_EQ(jint(jobj(load, "room"), "id"), 41);
  rig.server.set_welcome_patch({{"channelId", "ch_pro"}});
  rig.server.set_account_welcome("ann", {{"activeRoom", room}, {"activeRaceLoad", load}});

  rig.net->http_login("ann", "pw123456");
  const Json* w = rig.wait_op("S2C_HANDSHAKE_OK");
  ASSERT_TRUE(w);
  EXPECT_EQ(jstr(*w, "channelId"), "ch_pro");
  EXPECT_EQ(jstr(jobj(*w, "activeRoom"), "status"), "racing");
  EXPECT_EQ(jint(jobj(jobj(*w, "activeRaceLoad"), "room"), "id"), 41);
  EXPECT_EQ(rig.server.account_of(rig.server.last_client()), "ann");
  EXPECT_EQ(rig.server.clients_of("ann"), std::vector<ClientId>{rig.server.last_client()});

  // Taken back, the next welcome is the plain one.
  rig.server.set_account_welcome("ann", Json::object());
  rig.got.clear();
  rig.net->connect_ws(true);
  const Json* again = rig.wait_op("S2C_RESUME_OK");
  ASSERT_TRUE(again);
  EXPECT_TRUE(jobj(*again, "activeRoom").empty());
  EXPECT_FALSE(jhas(*again, "activeRaceLoad"));
}

TEST(TestServerPush, NoticesBroadcastsAndAnExpiredSession) {
  LiveNet rig;
  rig.server.add_account("bo", "pw123456");
  rig.net->http_login("bo", "pw123456");
  ASSERT_TRUE(rig.wait_op("S2C_HANDSHAKE_OK"));
  ClientId c = rig.server.last_client();

  EXPECT_TRUE(rig.server.push_system_notice(c, "Maintenance at 22:00"));
  const Json* n = rig.wait_op("S2C_SYSTEM_NOTICE");
  ASSERT_TRUE(n);
  EXPECT_EQ(jstr(*n, "text"), "Maintenance at 22:00");
  EXPECT_FALSE(jbool(*n, "broadcast", true));
  EXPECT_EQ(rig.server.broadcast_op("S2C_CHAT_MSG", {{"text", "hi all"}}), 1u);
  ASSERT_TRUE(rig.wait_op("S2C_CHAT_MSG"));

  // An expired session: the notice arrives and the old tokens no longer open a session.
  std::string old_resume = rig.net->resume_token;
  EXPECT_EQ(rig.server.expire_session("bo", "Signed in elsewhere."), 1u);
  const Json* e = rig.wait_op("S2C_AUTH_ERROR");
  ASSERT_TRUE(e);
  EXPECT_EQ(jstr(*e, "message"), "Signed in elsewhere.");
  EXPECT_FALSE(rig.server.find_account_by_token(rig.net->auth_token));
  rig.got.clear();
  rig.net->connect_ws(true);  // what a client that kept its tokens would do
  const Json* again = rig.wait_op("S2C_AUTH_ERROR");
  ASSERT_TRUE(again);
  EXPECT_EQ(jstr(*again, "message"), "Session expired.");
  EXPECT_EQ(rig.server.expire_session("nobody"), 0u);
}

}  // namespace
}  // namespace zv
