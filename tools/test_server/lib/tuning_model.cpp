/*
 * Prices and rolls the steps of kart tuning. An upgrade is checked against the sender's profile,
 * priced from the level held, and written back as one patch with the new balance and, on success,
 * the new level. The reply then reads the profile again, so it shows the result. The generator and
 * each read-then-write of a profile stay under the model's mutex.
 */
#include "tools/test_server/lib/tuning_model.h"

#include <algorithm>

namespace zv::testsrv {
namespace {

constexpr const char* BRANCHES[] = {"speed", "jet", "accu", "wjet", "sjet"};
constexpr int MAX_LEVEL = 29;
constexpr int64_t STARTER_KART = 10020;

// Needs den above 0. Division truncates towards zero and the remainder takes num's sign, so 7/2 is
// 3 rest 1 and becomes 4, while -7/2 becomes -4.
int64_t round_half_away(int64_t num, int64_t den) {
  const int64_t q = num / den, r = num % den;
  if (2 * (r < 0 ? -r : r) >= den) return num < 0 ? q - 1 : q + 1;
  return q;
}

int64_t equipped_kart(const Json& profile) {
  const int64_t id = jint(jobj(profile, "equipped"), "kartId", STARTER_KART);
  return id > 0 ? id : STARTER_KART;
}

}  // namespace

// At level 12 with 15 percent off, the base is 7500 + 1400 * 2 = 10300 and the price 8755. The
// floor of 500 holds even at a full discount.
int64_t refit_step_gold(int level, int64_t discount_pct) {
  const int l = std::clamp(level, 0, MAX_LEVEL - 1);
  const int64_t base = l < 10   ? 2500 + 450 * l
                       : l < 20 ? 7500 + 1400 * (l - 10)
                                : 24000 + 3500 * (l - 20);
  const int64_t d = std::clamp<int64_t>(discount_pct, 0, 100);
  return std::max<int64_t>(500, round_half_away(base * (100 - d), 100));
}

// In percent: 100 down to 73 over levels 0 to 9, 55 to 28 over 10 to 19, then 18 to 6. At level 21
// the 1.5 to take off rounds to 2, giving 16.
int refit_step_chance(int level) {
  const int l = std::clamp(level, 0, MAX_LEVEL - 1);
  if (l < 10) return 100 - 3 * l;
  if (l < 20) return 55 - 3 * (l - 10);
  return 18 - static_cast<int>(round_half_away(3 * (l - 20), 2));
}

int64_t refit_step_coupons(int level) {
  const int l = std::clamp(level, 0, MAX_LEVEL - 1);
  return l < 10 ? 15 : l < 20 ? 40 : 95;
}

TuningModel::TuningModel(TestServer& server, TuningOptions opts)
    : server_(server), rng_(opts.seed) {}

void TuningModel::show_equipped(Json& p) const {
  p["kartRefit"] = jobj(jobj(p, "kartRefitByKart"), std::to_string(equipped_kart(p)));
}

void TuningModel::set_level(const std::string& username, int64_t kart_id, const std::string& branch,
                            int level) {
  std::lock_guard lock(mu_);
  Json all = jobj(server_.profile_of(username), "kartRefitByKart");
  Json levels = jobj(all, std::to_string(kart_id));
  levels[branch] = std::clamp(level, 0, MAX_LEVEL);
  all[std::to_string(kart_id)] = levels;
  server_.patch_profile(username, {{"kartRefitByKart", all}});
}

OpReply TuningModel::upgrade(ClientId client, const Json& d) {
  std::lock_guard lock(mu_);
  const std::string user = server_.account_of(client);
  auto reply = [&](bool ok, int new_val, const std::string& msg, bool topup = false) {
    Json body = {{"ok", ok}, {"message", msg}, {"openTopup", topup}};
    if (ok) body["newVal"] = new_val;
    if (!user.empty()) body["profile"] = server_.profile_of(user);
    return OpReply::one(s2c_frame("S2C_REFIT_RESULT", body));
  };
  if (user.empty()) return reply(false, 0, "Please sign in first.");
  const Json p = server_.profile_of(user);
  // A request without kartId reads as 0 and is refused below, since equipped_kart returns only ids
  // above 0.
  const int64_t kart = jint(d, "kartId", 0);
  if (kart != equipped_kart(p)) return reply(false, 0, "Equip this kart to tune it.");
  const std::string branch = jstr(d, "statKey");
  if (std::find(std::begin(BRANCHES), std::end(BRANCHES), branch) == std::end(BRANCHES))
    return reply(false, 0, "Unknown tuning branch.");
  const std::string pay = jstr(d, "payWith");
  if (pay != "gold" && pay != "coupons") return reply(false, 0, "Choose Gold or Coupons.");
  Json all = jobj(p, "kartRefitByKart");
  Json levels = jobj(all, std::to_string(kart));
  const int level = static_cast<int>(std::clamp<int64_t>(jint(levels, branch, 0), 0, MAX_LEVEL));
  if (level >= MAX_LEVEL) return reply(false, 0, "This branch is already at +29.");

  const bool gold = pay == "gold";
  const int64_t price =
      gold ? refit_step_gold(level, jint(p, "vipRefitDiscountPct", 0)) : refit_step_coupons(level);
  const int64_t balance = jint(p, pay, 0);
  if (balance < price)
    return reply(false, 0, gold ? "Not enough Gold to tune." : "Not enough Coupons. Top up?",
                 !gold);
  // Gold buys a try at the shown chance; coupons buy the level outright.
  const bool success = !gold || static_cast<int>(rng_() % 100) < refit_step_chance(level);
  // The roll is 0 to 99, so a chance of 73 wins on 0 to 72. A coupon step skips the draw and
  // leaves the seeded sequence where it was. The price is taken whether or not the roll won.
  Json patch = {{pay, balance - price}};
  if (success) {
    levels[branch] = level + 1;
    all[std::to_string(kart)] = levels;
    patch["kartRefitByKart"] = all;
  }
  server_.patch_profile(user, patch);
  if (!success) return reply(false, 0, "Tuning failed. The parts are spent: try again!");
  return reply(true, level + 1, "Tuned +" + std::to_string(level + 1) + "!");
}

std::shared_ptr<TuningModel> install_tuning(TestServer& server, TuningOptions opts) {
  auto model = std::make_shared<TuningModel>(server, opts);
  // The op handler owns the model and the profile view only watches it, so the view does nothing
  // once the last owner is gone.
  std::weak_ptr<TuningModel> weak = model;
  server.add_profile_view([weak](Json& p) {
    if (auto m = weak.lock()) m->show_equipped(p);
  });
  server.set_op_handler("C2S_REFIT_UPGRADE", [model](ClientId c, const ClientFrame& f) {
    return model->upgrade(c, f.d);
  });
  return model;
}

}  // namespace zv::testsrv
