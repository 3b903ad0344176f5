/*
 * Decides event rewards for the test server: rookie days, the starter pack, first top-up gifts,
 * cumulative chests, the growth fund, the pass and the daily coupons. Each claim handler passes
 * apply a function that checks the request against copies of the profile and its events record,
 * then either returns a refusal or records the claim and calls give. On success apply recomputes
 * the red dots and writes the result under mu_. next_login_day and set_purchases move the record
 * forward from outside the game, and push the new profile to the account once the lock is
 * released.
 */
#include "tools/test_server/lib/events_model.h"

#include <algorithm>
#include <chrono>

namespace zv::testsrv {
namespace {

constexpr int64_t ROOKIE_DAYS = 7;
constexpr int64_t ROOKIE_PACK_PRICE = 190;
constexpr int64_t DAILY_COUPONS = 25;
constexpr int64_t DAY_MS = 24LL * 3600 * 1000;
constexpr size_t MAX_INVENTORY = 500;
constexpr int64_t MAX_LOGIN_DAYS = 365;

// What a reward grants: coupons, gold and at most one item (0 for none).
struct Grant {
  // The field order matters, as rewards are written as short brace lists: {360} is 360 coupons,
  // {0, 20000} is gold alone, and {0, 0, 11371} is a kart owned for good, because category and
  // days keep their defaults.
  int64_t coupons = 0, gold = 0, item = 0;
  const char* category = "kart";
  int64_t days = 0;  // the item's trial length; 0 owns it for good
};

Grant rookie_grant(int64_t day) {
  switch (day) {
    // The only reward in these tables with a time limit, a kart for 7 days.
    case 1: return {0, 0, 11376, "kart", 7};
    case 2: return {0, 20000};
    case 3: return {150, 0, 10038, "outfit"};
    case 4: return {0, 10000};
    case 5: return {360};
    case 6: return {0, 30000, 10418, "outfit"};
    // Stands for day 7, but would answer any other number too, so claim_rookie checks the range
    // first.
    default: return {0, 0, 12258, "kart"};
  }
}

// The amounts are also the ids a client claims by. A new one needs its own line in chest_grant,
// which otherwise hands out the last chest's kart.
constexpr int64_t CHESTS[] = {50000, 200000, 500000, 1000000, 2000000};
Grant chest_grant(int64_t vnd) {
  if (vnd == 50000) return {300};
  if (vnd == 200000) return {800, 0, 11147};
  if (vnd == 500000) return {0, 0, 11376};
  if (vnd == 1000000) return {0, 0, 13703};
  return {0, 0, 15456};
}

struct Milestone {
  int64_t level, coupons;
};
constexpr Milestone GROWTH[] = {{10, 500}, {20, 600},  {35, 800},
                                {50, 900}, {70, 1000}, {100, 1200}};

struct Tier {
  int64_t tier, xp, free_coupons, prem_coupons;
};
// The columns are the tier, the total XP it needs, and the coupons of the free and premium tracks.
// Tier 5 needs 500 XP and pays 30 or 120.
constexpr Tier TIERS[] = {{1, 100, 20, 100},   {5, 500, 30, 120},   {10, 1000, 40, 150},
                          {15, 1500, 50, 180}, {20, 2000, 60, 250}, {30, 3000, 100, 300}};

bool has_int(const Json& arr, int64_t v) {
  if (!arr.is_array()) return false;
  // Entries that are not numbers are passed over, so a stored "3" does not count as 3.
  for (const Json& e : arr)
    if (e.is_number() && jint_v(e, 0) == v) return true;
  return false;
}

bool has_text(const Json& arr, const std::string& v) {
  if (!arr.is_array()) return false;
  for (const Json& e : arr)
    if (e.is_string() && e.get_ref<const std::string&>() == v) return true;
  return false;
}

// Creates the list if it is missing. It does not look for duplicates, so callers test has_int
// first.
void push_int(Json& events, const char* key, int64_t v) {
  Json arr = jarr(events, key);
  arr.push_back(v);
  events[key] = arr;
}

int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void give(Json& profile, const Grant& g) {
  // Currency is added before the item is considered, so a player who already owns the item still
  // receives the coupons and gold.
  profile["coupons"] = jint(profile, "coupons", 0) + g.coupons;
  profile["gold"] = jint(profile, "gold", 0) + g.gold;
  if (g.item == 0) return;
  Json inv = jarr(profile, "inventory");
  // Only a permanent copy blocks the item. A 7-day trial of kart 11376 from rookie day 1 does not
  // stop the 500,000 chest from adding the permanent one beside it.
  for (const Json& e : inv)
    if (jint(e, "itemId", 0) == g.item && jint(e, "expiresAt", 0) == 0) return;
  if (inv.size() >= MAX_INVENTORY) return;
  // A trial's end is an absolute time in Unix ms: 7 days is now plus 604,800,000. 0 marks
  // permanent ownership, as in the economy's inventory.
  inv.push_back({{"itemId", g.item},
                 {"category", g.category},
                 {"expiresAt", g.days > 0 ? now_ms() + g.days * DAY_MS : 0}});
  profile["inventory"] = inv;
}

// The lobby's red dots, from what the record holds now.
void refresh_flags(Json& events) {
  bool rookie = false, first = false, cumul = false;
  const int64_t login = std::max<int64_t>(1, jint(events, "rookieLoginDays", 1));
  // The login count may run up to 365 but there are only 7 gifts, hence the cap. With 3 login days
  // and days 1 and 2 claimed, day 3 is still open and the dot is lit.
  for (int64_t d = 1; d <= std::min(login, ROOKIE_DAYS); ++d)
    rookie = rookie || !has_int(jarr(events, "rookieClaimed"), d);
  if (jbool(events, "firstTopupUnlocked", false))
    for (const Json& d : jarr(events, "firstTopupDaysReady"))
      first = first || !has_int(jarr(events, "firstTopupClaimed"), jint_v(d, 0));
  // A single unopened chest within the total is enough: 250,000 VND lights the dot until both the
  // 50,000 and the 200,000 chest are open.
  for (int64_t m : CHESTS)
    cumul = cumul || (jint(events, "totalRechargedVnd", 0) >= m &&
                      !has_int(jarr(events, "cumulClaimed"), m));
  // The flags are overwritten on each pass, so a dot goes out once its last open gift is taken.
  events["hasRookieClaimable"] = rookie;
  events["hasFirstClaimable"] = first;
  events["hasCumulClaimable"] = cumul;
}

}  // namespace

OpReply EventsModel::apply(ClientId client, const std::string& ok_message, const Change& change) {
  const std::string user = server_.account_of(client);
  if (user.empty()) return OpReply::none();
  std::string refused;
  {
    // Held from the read to the write, so two claims of the same gift cannot both pass the check
    // for an earlier claim.
    std::lock_guard lock(mu_);
    Json profile = server_.profile_of(user);
    Json events = jobj(profile, "events");
    // An empty string means success. The function edits copies, so after a refusal nothing is
    // written, even if it had changed something first.
    refused = change(profile, events);
    if (refused.empty()) {
      refresh_flags(events);
      Json patch = {{"events", events}};
      // Besides the events, only these three fields are saved. A reward that changes another part
      // of the profile would be lost unless its key is added here.
      for (const char* key : {"coupons", "gold", "inventory"})
        if (const Json* v = jfind(profile, key)) patch[key] = *v;
      server_.patch_profile(user, patch);
    }
  }
  return OpReply::one(
      s2c_frame("S2C_EVENT_GIFT_RESULT", {{"ok", refused.empty()},
                                          {"message", refused.empty() ? ok_message : refused},
                                          {"profile", server_.profile_of(user)}}));
}

OpReply EventsModel::claim_rookie(ClientId client, const Json& d) {
  const int64_t day = jint(d, "day", 0);
  return apply(client, "Rookie gift claimed: day " + std::to_string(day) + "!",
               [day](Json& p, Json& ev) -> std::string {
                 if (day < 1 || day > ROOKIE_DAYS) return "No such rookie day.";
                 if (has_int(jarr(ev, "rookieClaimed"), day)) return "Already claimed.";
                 // Days open by login count, not in sequence: on the fifth login day, gift 5 can
                 // be taken while gift 2 is still waiting.
                 if (day > std::max<int64_t>(1, jint(ev, "rookieLoginDays", 1)))
                   return "Log in on more days to unlock this gift.";
                 push_int(ev, "rookieClaimed", day);
                 give(p, rookie_grant(day));
                 return "";
               });
}

OpReply EventsModel::buy_rookie_pack(ClientId client, const Json&) {
  return apply(client, "Starter pack opened!", [](Json& p, Json& ev) -> std::string {
    if (jbool(ev, "rookie19kBought", false)) return "Already bought.";
    if (jint(p, "coupons", 0) < ROOKIE_PACK_PRICE) return "Not enough coupons.";
    // The price comes off the same copy that give then adds to, so payment and reward reach the
    // profile in one patch. An account with 500 coupons ends with 310 and gains 50,000 gold.
    p["coupons"] = jint(p, "coupons", 0) - ROOKIE_PACK_PRICE;
    ev["rookie19kBought"] = true;
    give(p, {0, 50000, 10650, "kart"});
    return "";
  });
}

OpReply EventsModel::claim_first_topup(ClientId client, const Json& d) {
  const int64_t day = jint(d, "day", 0);
  return apply(client, "First top-up gift claimed: day " + std::to_string(day) + "!",
               [day](Json& p, Json& ev) -> std::string {
                 if (day < 1 || day > 3) return "No such day.";
                 if (!jbool(ev, "firstTopupUnlocked", false)) return "Top up first.";
                 if (has_int(jarr(ev, "firstTopupClaimed"), day)) return "Already claimed.";
                 // Day 1 is readied by the economy's first top-up, days 2 and 3 by next_login_day.
                 if (!has_int(jarr(ev, "firstTopupDaysReady"), day)) return "Not ready yet.";
                 push_int(ev, "firstTopupClaimed", day);
                 if (day == 1) give(p, {0, 0, 11371});
                 if (day == 2) give(p, {0, 50000, 14336, "pet"});
                 if (day == 3)
                   give(p, {600, 0, jstr(p, "gender", "M") == "F" ? 10047 : 10418, "outfit"});
                 return "";
               });
}

OpReply EventsModel::claim_cumul(ClientId client, const Json& d) {
  const int64_t vnd = jint(d, "milestoneVnd", 0);
  return apply(client, "Chest opened!", [vnd](Json& p, Json& ev) -> std::string {
    // The amount must equal a listed chest exactly. This also protects chest_grant, which treats
    // any unlisted amount as the largest chest.
    if (std::find(std::begin(CHESTS), std::end(CHESTS), vnd) == std::end(CHESTS))
      return "No such chest.";
    if (has_int(jarr(ev, "cumulClaimed"), vnd)) return "Already opened.";
    // Opening a chest does not use up the total, so 500,000 VND opens the three lowest chests, in
    // whatever order they are claimed.
    if (jint(ev, "totalRechargedVnd", 0) < vnd) return "Top up more to open this chest.";
    push_int(ev, "cumulClaimed", vnd);
    give(p, chest_grant(vnd));
    return "";
  });
}

OpReply EventsModel::claim_growth(ClientId client, const Json& d) {
  const int64_t level = jint(d, "level", 0);
  return apply(client, "Growth fund claimed!", [level](Json& p, Json& ev) -> std::string {
    const Milestone* m = nullptr;
    for (const Milestone& g : GROWTH)
      if (g.level == level) m = &g;
    if (!m) return "No such milestone.";
    // This flag is set through set_purchases; the claim itself takes no payment.
    if (!jbool(ev, "growthFundBought", false)) return "Buy the growth fund first.";
    if (has_int(jarr(ev, "growthClaimed"), level)) return "Already claimed.";
    // The level comes from the profile, not the events record, and counts as 1 when absent.
    if (jint(p, "level", 1) < level) return "Reach the level first.";
    push_int(ev, "growthClaimed", level);
    give(p, {m->coupons});
    return "";
  });
}

OpReply EventsModel::claim_pass(ClientId client, const Json& d) {
  const int64_t tier = jint(d, "tier", 0);
  const std::string track = jstr(d, "track");
  return apply(client, "Pass reward claimed!", [tier, track](Json& p, Json& ev) -> std::string {
    const Tier* t = nullptr;
    for (const Tier& x : TIERS)
      if (x.tier == tier) t = &x;
    if (!t || (track != "free" && track != "premium")) return "No such reward.";
    const bool prem = track == "premium";
    // The track is part of the id, so "free_5" and "prem_5" are claimed separately. This is why
    // the pass keeps a list of texts where the other claims keep numbers.
    const std::string id = (prem ? "prem_" : "free_") + std::to_string(tier);
    Json claimed = jarr(ev, "battlePassClaimed");
    if (has_text(claimed, id)) return "Already claimed.";
    if (prem && !jbool(ev, "battlePassBought", false)) return "Buy the pass first.";
    // XP is a threshold and is not spent: with 1,000 XP, tiers 1, 5 and 10 can all be claimed.
    if (jint(ev, "battlePassXp", 0) < t->xp) return "Not enough pass XP.";
    claimed.push_back(id);
    ev["battlePassClaimed"] = claimed;
    give(p, {prem ? t->prem_coupons : t->free_coupons});
    return "";
  });
}

OpReply EventsModel::claim_daily(ClientId client, const Json&) {
  return apply(client, "+25 CP free reward!", [](Json& p, Json& ev) -> std::string {
    const int64_t today = jint(ev, "adRewardsToday", 0);
    // With the default limit of 5, claims pass at counts 0 to 4, for 125 coupons in all, until
    // next_login_day sets the count back to 0.
    if (today >= jint(ev, "adRewardsMax", 5)) return "No more free rewards today.";
    ev["adRewardsToday"] = today + 1;
    if (!jhas(ev, "adRewardsMax")) ev["adRewardsMax"] = 5;
    give(p, {DAILY_COUPONS});
    return "";
  });
}

bool EventsModel::next_login_day(const std::string& username) {
  {
    std::lock_guard lock(mu_);
    if (!server_.find_account(username)) return false;
    Json events = jobj(server_.profile_of(username), "events");
    events["rookieLoginDays"] =
        std::min(MAX_LOGIN_DAYS, std::max<int64_t>(1, jint(events, "rookieLoginDays", 1)) + 1);
    // Each day after the first top-up readies its next gift day.
    if (jbool(events, "firstTopupUnlocked", false)) {
      // The list's length gives the next day, which relies on days being added in order from 1:
      // [1] leads to 2, and [1, 2, 3] leads to 4, which the limit below rejects.
      const int64_t next = static_cast<int64_t>(jarr(events, "firstTopupDaysReady").size()) + 1;
      if (next <= 3 && !has_int(jarr(events, "firstTopupDaysReady"), next))
        push_int(events, "firstTopupDaysReady", next);
    }
    events["adRewardsToday"] = 0;
    refresh_flags(events);
    server_.patch_profile(username, {{"events", events}});
  }
  server_.push_profile_sync(username);
  return true;
}

bool EventsModel::set_purchases(const std::string& username, const Json& patch) {
  {
    std::lock_guard lock(mu_);
    if (!server_.find_account(username)) return false;
    Json events = jobj(server_.profile_of(username), "events");
    // Only keys present with a true or false value are applied, and the rest keep their stored
    // state. A purchase can therefore be undone by sending false.
    for (const char* key : {"growthFundBought", "battlePassBought"})
      if (const Json* v = jfind(patch, key); v && v->is_boolean()) events[key] = *v;
    if (const Json* v = jfind(patch, "battlePassXp"); v && v->is_number())
      events["battlePassXp"] = std::clamp<int64_t>(jint_v(*v, 0), 0, 1000000);
    refresh_flags(events);
    server_.patch_profile(username, {{"events", events}});
  }
  server_.push_profile_sync(username);
  return true;
}

HttpReply EventsModel::login_day_route(const HttpRequestRecord& req) {
  if (!next_login_day(jstr(req.json(), "username")))
    return HttpReply::json(404, {{"ok", false}, {"error", "No such account."}});
  return HttpReply::json(200, {{"ok", true}});
}

HttpReply EventsModel::purchases_route(const HttpRequestRecord& req) {
  const Json body = req.json();
  // The whole body serves as the patch; set_purchases picks out the keys it knows and ignores
  // others such as username.
  if (!set_purchases(jstr(body, "username"), body))
    return HttpReply::json(404, {{"ok", false}, {"error", "No such account."}});
  return HttpReply::json(200, {{"ok", true}});
}

std::shared_ptr<EventsModel> install_events(TestServer& server) {
  auto model = std::make_shared<EventsModel>(server);
  // The handlers keep the model alive as long as the server holds them.
  auto op = [&server, model](const char* name, OpReply (EventsModel::*fn)(ClientId, const Json&)) {
    server.set_op_handler(
        name, [model, fn](ClientId c, const ClientFrame& f) { return ((*model).*fn)(c, f.d); });
  };
  op("C2S_EVENT_CLAIM_ROOKIE", &EventsModel::claim_rookie);
  op("C2S_EVENT_BUY_ROOKIE_19K", &EventsModel::buy_rookie_pack);
  op("C2S_EVENT_CLAIM_FIRST_TOPUP", &EventsModel::claim_first_topup);
  op("C2S_EVENT_CLAIM_CUMUL", &EventsModel::claim_cumul);
  op("C2S_EVENT_CLAIM_GROWTH", &EventsModel::claim_growth);
  op("C2S_EVENT_CLAIM_BP", &EventsModel::claim_pass);
  op("C2S_CLAIM_AD_REWARD", &EventsModel::claim_daily);
  server.set_http_route("/api/test/login-day",
                        [model](const HttpRequestRecord& r) { return model->login_day_route(r); });
  server.set_http_route("/api/test/events",
                        [model](const HttpRequestRecord& r) { return model->purchases_route(r); });
  return model;
}

}  // namespace zv::testsrv
