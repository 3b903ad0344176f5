// The shop's economy, per account and in memory, priced by the content catalog: gold and coupons,
// the inventory with its equipped slots and trial expiry, limited server-wide stock, pet levels
// and coupon top-ups. Every account's state lives in its profile (patch_profile), so the welcome,
// the rooms and the race read the same gold and equipped kart.
//   C2S_SHOP_BUY {itemType, itemId, payWith}  -> S2C_SHOP_RESULT {profile, message,
//   openTopupEvents} C2S_PET_UPGRADE {petId}                   -> S2C_SHOP_RESULT {profile,
//   message} C2S_GARAGE_EQUIP {category, itemId}       -> S2C_GARAGE_SYNC {profile, message} POST
//   /api/test/credit {username, pack | coupons [, vnd]}  (test only: no payment behind it)
//                                             -> S2C_PAYMENT_CREDITED {addedCoupons, profile}
//
//   auto economy = install_economy(server);          // the catalog of data/, 50,000 gold to start
//   economy->grant(user, 11371, "kart", expiry_ms);  // a trial kart that runs out then
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "tools/test_server/lib/test_server.h"

namespace zv::testsrv {

struct StockEntry {
  int64_t remaining = 0;  // copies left on the whole server, >= 0
  int64_t max = 5;        // copies for sale in all
};

struct EconomyOptions {
  std::string catalog_path = "";  // "": the game's data/game_catalog.json
  int64_t start_gold = 50000;     // what a new account holds
  int64_t start_coupons = 500;
  // Limited items by catalog id; the rest are sold without a limit.
  std::map<int64_t, StockEntry> limited = {{19298, {2, 5}}, {20761, {0, 5}}};
  std::function<int64_t()> now_ms = {};  // Unix ms of the trial expiry; the system clock when unset
};

// The coupons a top-up pack credits (before the first top-up's double); 0 for an unknown pack.
int64_t pack_coupons(const std::string& pack_id);
int64_t pack_vnd(const std::string& pack_id);

class Economy {
 public:
  Economy(TestServer& server, EconomyOptions opts);
  // Ops and the credit route, on the server thread
  OpReply buy(ClientId client, const Json& d);
  OpReply upgrade_pet(ClientId client, const Json& d);
  OpReply equip(ClientId client, const Json& d);
  HttpReply credit_route(const HttpRequestRecord& req);
  // For tests and the route, from any thread
  // Credits coupons (the first top-up doubled) and tells the account's sessions; false without
  // such an account or for an amount of 0 or less.
  bool credit(const std::string& username, int64_t coupons, int64_t vnd = 0);
  // Puts an item in the inventory; expires_at_ms 0 owns it for good.
  void grant(const std::string& username, int64_t item_id, const std::string& category,
             int64_t expires_at_ms = 0);
  StockEntry stock(int64_t item_id) const;  // remaining 0, max 0 for an unlimited item
  const Json& catalog() const { return catalog_; }
  void add_defaults(Json& profile) const;  // the profile layer: starting funds, stock

 private:
  int64_t now() const;
  const Json* find_item(const std::string& item_type, int64_t id) const;
  // The account's profile with trial expiry brought up to date (written back when it changed).
  Json fresh_profile(const std::string& username);
  Json result(const std::string& op, const std::string& username, const std::string& message,
              bool open_topup = false);

  TestServer& server_;
  EconomyOptions opts_;
  Json catalog_ = Json::object();
  std::mutex op_mu_;  // one change at a time; taken before the server's lock, never inside it
  mutable std::mutex stock_mu_;  // the stock alone; taken inside the server's lock
  std::map<int64_t, StockEntry> stock_;
};

// Answers the economy's ops and the credit route on the server; lives as long as the server does.
std::shared_ptr<Economy> install_economy(TestServer& server, EconomyOptions opts = {});

}  // namespace zv::testsrv
