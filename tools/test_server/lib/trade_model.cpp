/*
 * Keeps the running trades in one map and moves each through its states as the two players'
 * messages arrive. A request creates the record and invites the target; respond, lock, confirm and
 * cancel share a wrapper that finds the sender's trade, runs a small rule on it under the mutex
 * and then sends the resulting frames. A rule returns a refusal text, or an empty text after
 * queuing its frames. Confirm has a second layer in front, which checks balances and moves the
 * amounts when the confirmation is the completing one.
 */
#include "tools/test_server/lib/trade_model.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace zv::testsrv {
namespace {

// One player's half of a trade. `gold` and `coupons` are what the player offers, not what they
// own, and stay 0 until the offer is locked.
struct Side {
  std::string user;
  int64_t uid = 0;
  int64_t gold = 0, coupons = 0;
  bool locked = false, confirmed = false;
};

struct TradeRec {
  std::string id;
  Side a, b;  // a: the requester
  bool accepted = false;
  // Carries amounts and flags but no names or uids; the invited player learns who is asking from
  // the `fromName` that the request handler adds.
  Json json() const {
    return {{"id", id},
            {"aGold", a.gold},
            {"aCoupons", a.coupons},
            {"aLocked", a.locked},
            {"aConfirmed", a.confirmed},
            {"bGold", b.gold},
            {"bCoupons", b.coupons},
            {"bLocked", b.locked},
            {"bConfirmed", b.confirmed}};
  }
};

// A frame to one account's sessions.
struct Outgoing {
  std::string user;
  std::string frame;
};

// `extra` is taken by value and filled in, so a caller can pass further fields, as the invitation
// does with `fromName`.
Json state(const std::string& status, const TradeRec& t, Json extra = Json::object()) {
  extra["status"] = status;
  extra["trade"] = t.json();
  return extra;
}

// The trade id the client sent back: a text as sent, or a whole number written out.
std::string trade_id_of(const Json& d) {
  const Json* id = jfind(d, "tradeId");
  if (id && id->is_string()) return id->get<std::string>();
  if (id && id->is_number_integer()) return std::to_string(id->get<int64_t>());
  return "";
}

}  // namespace

// The handlers share ownership of this state, so it stays alive even when the caller drops the
// TradeServer that install_trades returns.
struct TradeServer::Model {
  explicit Model(TestServer& s) : server(s) {}
  TestServer& server;
  mutable std::mutex mu;  // over the trades; never held while calling the server
  std::map<std::string, TradeRec> trades;
  int64_t next_id = 1;

  // Sends to every session of the account, so a player signed in twice sees the trade in both
  // places; an account with no session gets nothing.
  void send(const std::vector<Outgoing>& out) {
    for (const Outgoing& o : out)
      for (ClientId c : server.clients_of(o.user)) server.send_text(c, o.frame);
  }
  static OpReply error(const std::string& msg) {
    return OpReply::one(s2c_frame("S2C_TRADE_STATE", {{"status", "error"}, {"message", msg}}));
  }
  // The user's side of a trade, or null when the user takes no part in it.
  static Side* side_of(TradeRec& t, const std::string& user) {
    return t.a.user == user ? &t.a : t.b.user == user ? &t.b : nullptr;
  }
  std::optional<Account> find_target(const Json& d) const {
    // A positive uid decides alone: when it matches no account, the query is not tried as a
    // fallback.
    if (const int64_t uid = jint(d, "targetUid"); uid > 0) return server.find_account_by_uid(uid);
    const std::string q = trimmed(jstr(d, "targetQuery"));
    if (q.empty() || q.size() > 64) return std::nullopt;
    // The first account in the server's order wins, so with two equal nicknames the later one can
    // be reached only by uid or by account name.
    for (const Account& a : server.accounts())
      if (a.username == q || jstr(server.profile_of(a.username), "nickname") == q) return a;
    return std::nullopt;
  }
};

TradeServer::TradeServer(TestServer& server) : model_(std::make_shared<Model>(server)) {}

// Counts invitations still waiting for an answer as well, since a record enters the map with the
// request.
size_t TradeServer::open_trades() const {
  std::lock_guard lock(model_->mu);
  return model_->trades.size();
}

std::shared_ptr<TradeServer> install_trades(TestServer& server) {
  auto trades = std::make_shared<TradeServer>(server);
  std::shared_ptr<TradeServer::Model> m = trades->model_;

  server.set_op_handler("C2S_TRADE_REQUEST", [&server, m](ClientId c, const ClientFrame& f) {
    const std::string user = server.account_of(c);
    if (user.empty()) return OpReply::none();
    const std::optional<Account> target = m->find_target(f.d);
    // An unknown player and an offline one get the same answer.
    if (!target || server.clients_of(target->username).empty())
      return TradeServer::Model::error("Không tìm thấy người chơi / Player not found or offline.");
    if (target->username == user)
      return TradeServer::Model::error("You cannot trade with yourself.");
    TradeRec t;
    {
      std::lock_guard lock(m->mu);
      // Ids run "T1", "T2" and so on, taken under the lock so that no two requests share one.
      t.id = "T" + std::to_string(m->next_id++);
      t.a = {user, jint(server.profile_of(user), "id")};
      t.b = {target->username, target->uid};
      m->trades[t.id] = t;
    }
    const std::string from = jstr(server.profile_of(user), "nickname", user);
    m->send({{target->username,
              s2c_frame("S2C_TRADE_STATE", state("invited", t, {{"fromName", from}}))}});
    server.push_system_notice(
        c, "Trade request sent to " + jstr(server.profile_of(target->username), "nickname") + ".");
    return OpReply::none();
  });

  // The steps after the request: each finds the sender's trade, changes it under the lock and
  // says what goes to whom.
  using Step = std::function<std::string(TradeRec&, Side & me, Side & other, const Json& d,
                                         std::vector<Outgoing>& out)>;
  // Builds a handler around a rule. The rule runs with the mutex held, so it must not lock it
  // again; it changes the trade and queues frames in `out`, which go out after the lock is
  // released.
  auto step = [&server, m](Step fn) {
    return [&server, m, fn](ClientId c, const ClientFrame& f) {
      const std::string user = server.account_of(c);
      if (user.empty()) return OpReply::none();
      std::vector<Outgoing> out;
      std::string refusal;
      // The balances travel to the rule inside a copy of the message. Being assigned here, they
      // replace any "_gold" or "_coupons" the client sent itself.
      Json d = f.d;
      // Balances are read before the lock: the model never calls the server while holding it.
      d["_gold"] = jint(server.profile_of(user), "gold");
      d["_coupons"] = jint(server.profile_of(user), "coupons");
      {
        std::lock_guard lock(m->mu);
        auto it = m->trades.find(trade_id_of(f.d));
        // An unknown id and a trade between two other players end in the same refusal, so a
        // stranger cannot tell whether an id exists.
        Side* me = it == m->trades.end() ? nullptr : TradeServer::Model::side_of(it->second, user);
        if (!me) {
          refusal = "Trade not found.";
        } else {
          Side& other = me == &it->second.a ? it->second.b : it->second.a;
          refusal = fn(it->second, *me, other, d, out);
          // The end of a trade is read from the last queued frame, so a rule that ends one must
          // queue a frame with the status "completed" or "cancelled" last. Renaming either status
          // without changing this search would leave finished trades in the map.
          const bool ended =
              !out.empty() && (out.back().frame.find("\"completed\"") != std::string::npos ||
                               out.back().frame.find("\"cancelled\"") != std::string::npos);
          // `me` and `other` point into the record, so nothing may use them after the erase.
          if (refusal.empty() && ended) m->trades.erase(it);
        }
      }
      if (!refusal.empty()) return TradeServer::Model::error(refusal);
      m->send(out);
      return OpReply::none();
    };
  };
  auto to_both = [](const TradeRec& t, const std::string& status, std::vector<Outgoing>& out) {
    const std::string frame = s2c_frame("S2C_TRADE_STATE", state(status, t));
    out.push_back({t.a.user, frame});
    out.push_back({t.b.user, frame});
  };

  server.set_op_handler(
      "C2S_TRADE_RESPOND",
      step([to_both](TradeRec& t, Side& me, Side&, const Json& d, std::vector<Outgoing>& out) {
        // Only the invited side may answer, and only once; the requester cannot accept its own
        // invitation.
        if (&me != &t.b || t.accepted) return std::string("Nothing to answer.");
        // A missing "accept" counts as a decline.
        if (!jbool(d, "accept", false)) {
          to_both(t, "cancelled", out);
          return std::string();
        }
        t.accepted = true;
        to_both(t, "open", out);
        return std::string();
      }));
  server.set_op_handler(
      "C2S_TRADE_LOCK",
      step([to_both](TradeRec& t, Side& me, Side&, const Json& d, std::vector<Outgoing>& out) {
        if (!t.accepted) return std::string("The trade is not open yet.");
        // A locked offer is final. The other side can therefore confirm knowing that the amounts
        // it sees will not change.
        if (me.locked) return std::string("Your offer is locked already.");
        const int64_t gold = jint(d, "gold"), coupons = jint(d, "coupons");
        if (gold < 0 || coupons < 0) return std::string("Offers cannot be negative.");
        // This checks the balance but sets nothing aside: the player can still spend the gold
        // afterwards, which is why the completing confirmation checks again.
        if (gold > jint(d, "_gold") || coupons > jint(d, "_coupons"))
          return std::string("Không đủ số dư / Not enough balance for that offer.");
        me.gold = gold;
        me.coupons = coupons;
        me.locked = true;
        to_both(t, "open", out);
        return std::string();
      }));
  server.set_op_handler(
      "C2S_TRADE_CONFIRM",
      step([to_both](TradeRec& t, Side& me, Side& other, const Json&, std::vector<Outgoing>& out) {
        if (!t.a.locked || !t.b.locked) return std::string("Both offers must be locked first.");
        // Confirming twice from the same side changes nothing, since completion depends on the
        // other side's flag.
        me.confirmed = true;
        to_both(t, other.confirmed ? "completed" : "open", out);
        return std::string();
      }));
  server.set_op_handler("C2S_TRADE_CANCEL", step([to_both](TradeRec& t, Side&, Side&, const Json&,
                                                           std::vector<Outgoing>& out) {
                          to_both(t, "cancelled", out);
                          return std::string();
                        }));

  // The amounts move once the completing state is on its way; a side that no longer holds its
  // offer makes the trade fail instead.
  OpHandler confirm = server.op_handler("C2S_TRADE_CONFIRM");
  server.set_op_handler("C2S_TRADE_CONFIRM", [&server, m, confirm](ClientId c,
                                                                   const ClientFrame& f) {
    // A copy, so that the balance checks and credits below can work without the mutex.
    TradeRec before;
    {
      std::lock_guard lock(m->mu);
      auto it = m->trades.find(trade_id_of(f.d));
      if (it != m->trades.end()) before = it->second;
    }
    const std::string user = server.account_of(c);
    Side* me = TradeServer::Model::side_of(before, user);
    // True for the second confirmation only: both offers locked and the other side already
    // confirmed. A first confirmation goes straight to the inner handler.
    const bool completes = me && before.a.locked && before.b.locked &&
                           (me == &before.a ? before.b.confirmed : before.a.confirmed);
    if (completes) {
      // Both sides are checked before either is credited, so a refusal here moves nothing. It also
      // returns before this confirmation is recorded, which leaves the trade in the map with its
      // locks.
      for (const Side* s : {&before.a, &before.b}) {
        const Json p = server.profile_of(s->user);
        if (jint(p, "gold") < s->gold || jint(p, "coupons") < s->coupons)
          return TradeServer::Model::error("Không đủ số dư / A side no longer holds its offer.");
      }
      // Each side gets the difference between the offers. If A offers 300 gold and B offers 100, A
      // is credited 100 - 300 = -200 and B 300 - 100 = 200, so the total stays the same.
      server.credit(before.a.user, {{"gold", before.b.gold - before.a.gold},
                                    {"coupons", before.b.coupons - before.a.coupons}});
      server.credit(before.b.user, {{"gold", before.a.gold - before.b.gold},
                                    {"coupons", before.a.coupons - before.b.coupons}});
    }
    return confirm(c, f);
  });
  return trades;
}

}  // namespace zv::testsrv
