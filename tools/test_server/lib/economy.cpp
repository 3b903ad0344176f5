/*
 * Handles shop purchases, pet upgrades, garage changes and coupon top-ups as read, check and write
 * passes over one account's profile. The three client ops hold op_mu_, resolve the account, test
 * the request against catalog_, bring trial expiry up to date through fresh_profile, and write
 * back with patch_profile. Their reply is built from the profile as it then stands, so a refusal
 * carries the current state too. Limited stock is shared by all accounts and sits outside the
 * profiles in stock_, under its own mutex. credit also writes the top-up fields of the events
 * record, which the events model reads when gifts are claimed.
 */
#include "tools/test_server/lib/economy.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#ifndef ZV_TEST_CATALOG_PATH
// A build may define this path itself. The fallback is relative, so it resolves against the
// directory the process runs in.
#define ZV_TEST_CATALOG_PATH "data/game_catalog.json"
#endif

namespace zv::testsrv {
namespace {

// These names are both the itemType a client sends and the catalog's array keys. buy checks
// against them before find_item, so a client cannot name some other section of the catalog.
constexpr const char* ITEM_TYPES[] = {"karts", "pets", "outfits", "refitItems"};
// add_defaults puts this kart in the inventory for good and equips it, and buy answers for it as
// if it were not in the catalog.
constexpr int64_t STARTER_KART = 10020;
constexpr int64_t MAX_PET_LEVEL = 30;
constexpr size_t MAX_INVENTORY = 500;  // a player buying tuning parts forever stays bounded

// The equipped set's key of each slot, and whether the garage may take it off.
struct SlotKey {
  const char* slot;
  const char* key;
  bool toggles;
};
// A slot that does not toggle can only be swapped for another item: sending the worn hair again is
// refused, while sending the worn glass sets glassId to 0.
constexpr SlotKey SLOTS[] = {{"kart", "kartId", false},     {"pet", "petId", false},
                             {"top", "topId", false},       {"hair", "hairId", false},
                             {"bottom", "bottomId", false}, {"glass", "glassId", true},
                             {"tail", "tailId", true},      {"wing", "wingId", true},
                             {"drift", "driftId", true},    {"underpan", "underpanId", true}};

// Also serves as the check of the category a client sends, since equip refuses when this returns
// null.
const SlotKey* slot_of(const std::string& slot) {
  for (const SlotKey& s : SLOTS)
    if (slot == s.slot) return &s;
  return nullptr;
}

struct Pack {
  const char* id;
  int64_t coupons, vnd;
};
constexpr Pack PACKS[] = {{"pack_20k", 200, 20000},    {"pack_50k", 520, 50000},
                          {"pack_100k", 1100, 100000}, {"pack_200k", 2300, 200000},
                          {"pack_500k", 6000, 500000}, {"pack_1m", 13000, 1000000}};

Json read_catalog(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  Json c = json_parse(text.str());
  // Anything other than an object is replaced by an empty one, so later lookups find no items and
  // purchases end in "Item not found."
  return c.is_object() ? c : Json::object();
}

std::string name_of(const Json& item) {
  // Without an English name the id stands in, as in "#10020".
  return jstr(item, "nameEn", "#" + std::to_string(jint(item, "id")));
}

// The inventory category an item of a shop tab is kept under.
std::string category_of(const std::string& item_type) {
  // Whatever matches none of the three becomes "outfit", so the caller must have checked the type
  // first. The result matters later: "refit" items may be held in several copies, and "kart" items
  // can raise the trial notice.
  if (item_type == "karts") return "kart";
  if (item_type == "pets") return "pet";
  if (item_type == "refitItems") return "refit";
  return "outfit";
}

}  // namespace

// Looks up the same table as pack_vnd, so one pack id gives both sides of a top-up: "pack_50k"
// credits 520 coupons here and adds 50000 to the VND total there.
int64_t pack_coupons(const std::string& pack_id) {
  for (const Pack& p : PACKS)
    if (pack_id == p.id) return p.coupons;
  return 0;
}

int64_t pack_vnd(const std::string& pack_id) {
  for (const Pack& p : PACKS)
    if (pack_id == p.id) return p.vnd;
  return 0;
}

Economy::Economy(TestServer& server, EconomyOptions opts)
    : server_(server), opts_(std::move(opts)), stock_(opts_.limited) {
  catalog_ = read_catalog(opts_.catalog_path.empty() ? ZV_TEST_CATALOG_PATH : opts_.catalog_path);
}

int64_t Economy::now() const {
  // A clock given in the options replaces the system clock for every expiry decision of this
  // class, which lets a trial run out without waiting.
  if (opts_.now_ms) return opts_.now_ms();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void Economy::add_defaults(Json& p) const {
  // Plain assignments: whatever p already held under these keys is replaced.
  p["gold"] = opts_.start_gold;
  p["coupons"] = opts_.start_coupons;
  Json equipped = Json::object();
  // 0 marks an empty slot. Each key is written, so the equipped set has the same fields for an
  // account that has put nothing on.
  for (const SlotKey& s : SLOTS) equipped[s.key] = 0;
  equipped["kartId"] = STARTER_KART;
  p["equipped"] = equipped;
  p["inventory"] =
      Json::array({{{"itemId", STARTER_KART}, {"category", "kart"}, {"expiresAt", 0}}});
  p["petLevels"] = Json::object();
  Json stock = Json::object();
  {
    // Copies the counts under the stock mutex, since a purchase may be lowering them at the same
    // moment. The ids become strings because JSON object keys are strings.
    std::lock_guard lock(stock_mu_);
    for (const auto& [id, e] : stock_)
      stock[std::to_string(id)] = {{"remaining", e.remaining}, {"max", e.max}};
  }
  p["globalShopStock"] = stock;
}

StockEntry Economy::stock(int64_t item_id) const {
  std::lock_guard lock(stock_mu_);
  auto it = stock_.find(item_id);
  // The explicit zeros matter, as a default StockEntry has a max of 5. A max of 0 tells an
  // unlimited item from a sold-out one, which by default looks like {0, 5} for item 20761.
  return it == stock_.end() ? StockEntry{0, 0} : it->second;
}

// A linear search that returns a pointer to the catalog's entry, or null when the section or the
// id is absent.
const Json* Economy::find_item(const std::string& item_type, int64_t id) const {
  for (const Json& item : jarr(catalog_, item_type))
    if (jint(item, "id", 0) == id) return &item;
  return nullptr;
}

// Works on copies of the inventory and events, and writes them back only if something differs.
// Callers hold op_mu_, so no other op of this class can change the profile between the read and
// the write.
Json Economy::fresh_profile(const std::string& username) {
  Json p = server_.profile_of(username);
  const int64_t t = now();
  Json inv = jarr(p, "inventory");
  Json warning;  // the trial kart's notice, when the inventory holds one
  bool changed = false;
  for (Json& item : inv) {
    const int64_t ends = jint(item, "expiresAt", 0);
    // An expiry of 0 or less means owned for good, so such items are neither flagged nor
    // announced.
    if (ends <= 0) continue;
    const bool out = ends <= t;
    // The expired item stays in the inventory with a flag, which equip later tests. The flag is
    // set once, so an item that ran out long ago does not cause a write on each call.
    if (out && !jbool(item, "expired", false)) item["expired"] = changed = true;
    if (jstr(item, "category") == "kart") {
      const Json* spec = find_item("karts", jint(item, "itemId", 0));
      const Json none = Json::object();
      const Json& k = spec ? *spec : none;
      // The names fall back to a generic trial kart when the catalog lacks the id. Hours are
      // rounded down: 5,400,000 ms left gives remainHours 1, and under an hour gives 0 with
      // expired still false. With several trial karts, the last in the inventory supplies the
      // notice.
      warning = {{"nameEn", jstr(k, "nameEn", "Trial Kart")},
                 {"nameVi", jstr(k, "nameVi", "Xe Thử")},
                 {"expired", out},
                 {"remainHours", out ? 0 : (ends - t) / 3600000}};
    }
  }
  Json events = jobj(p, "events");
  const Json* shown = jfind(events, "trialKartWarning");
  // Compares the notice with the stored one, so a running trial causes a write when its whole-hour
  // count or another field changes, not on each call. With no trial kart left, a stored notice is
  // removed.
  if (warning.is_null() ? shown != nullptr : (!shown || *shown != warning)) {
    if (warning.is_null())
      events.erase("trialKartWarning");
    else
      events["trialKartWarning"] = warning;
    changed = true;
  }
  if (changed) {
    server_.patch_profile(username, {{"inventory", inv}, {"events", events}});
    p = server_.profile_of(username);
  }
  return p;
}

Json Economy::result(const std::string& op, const std::string& username, const std::string& message,
                     bool open_topup) {
  // Reads the profile again, so a handler must patch before it builds its reply or the client
  // would receive the old balance.
  Json d = {{"profile", server_.profile_of(username)}, {"message", message}};
  if (op == "S2C_SHOP_RESULT") d["openTopupEvents"] = open_topup;
  return d;
}

OpReply Economy::buy(ClientId client, const Json& d) {
  std::lock_guard op_lock(op_mu_);
  const std::string user = server_.account_of(client);
  auto reply = [&](const std::string& msg, bool topup = false) {
    return OpReply::one(s2c_frame("S2C_SHOP_RESULT", result("S2C_SHOP_RESULT", user, msg, topup)));
  };
  if (user.empty()) return reply("Please sign in first.");
  const std::string type = jstr(d, "itemType");
  bool known_type = false;
  for (const char* t : ITEM_TYPES) known_type = known_type || type == t;
  const int64_t id = jint(d, "itemId", 0);
  const Json* item = known_type ? find_item(type, id) : nullptr;
  if (!item || id == STARTER_KART) return reply("Item not found.");
  // Only karts and pets are tested for the exclusive flag; outfits and refit items go on to the
  // price check.
  if ((type == "karts" || type == "pets") && jbool(*item, "exclusive", false))
    return reply("This item is not sold in the shop.");
  const std::string pay = jstr(d, "payWith");
  // pay is used below as the profile field to read and write, so nothing but these two names may
  // pass.
  if (pay != "gold" && pay != "coupons") return reply("Choose Gold or Coupons.");
  const int64_t price = jint(*item, pay == "gold" ? "priceGold" : "priceCoupons", 0);
  // A missing price reads as 0 and means the item is not sold in that currency, which also rules
  // out a free purchase.
  if (price <= 0) return reply(pay == "gold" ? "Not sold for Gold." : "Not sold for Coupons.");

  Json p = fresh_profile(user);
  Json inv = jarr(p, "inventory");
  const std::string category = category_of(type);
  // Refit items stack, so owning one does not block another. For the rest only a permanent copy
  // counts as owned, and a trial kart can still be bought.
  if (category != "refit")
    for (const Json& owned : inv)
      if (jint(owned, "itemId", 0) == id && jint(owned, "expiresAt", 0) <= 0)
        return reply("You already own " + name_of(*item) + ".");
  const int64_t balance = jint(p, pay, 0);
  // Only a shortage of coupons sets openTopupEvents, since coupons are what a top-up adds.
  if (balance < price)
    return reply(pay == "gold" ? "Not enough Gold." : "Not enough Coupons. Top up?",
                 pay == "coupons");
  {
    // Stock is taken after the balance check, so a player who cannot pay uses up no copy. With the
    // default {2, 5} for item 19298, two purchases succeed and the third is told it is sold out.
    std::lock_guard lock(stock_mu_);
    auto it = stock_.find(id);
    if (it != stock_.end()) {
      if (it->second.remaining <= 0) return reply("Sold out!");
      --it->second.remaining;
    }
  }
  // A bought copy replaces a trial or rented one of the same item.
  Json kept = Json::array();
  for (const Json& owned : inv)
    if (category == "refit" || jint(owned, "itemId", 0) != id) kept.push_back(owned);
  if (kept.size() < MAX_INVENTORY)
    kept.push_back({{"itemId", id}, {"category", category}, {"expiresAt", 0}});
  server_.patch_profile(user, {{pay, balance - price}, {"inventory", kept}});
  fresh_profile(user);  // a trial notice of the kart bought goes
  return reply("Bought " + name_of(*item) + "!");
}

OpReply Economy::upgrade_pet(ClientId client, const Json& d) {
  std::lock_guard op_lock(op_mu_);
  const std::string user = server_.account_of(client);
  auto reply = [&](const std::string& msg) {
    return OpReply::one(s2c_frame("S2C_SHOP_RESULT", result("S2C_SHOP_RESULT", user, msg)));
  };
  if (user.empty()) return reply("Please sign in first.");
  const int64_t id = jint(d, "petId", 0);
  Json p = fresh_profile(user);
  bool owned = false;
  // A trial pet does not count: its expiry is above 0, so only a permanent copy can be upgraded.
  for (const Json& item : jarr(p, "inventory"))
    owned = owned || (jint(item, "itemId", 0) == id && jint(item, "expiresAt", 0) <= 0);
  if (!owned || !find_item("pets", id)) return reply("You do not own this pet.");
  Json levels = jobj(p, "petLevels");
  // A pet without a stored level is at level 1, and stored values below 1 are raised to it.
  const int64_t level = std::max<int64_t>(1, jint(levels, std::to_string(id), 1));
  if (level >= MAX_PET_LEVEL) return reply("Your pet is at the top level.");
  // The price grows with the current level: 3,700 gold to leave level 1, and 37,300 for the last
  // step from 29 to 30.
  const int64_t cost = 2500 + 1200 * level;
  const int64_t gold = jint(p, "gold", 0);
  if (gold < cost) return reply("Not enough Gold.");
  levels[std::to_string(id)] = level + 1;
  server_.patch_profile(user, {{"gold", gold - cost}, {"petLevels", levels}});
  return reply("Pet level " + std::to_string(level + 1) + "!");
}

OpReply Economy::equip(ClientId client, const Json& d) {
  std::lock_guard op_lock(op_mu_);
  const std::string user = server_.account_of(client);
  auto reply = [&](const std::string& msg) {
    return OpReply::one(s2c_frame("S2C_GARAGE_SYNC", result("S2C_GARAGE_SYNC", user, msg)));
  };
  if (user.empty()) return reply("Please sign in first.");
  const std::string category = jstr(d, "category");
  const int64_t id = jint(d, "itemId", 0);
  const SlotKey* slot = slot_of(category);
  if (!slot || id <= 0) return reply("Nothing to equip.");
  // The item must fit the slot it is sent for.
  const Json* spec = category == "kart"  ? find_item("karts", id)
                     : category == "pet" ? find_item("pets", id)
                                         : find_item("outfits", id);
  // Outfits share one catalog section, so the item's own slot must match the one requested; an
  // outfit without a slot counts as a top.
  if (!spec || (category != "kart" && category != "pet" && jstr(*spec, "slot", "top") != category))
    return reply("That item does not go there.");
  // Must come before the search below, because the expired flag tested there is set by
  // fresh_profile.
  Json p = fresh_profile(user);
  // A copy that still runs wins over one that ran out.
  const Json* held = nullptr;
  for (const Json& item : jarr(p, "inventory"))
    if (jint(item, "itemId", 0) == id && (!held || jbool(*held, "expired", false))) held = &item;
  if (!held) return reply("You do not own this item.");
  if (jbool(*held, "expired", false)) return reply("The trial has run out.");
  Json equipped = jobj(p, "equipped");
  if (jint(equipped, slot->key, 0) == id) {
    if (!slot->toggles) return reply("Already equipped.");
    equipped[slot->key] = 0;
    server_.patch_profile(user, {{"equipped", equipped}});
    return reply("Taken off: " + name_of(*spec));
  }
  equipped[slot->key] = id;
  server_.patch_profile(user, {{"equipped", equipped}});
  return reply("Equipped: " + name_of(*spec));
}

bool Economy::credit(const std::string& username, int64_t coupons, int64_t vnd) {
  if (coupons <= 0) return false;
  int64_t added = 0;
  {
    // The lock covers the read through the patch, so two top-ups cannot both see the first-time
    // bonus as unused. It is released before the sessions are notified.
    std::lock_guard op_lock(op_mu_);
    if (!server_.find_account(username)) return false;
    Json p = server_.profile_of(username);
    Json events = jobj(p, "events");
    // The first top-up counts double.
    added = jbool(events, "firstTopupUnlocked", false) ? coupons : coupons * 2;
    // The first top-up readies its first gift day; the events model readies the next ones.
    if (!jbool(events, "firstTopupUnlocked", false) &&
        jarr(events, "firstTopupDaysReady").empty()) {
      events["firstTopupDaysReady"] = Json::array({1});
      events["hasFirstClaimable"] = true;
    }
    events["firstTopupUnlocked"] = true;
    // A negative amount adds nothing, so the total behind the cumulative chests cannot go down.
    events["totalRechargedVnd"] = jint(events, "totalRechargedVnd", 0) + std::max<int64_t>(0, vnd);
    server_.patch_profile(username,
                          {{"coupons", jint(p, "coupons", 0) + added}, {"events", events}});
  }
  const Json d = {{"addedCoupons", added}, {"profile", server_.profile_of(username)}};
  for (ClientId c : server_.clients_of(username)) server_.send_op(c, "S2C_PAYMENT_CREDITED", d);
  return true;
}

void Economy::grant(const std::string& username, int64_t item_id, const std::string& category,
                    int64_t expires_at_ms) {
  std::lock_guard op_lock(op_mu_);
  Json inv = jarr(server_.profile_of(username), "inventory");
  // A full inventory drops the item without a message. There is no check for duplicates, so a
  // trial may sit beside a permanent copy.
  if (inv.size() >= MAX_INVENTORY) return;
  inv.push_back({{"itemId", item_id}, {"category", category}, {"expiresAt", expires_at_ms}});
  server_.patch_profile(username, {{"inventory", inv}});
}

HttpReply Economy::credit_route(const HttpRequestRecord& req) {
  const Json body = req.json();
  const std::string user = jstr(body, "username");
  const std::string pack = jstr(body, "pack");
  // A pack id takes precedence over a bare amount. An unknown pack yields 0 coupons and so fails
  // the range check below.
  const int64_t coupons = pack.empty() ? jint(body, "coupons", 0) : pack_coupons(pack);
  if (coupons <= 0 || coupons > 1000000)
    return HttpReply::json(400, {{"ok", false}, {"error", "Unknown pack or amount."}});
  // A bare amount may name what it was paid in VND, for the cumulative total.
  const int64_t vnd =
      pack.empty() ? std::clamp<int64_t>(jint(body, "vnd", 0), 0, 100000000) : pack_vnd(pack);
  // The amount is already known to be positive, so false here can only mean that the account does
  // not exist.
  if (!credit(user, coupons, vnd))
    return HttpReply::json(404, {{"ok", false}, {"error", "No such account."}});
  return HttpReply::json(200, {{"ok", true}});
}

std::shared_ptr<Economy> install_economy(TestServer& server, EconomyOptions opts) {
  auto economy = std::make_shared<Economy>(server, std::move(opts));
  std::weak_ptr<Economy> weak = economy;
  // The handlers keep the economy alive as long as the server holds them.
  server.add_profile_layer([weak](Json& p) {
    if (auto e = weak.lock()) e->add_defaults(p);
  });
  server.set_op_handler(
      "C2S_SHOP_BUY", [economy](ClientId c, const ClientFrame& f) { return economy->buy(c, f.d); });
  server.set_op_handler("C2S_PET_UPGRADE", [economy](ClientId c, const ClientFrame& f) {
    return economy->upgrade_pet(c, f.d);
  });
  server.set_op_handler("C2S_GARAGE_EQUIP", [economy](ClientId c, const ClientFrame& f) {
    return economy->equip(c, f.d);
  });
  server.set_http_route("/api/test/credit",
                        [economy](const HttpRequestRecord& r) { return economy->credit_route(r); });
  return economy;
}

}  // namespace zv::testsrv
