/*
 * Keeps auction lots in a map behind one mutex and answers the list and bid ops from it. No timer
 * closes lots: a list request, a signed-in user's bid or a direct settle call removes the ended
 * ones and tops the map up from the seeds. Changes to the lots happen under the lock and collect
 * notices; refunds, prizes and messages go out through the server after the lock is released.
 */
#include "tools/test_server/lib/auction_model.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <vector>

namespace zv::testsrv {
namespace {

struct LotSeed {
  int64_t item_id;
  const char* en;
  const char* vi;
  int64_t start;
  const char* category;  // the inventory category the winner keeps it under
};
// Used in order and then from the top again, so the seventh seeded lot repeats the first. An
// item_id of 0 gives the winner a notice but nothing in the inventory.
constexpr LotSeed SEEDS[] = {
    {10590, "Blue Shark Kart", "Xe Cá Mập Xanh", 1000, "kart"},
    {15456, "Phoenix Wings", "Cánh Phượng", 300, "outfit"},
    {11371, "Storm Pet", "Thú Bão", 400, "pet"},
    {14337, "Royal Tail", "Đuôi Hoàng Gia", 2500, "outfit"},
    {0, "Mystery Crate", "Rương Bí Ẩn", 500, "outfit"},
    {10590, "Shark Replica", "Bản Sao Cá Mập", 1500, "kart"},
};

// Wall-clock time, because clients receive ends_at as endsAt.
int64_t now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// bidder_user is the account that refunds and prizes go to, empty while nobody leads; json()
// leaves it out and sends the uid and display name.
struct Lot {
  int64_t id = 0, item_id = 0, start = 1000, current = 1000, bidder_uid = 0, ends_at = 0;
  std::string en, vi, bidder_name, bidder_user, category = "outfit";
  Json json() const {
    return {{"id", id},
            {"itemId", item_id},
            {"nameEn", en},
            {"nameVi", vi},
            {"startPrice", start},
            {"currentBid", current},
            {"bidderId", bidder_uid},
            {"bidderName", bidder_name},
            {"endsAt", ends_at}};
  }
  // A start of 300 gives 700, since 300 + 400 beats 600; a start of 1000 gives 2000.
  int64_t buyout() const { return std::max(start + 400, 2 * start); }
};

// What a user is owed once the lock is released: an outbid notice carries a refund and no item, a
// win carries an item and no refund.
struct Notice {
  std::string user, text;
  int64_t refund = 0;    // coupons given back with it
  int64_t won_item = 0;  // item id put into the user's inventory with it, 0: none
  std::string category;  // the won item's inventory category
};

constexpr size_t MAX_INVENTORY = 500;  // a winner's inventory is not grown past this

}  // namespace

struct AuctionServer::Model {
  Model(TestServer& s, AuctionOptions o) : server(s), opts(o) {}
  TestServer& server;
  AuctionOptions opts;
  mutable std::mutex mu;  // over the lots; never held while calling the server
  std::map<int64_t, Lot> lots;
  int64_t next_id = 1;
  size_t next_seed = 0;

  // The caller holds mu. The lot opens with its current bid equal to the start price and no
  // leader.
  void add_seeded_locked(int64_t now, int64_t minutes) {
    const LotSeed& s = SEEDS[next_seed++ % std::size(SEEDS)];
    Lot lot;
    lot.id = next_id++;
    lot.item_id = s.item_id;
    lot.en = s.en;
    lot.vi = s.vi;
    lot.start = lot.current = s.start;
    lot.category = s.category;
    lot.ends_at = now + minutes * 60000;
    lots[lot.id] = lot;
  }

  Json list_locked() const {
    Json out = Json::array();
    for (const auto& [id, lot] : lots) out.push_back(lot.json());
    return out;
  }

  // Closes the lots past their end (and a lot bought out), each won by its leader; fresh lots
  // keep the count.
  void settle_locked(int64_t now, std::vector<Notice>& notices) {
    for (auto it = lots.begin(); it != lots.end();) {
      if (it->second.ends_at > now) {
        ++it;
        continue;
      }
      // A lot nobody leads closes silently. The notice copies what it needs here, before the erase
      // destroys the lot.
      if (!it->second.bidder_user.empty())
        notices.push_back(
            {it->second.bidder_user,
             "♦ You won " + it->second.en + " for " + std::to_string(it->second.current) + " CP!",
             0, it->second.item_id, it->second.category});
      it = lots.erase(it);
    }
    while (static_cast<int>(lots.size()) < opts.lots) add_seeded_locked(now, opts.minutes_step * 2);
  }

  // The item is stored and the profile synced before the text is sent. A user with no connected
  // client still gets the coupons and the item, just no message.
  void deliver(const std::vector<Notice>& notices) {
    for (const Notice& n : notices) {
      if (n.refund > 0) server.credit(n.user, {{"coupons", n.refund}});
      if (n.won_item > 0) {
        Json inv = jarr(server.profile_of(n.user), "inventory");
        if (inv.size() < MAX_INVENTORY) {
          inv.push_back({{"itemId", n.won_item}, {"category", n.category}, {"expiresAt", 0}});
          server.patch_profile(n.user, {{"inventory", inv}});
          server.push_profile_sync(n.user);
        }
      }
      for (ClientId c : server.clients_of(n.user)) server.push_system_notice(c, n.text);
    }
  }
};

AuctionServer::AuctionServer(TestServer& server, AuctionOptions opts)
    : model_(std::make_shared<Model>(server, opts)) {
  std::lock_guard lock(model_->mu);
  const int64_t now = now_ms();
  // With the default options the six lots end 61, 106, 151, 196, 241 and 286 minutes from now.
  for (int i = 0; i < opts.lots; ++i)
    model_->add_seeded_locked(now, opts.first_minutes + i * opts.minutes_step);
}

Json AuctionServer::auctions() const {
  std::lock_guard lock(model_->mu);
  return model_->list_locked();
}

void AuctionServer::set_lot(const Json& a) {
  std::lock_guard lock(model_->mu);
  Lot lot;
  lot.id = jint(a, "id", model_->next_id);
  // Keeps next_id above the ids in use, so a later seeded lot cannot overwrite this one: after id
  // 50 the next is at least 51.
  model_->next_id = std::max(model_->next_id, lot.id + 1);
  lot.item_id = jint(a, "itemId");
  lot.en = jstr(a, "nameEn");
  lot.vi = jstr(a, "nameVi");
  lot.category = jstr(a, "category", "outfit");
  lot.start = jint(a, "startPrice", 1000);
  lot.current = jint(a, "currentBid", lot.start);
  lot.ends_at = jint(a, "endsAt", now_ms() + 3600000);
  model_->lots[lot.id] = lot;
}

size_t AuctionServer::settle(int64_t now) {
  std::vector<Notice> notices;
  size_t before = 0;
  {
    std::lock_guard lock(model_->mu);
    // Counted before settling, with the same boundary as settle_locked, because the refill there
    // hides how many lots were removed.
    for (const auto& [id, lot] : model_->lots) before += lot.ends_at <= now;
    model_->settle_locked(now, notices);
  }
  model_->deliver(notices);
  return before;
}

std::shared_ptr<AuctionServer> install_auctions(TestServer& server, AuctionOptions opts) {
  auto house = std::make_shared<AuctionServer>(server, opts);
  // The handlers share ownership of the model, so the lots do not depend on the returned
  // AuctionServer staying alive.
  std::shared_ptr<AuctionServer::Model> m = house->model_;
  // Settles before listing, so ended lots are not shown. The caller must deliver the notices this
  // adds, after it returns.
  auto list_frame = [m](std::vector<Notice>& notices) {
    std::lock_guard lock(m->mu);
    m->settle_locked(now_ms(), notices);
    return s2c_frame("S2C_AUCTION_DATA", {{"auctions", m->list_locked()}});
  };
  server.set_op_handler("C2S_AUCTION_LIST", [m, list_frame](ClientId, const ClientFrame&) {
    std::vector<Notice> notices;
    OpReply reply = OpReply::one(list_frame(notices));
    m->deliver(notices);
    return reply;
  });
  server.set_op_handler(
      "C2S_AUCTION_BID", [&server, m, list_frame](ClientId c, const ClientFrame& f) {
        const std::string user = server.account_of(c);
        if (user.empty()) return OpReply::none();
        const Json profile = server.profile_of(user);
        const int64_t uid = jint(profile, "id");
        const int64_t bid = jint(f.d, "bidCoupons");
        std::vector<Notice> notices;
        std::string refusal;
        int64_t charge = 0;
        {
          std::lock_guard lock(m->mu);
          // Settling before the lookup means a bid on an ended lot is refused as not found instead
          // of reviving it.
          m->settle_locked(now_ms(), notices);
          auto it = m->lots.find(jint(f.d, "auctionId"));
          if (it == m->lots.end()) {
            refusal = "Không tìm thấy phiên đấu giá / Auction not found.";
          } else {
            Lot& lot = it->second;
            const bool buyout = bid >= lot.buyout();
            // What the bidder already holds on this lot counts toward the new bid.
            const int64_t held = lot.bidder_user == user ? lot.current : 0;
            // With a current bid of 1000, 1100 passes and 1099 is refused. A buyout bid skips this
            // minimum step.
            if (!buyout && bid < lot.current + 100) {
              refusal = "Giá phải cao hơn " + std::to_string(lot.current + 99) +
                        " Xu / Bid must be above " + std::to_string(lot.current + 99) + " CP.";
            } else if (jint(profile, "coupons") + held < bid) {
              refusal = "Không đủ Xu / Not enough coupons.";
            } else {
              // Must come before lot.current is overwritten, since the old leader's refund is that
              // amount. Leaders raising their own bid get no refund; held covers it.
              if (!lot.bidder_user.empty() && lot.bidder_user != user)
                notices.push_back(
                    {lot.bidder_user,
                     "♦ Outbid on " + lot.en + "! " + std::to_string(lot.current) + " CP refunded.",
                     lot.current});
              // A leader at 1200 who bids 1500 pays 300 more; anyone else pays the full 1500.
              charge = bid - held;
              lot.current = bid;
              lot.bidder_uid = uid;
              lot.bidder_user = user;
              lot.bidder_name = jstr(profile, "nickname", "Racer");
              if (buyout) lot.ends_at = 0;  // settled below
            }
          }
        }
        // The settling above may have closed other lots already, so their notices must go out even
        // though this bid failed.
        if (!refusal.empty()) {
          m->deliver(notices);
          server.push_system_notice(c, refusal);
          return OpReply::none();
        }
        if (charge != 0) server.credit(user, {{"coupons", -charge}});
        // This second settling closes a lot just bought out, whose ends_at is 0, and adds the win
        // to the notices.
        OpReply reply = OpReply::one(list_frame(notices));
        m->deliver(notices);
        return reply;
      });
  return house;
}

}  // namespace zv::testsrv
