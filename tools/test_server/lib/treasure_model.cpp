/*
 * Opens a lottery box for an account: takes the price, draws a prize by weight and writes the
 * outcome to the profile. open() works on one snapshot of the profile and gathers price, pity
 * counter and prize in a single patch, which it applies before building the reply, so the reply
 * shows the new balances. Prizes and roulette pictures come from the same seeded generator, so a
 * run repeats only if the same boxes are opened in the same order with the same options.
 */
#include "tools/test_server/lib/treasure_model.h"

#include <algorithm>
#include <vector>

namespace zv::testsrv {
namespace {

constexpr size_t MAX_INVENTORY = 500;
constexpr int64_t DUPLICATE_GOLD = 8000;  // paid for a kart or pet already held for good

// Weights are relative and need not add up to a fixed sum, though here they total 100. Each table
// needs at least one rare prize with a positive weight, or a rare-only draw would divide by zero.
const std::vector<TreasurePrize> GOLD_BOX = {
    {"gold", 5000, "5,000 Gold", "5.000 Vàng", false, 30},
    {"coupons", 50, "50 Coupons", "50 Xu", false, 15},
    {"refit", 30001, "Sport Spark Plug", "Bugi Thể Thao", false, 15},
    {"refit", 30002, "Grip Tyres", "Lốp Bám Đường", false, 10},
    {"kart", 11147, "Sandstorm", "Bão Cát", false, 8},
    {"kart", 10900, "Red Bolt", "Tia Chớp Đỏ", false, 8},
    {"kart", 11371, "Fire Phoenix", "Phượng Hoàng Lửa", true, 4},
    {"kart", 12258, "Silver Wolf", "Sói Bạc", true, 4},
    {"pet", 14336, "Fire Fox", "Cáo Lửa", true, 6},
};

const std::vector<TreasurePrize> ROYAL_BOX = {
    {"kart", 11376, "Ice Crystal", "Băng Tinh", true, 6},
    {"kart", 20761, "Blue Plasma", "Plasma Xanh", true, 6},
    {"kart", 11371, "Fire Phoenix", "Phượng Hoàng Lửa", true, 12},
    {"kart", 12258, "Silver Wolf", "Sói Bạc", true, 12},
    {"pet", 14336, "Fire Fox", "Cáo Lửa", true, 10},
    {"pet", 14337, "Baby Dragon", "Rồng Con", true, 10},
    {"gold", 20000, "20,000 Gold", "20.000 Vàng", false, 22},
    {"coupons", 200, "200 Coupons", "200 Xu", false, 22},
};

const std::vector<TreasurePrize>& box_table(const std::string& box) {
  return box == "royal" ? ROYAL_BOX : GOLD_BOX;
}

std::string icon_of(const TreasurePrize& p) {
  const std::string kind = p.kind;
  if (kind == "gold") return "assets/ui/pro_icons/ic_gold.png";
  if (kind == "coupons") return "assets/ui/pro_icons/ic_gem.png";
  return "assets/icons/items/" + std::to_string(p.id) + ".png";
}

}  // namespace

TreasureModel::TreasureModel(TestServer& server, TreasureOptions opts)
    : server_(server), opts_(opts), rng_(opts.seed) {}

// Sets the three keys whatever the profile already holds. It reads only the options, which do not
// change after construction, so it needs no lock.
void TreasureModel::add_defaults(Json& p) const {
  p["freeRoyalOrbs"] = opts_.start_free_orbs;
  p["royalPityProgress"] = 0;
  p["royalPityMax"] = opts_.pity_max;
}

void TreasureModel::force_next(const std::string& box, int64_t prize_id) {
  std::lock_guard lock(mu_);
  forced_box_ = box;
  forced_id_ = prize_id;
}

// Expects the caller to hold `mu_`, since it uses the generator and the forced prize.
const TreasurePrize& TreasureModel::draw(const std::string& box, bool rare_only) {
  const std::vector<TreasurePrize>& table = box_table(box);
  if (forced_box_ == box) {
    // A forced prize is used up by the next draw from its box, even if the table lacks the id, in
    // which case the normal draw follows. When found, it skips the rare-only rule and takes no
    // random number.
    forced_box_.clear();
    for (const TreasurePrize& p : table)
      if (p.id == forced_id_) return p;
  }
  int total = 0;
  for (const TreasurePrize& p : table) total += (!rare_only || p.rare) ? p.weight : 0;
  // Walks the table, subtracting weights. In the gold box a roll of 47 passes gold (47 - 30 = 17)
  // and coupons (17 - 15 = 2), then stops at the Sport Spark Plug because 2 < 15. In a rare-only
  // royal draw the total is 56 instead of 100.
  int roll = static_cast<int>(rng_() % static_cast<uint64_t>(total));
  for (const TreasurePrize& p : table) {
    if (rare_only && !p.rare) continue;
    if (roll < p.weight) return p;
    roll -= p.weight;
  }
  return table.front();
}

std::string TreasureModel::grant(const Json& profile, const TreasurePrize& prize,
                                 Json& patch) const {
  const std::string kind = prize.kind;
  if (kind == "gold" || kind == "coupons") {
    // The patch comes first because it may already hold the balance after paying. With 12,000 gold
    // and a price of 10,000 it holds 2,000, so a 5,000 prize gives 7,000; starting from the
    // profile would give 17,000 and undo the price.
    patch[kind] = jint(patch.contains(kind) ? patch : profile, kind, 0) + prize.id;
    return std::string("You won ") + prize.name_en + "!";
  }
  Json inv = jarr(profile, "inventory");
  // Refit items skip the duplicate check and gain another entry each time. For karts and pets only
  // a copy without an expiry counts as held, so a timed one does not turn the prize into gold.
  if (kind != "refit")
    for (const Json& held : inv)
      if (jint(held, "itemId", 0) == prize.id && jint(held, "expiresAt", 0) <= 0) {
        patch["gold"] = jint(patch.contains("gold") ? patch : profile, "gold", 0) + DUPLICATE_GOLD;
        // The amount is written out in the text, so it has to change together with DUPLICATE_GOLD.
        return std::string("You won ") + prize.name_en + " again: +8,000 Gold instead!";
      }
  if (inv.size() < MAX_INVENTORY) {
    inv.push_back({{"itemId", prize.id}, {"category", kind}, {"expiresAt", 0}});
    patch["inventory"] = inv;
  }
  return std::string("You won ") + prize.name_en + (prize.rare ? "! JACKPOT!" : "!");
}

Json TreasureModel::result(const std::string& user, bool ok, const std::string& message,
                           const TreasurePrize* prize, const std::string& box) {
  Json d = {{"ok", ok}, {"message", message}, {"profile", server_.profile_of(user)}};
  if (!ok || !prize) return d;
  d["iconPath"] = icon_of(*prize);
  d["itemNameEn"] = prize->name_en;
  d["itemNameVi"] = prize->name_vi;
  d["isRare"] = prize->rare;
  Json pool = Json::array();
  // Pictures are picked evenly, not by weight, so they do not show the odds. Each pick also
  // advances the generator, so another `pool_size` changes the prizes drawn later.
  for (size_t i = 0; i < opts_.pool_size; ++i) {
    const std::vector<TreasurePrize>& table = box_table(box);
    const TreasurePrize& p = table[rng_() % table.size()];
    pool.push_back({{"iconPath", icon_of(p)}, {"nameEn", p.name_en}, {"nameVi", p.name_vi}});
  }
  d["roulettePool"] = pool;
  return d;
}

OpReply TreasureModel::open(ClientId client, const Json& d) {
  std::lock_guard lock(mu_);
  const std::string user = server_.account_of(client);
  auto reply = [](const Json& body) {
    return OpReply::one(s2c_frame("S2C_TREASURE_RESULT", body));
  };
  if (user.empty()) return reply({{"ok", false}, {"message", "Please sign in first."}});
  const std::string box = jstr(d, "boxType");
  if (box != "gold" && box != "royal")
    return reply(result(user, false, "Unknown box.", nullptr, box));
  const Json p = server_.profile_of(user);
  // Nothing reaches the account until this patch is applied, so the refusals below leave balance,
  // counter and generator untouched.
  Json patch = Json::object();
  bool guaranteed = false;
  if (box == "gold") {
    const int64_t gold = jint(p, "gold", 0);
    if (gold < opts_.chest_gold)
      return reply(result(user, false, "Not enough Gold for the Treasure Chest.", nullptr, box));
    patch["gold"] = gold - opts_.chest_gold;
  } else {
    // A free spin goes first; the server decides what is spent.
    const int64_t free_orbs = jint(p, "freeRoyalOrbs", 0);
    const int64_t coupons = jint(p, "coupons", 0);
    if (free_orbs > 0)
      patch["freeRoyalOrbs"] = free_orbs - 1;
    else if (coupons >= opts_.orb_coupons)
      patch["coupons"] = coupons - opts_.orb_coupons;
    else
      return reply(result(user, false, "Not enough Coupons for the Royal Orb.", nullptr, box));
    const int64_t max = std::max<int64_t>(1, jint(p, "royalPityMax", opts_.pity_max));
    // The counter holds royal draws since the last rare prize. With a maximum of 15, a stored 14
    // makes this the fifteenth draw and limits it to rare prizes.
    guaranteed = jint(p, "royalPityProgress", 0) + 1 >= max;
  }
  const TreasurePrize& prize = draw(box, guaranteed);
  // A rare prize, guaranteed or not, starts the counter again.
  if (box == "royal")
    patch["royalPityProgress"] = prize.rare ? 0 : jint(p, "royalPityProgress", 0) + 1;
  const std::string message = grant(p, prize, patch);
  server_.patch_profile(user, patch);
  return reply(result(user, true, message, &prize, box));
}

std::shared_ptr<TreasureModel> install_treasure(TestServer& server, TreasureOptions opts) {
  auto model = std::make_shared<TreasureModel>(server, opts);
  // The layer holds a weak pointer, so only the handler and the caller keep the model alive; once
  // it is gone the layer adds nothing.
  std::weak_ptr<TreasureModel> weak = model;
  server.add_profile_layer([weak](Json& p) {
    if (auto m = weak.lock()) m->add_defaults(p);
  });
  server.set_op_handler("C2S_OPEN_TREASURE_BOX",
                        [model](ClientId c, const ClientFrame& f) { return model->open(c, f.d); });
  return model;
}

}  // namespace zv::testsrv
