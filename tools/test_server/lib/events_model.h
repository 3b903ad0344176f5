// The events on the local server, per account in its profile's `events` record: the rookie login
// days and starter pack, the first top-up's three days, the cumulative chests, the growth fund,
// the season pass and the daily free reward. Every claim answers S2C_EVENT_GIFT_RESULT {ok,
// message, profile}; a refusal leaves the profile as it was.
//   C2S_EVENT_CLAIM_ROOKIE {day}            a day from 1 up to the login days, once
//   C2S_EVENT_BUY_ROOKIE_19K {}             190 coupons, once
//   C2S_EVENT_CLAIM_FIRST_TOPUP {day}       a day the first top-up has made ready, once
//   C2S_EVENT_CLAIM_CUMUL {milestoneVnd}    a chest whose milestone the top-up total has passed
//   C2S_EVENT_CLAIM_GROWTH {level}          the fund bought and the level reached
//   C2S_EVENT_CLAIM_BP {tier, track}        the pass XP reached ("premium": the pass bought)
//   C2S_CLAIM_AD_REWARD {}                  25 coupons, up to adRewardsMax a day
//   POST /api/test/login-day {username}     (test only) a new day: one more rookie login day,
//                                           the next first top-up day ready once unlocked, the
//                                           daily rewards counted from 0; the profile sync sent
//   POST /api/test/events {username, growthFundBought, battlePassBought, battlePassXp}
//                                           (test only) the portal's purchases and pass XP
// The first top-up itself, and the top-up total the chests follow, are the economy's credit
// (economy.h, POST /api/test/credit).
//
//   auto events = install_events(server);
//   events->next_login_day("kim");
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "tools/test_server/lib/test_server.h"

namespace zv::testsrv {

class EventsModel {
 public:
  explicit EventsModel(TestServer& server) : server_(server) {}
  // Ops, on the server thread
  OpReply claim_rookie(ClientId client, const Json& d);
  OpReply buy_rookie_pack(ClientId client, const Json& d);
  OpReply claim_first_topup(ClientId client, const Json& d);
  OpReply claim_cumul(ClientId client, const Json& d);
  OpReply claim_growth(ClientId client, const Json& d);
  OpReply claim_pass(ClientId client, const Json& d);
  OpReply claim_daily(ClientId client, const Json& d);
  // For tests and the routes, from any thread; false without such an account
  bool next_login_day(const std::string& username);
  bool set_purchases(const std::string& username, const Json& patch);
  HttpReply login_day_route(const HttpRequestRecord& req);
  HttpReply purchases_route(const HttpRequestRecord& req);

 private:
  // Runs change(profile, events) for the sender; a text it returns refuses with that message,
  // "" keeps what it wrote (coupons and gold of the profile, the events record) and answers ok.
  using Change = std::function<std::string(Json& profile, Json& events)>;
  OpReply apply(ClientId client, const std::string& ok_message, const Change& change);

  TestServer& server_;
  std::mutex mu_;  // one change of an account's events at a time
};

// Answers the event ops and the two test routes; lives as long as the server does.
std::shared_ptr<EventsModel> install_events(TestServer& server);

}  // namespace zv::testsrv
