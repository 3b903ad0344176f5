// The social model: one table of op rows over per-account records, guarded by one mutex. Frames
// are collected under the lock and sent after it, so no server call waits on the model.
#include "tools/test_server/lib/social_model.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "tools/test_server/lib/rooms.h"

namespace zv::testsrv {
namespace {

using Clock = std::chrono::steady_clock;

// Serves mail, friends, couples, likes, direct messages and duels as ops. run takes a snapshot of
// the players from the server, locks the model, lets one handler change the records and collect
// frames, then unlocks, sends the frames and opens rooms for accepted duels. A ticker thread ends
// duels that got no answer in time. Handlers work on the snapshot's profiles, so a changed balance
// is written as a new total through sync_profile_locked and read back from the server for the
// client.
constexpr size_t SEARCH_CAP = 50;  // players a search returns
constexpr size_t DM_MAX_BYTES = 500;
constexpr int64_t FRIEND_GIFT_GOLD = 500;
constexpr int64_t COUPLE_GIFT_GOLD = 3000;

// claimed also serves as the read mark: the unread count is the number of mails not yet claimed,
// with or without a reward.
struct Mail {
  int64_t id = 0;
  std::string title, body;
  int64_t gold = 0, coupons = 0;
  bool claimed = false;
};

// One record stands for both partners. It exists from the proposal on, so a pending proposal
// already keeps both from entering another.
struct Couple {
  int64_t a = 0, b = 0;  // a proposed
  bool married = false;
  int64_t intimacy = 100, ring = 1;
};

// Kept in the table only while waiting for an answer. The deadline is on the steady clock, so
// changes of the system time do not move it.
struct Duel {
  std::string id;
  int64_t from = 0, to = 0;
  std::string currency;
  int64_t amount = 0;
  Clock::time_point deadline;
};

// Who sent an op, or who is addressed.
struct Player {
  int64_t uid = 0;
  std::string username, nickname;
  // A copy from the moment of lookup; a later patch_profile does not show in it.
  Json profile = Json::object();
  std::vector<ClientId> sessions;
};

std::string lower(std::string s) {
  // The cast matters, as tolower on a negative char is undefined.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The pair must match exactly: 500 gold passes, 501 gold or 2000 coupons do not. Zero and negative
// amounts are thereby ruled out too.
bool allowed_stake(const std::string& currency, int64_t amount) {
  static const std::set<std::pair<std::string, int64_t>> stakes = {
      {"gold", 500},   {"gold", 2000},  {"gold", 10000},  {"gold", 50000},
      {"coupons", 20}, {"coupons", 50}, {"coupons", 200}, {"coupons", 500}};
  return stakes.count({currency, amount}) > 0;
}

}  // namespace

struct SocialServer::Model {
  Model(TestServer& s, SocialOptions o) : server(s), opts(o) {}

  TestServer& server;
  SocialOptions opts;
  std::mutex mu;
  std::map<std::string, std::vector<Mail>> mail;  // by username; made on first look
  int64_t next_mail_id = 1;
  std::set<std::pair<int64_t, int64_t>> friends;     // both (a, b) and (b, a)
  std::map<int64_t, std::vector<int64_t>> requests;  // to uid -> from uids, oldest first
  std::set<std::pair<int64_t, int64_t>> gifted;      // (from, to) today
  std::map<int64_t, std::set<int64_t>> likes;        // uid -> who liked
  std::vector<Couple> couples;
  std::map<int64_t, std::string> last_query;  // uid -> its last C2S_SOCIAL_LIST query
  std::map<std::string, Duel> duels;          // waiting ones, by id
  int64_t next_duel = 1;

  using Out = std::vector<std::pair<ClientId, std::string>>;

  // People (the server's store; no model lock needed)
  std::optional<Player> player_by_name(const std::string& username) const {
    auto a = server.find_account(username);
    if (!a) return std::nullopt;
    Player p;
    p.uid = a->uid;
    p.username = a->username;
    p.profile = server.profile_of(username);
    // The profile's nickname comes first, and the account's own stands in when the profile has
    // none.
    p.nickname = jstr(p.profile, "nickname", a->nickname);
    p.sessions = server.clients_of(username);
    return p;
  }
  std::optional<Player> player_of(ClientId c) const {
    const std::string name = server.account_of(c);
    return name.empty() ? std::nullopt : player_by_name(name);
  }
  std::optional<Player> player_by_uid(int64_t uid) const {
    if (uid == 0) return std::nullopt;
    for (const Account& a : server.accounts())
      if (a.uid == uid) return player_by_name(a.username);
    return std::nullopt;
  }
  // Built anew for each op and each expiry pass, before the model lock is taken. An account that
  // vanishes between the listing and the lookup is left out.
  std::vector<Player> everyone() const {
    std::vector<Player> out;
    for (const Account& a : server.accounts())
      if (auto p = player_by_name(a.username)) out.push_back(*p);
    return out;
  }
  static void to_all(Out& out, const Player& p, const std::string& frame) {
    // An offline player has no sessions, so nothing is queued and nothing is kept for later.
    for (ClientId c : p.sessions) out.push_back({c, frame});
  }
  void flush(const Out& out) {
    for (const auto& [c, text] : out) server.send_text(c, text);
  }

  // Records (lock held)
  bool are_friends(int64_t a, int64_t b) const { return friends.count({a, b}) > 0; }
  // The pointer goes into the vector and is lost once a couple is added or erased. Pending
  // proposals are found as well as marriages.
  Couple* couple_of(int64_t uid) {
    for (Couple& c : couples)
      if (c.a == uid || c.b == uid) return &c;
    return nullptr;
  }
  std::vector<Mail>& mailbox(const std::string& username) {
    auto it = mail.find(username);
    if (it != mail.end()) return it->second;
    // The entry is made before seeding, so a box is seeded once and later looks find it, even with
    // seeding off. References into the map stay valid while other boxes are added.
    std::vector<Mail>& box = mail[username];
    if (opts.seed_mail) {
      box.push_back({next_mail_id++, "Welcome Gift", "", 5000, 0, false});
      box.push_back({next_mail_id++, "Weekend Race Reward", "", 12000, 50, false});
      box.push_back({next_mail_id++, "Coupon Bonus", "", 0, 20, false});
      box.push_back({next_mail_id++, "Patch Notes",
                     "New tracks, a faster drift and duels with stakes in gold or coupons are "
                     "live now. See you on the grid!",
                     0, 0, false});
    }
    return box;
  }
  Json mail_list_locked(const std::string& username) {
    Json mails = Json::array();
    for (const Mail& m : mailbox(username))
      mails.push_back({{"id", m.id},
                       {"title", m.title},
                       {"body", m.body},
                       {"reward_gold", m.gold},
                       {"reward_coupons", m.coupons},
                       {"claimed", m.claimed ? 1 : 0}});
    return mails;
  }
  int64_t unread_locked(const std::string& username) {
    int64_t n = 0;
    // A freshly seeded box counts 4; the patch notes drop out of the count once they are claimed,
    // though they pay nothing.
    for (const Mail& m : mailbox(username)) n += m.claimed ? 0 : 1;
    return n;
  }
  Json entry_of(const Player& p, int64_t viewer, const std::set<int64_t>& online) const {
    return {{"uid", p.uid},
            {"nickname", p.nickname},
            {"online", online.count(p.uid) > 0},
            {"isFriend", are_friends(viewer, p.uid)},
            {"kartId", jint(jobj(p.profile, "equipped"), "kartId", 10020)},
            {"rankNameEn", jstr(p.profile, "rankNameEn", "Bronze")},
            {"rankNameVi", jstr(p.profile, "rankNameVi", "Đồng")}};
  }
  Json request_of(const Player& from) const {
    return {{"fromUid", from.uid},
            {"fromName", from.nickname},
            {"level", jint(from.profile, "level", 1)},
            {"kartId", jint(jobj(from.profile, "equipped"), "kartId", 10020)},
            {"rankNameEn", jstr(from.profile, "rankNameEn", "Bronze")},
            {"rankNameVi", jstr(from.profile, "rankNameVi", "Đồng")}};
  }
  Json couple_record_locked(int64_t uid, const std::vector<Player>& all) {
    Couple* c = couple_of(uid);
    // No couple becomes JSON null, which is why op_player_profile tests for an object before
    // reading the status.
    if (!c) return nullptr;
    const int64_t partner = c->a == uid ? c->b : c->a;
    // Stands in when the partner's account is no longer in the list.
    std::string name = "Racer";
    for (const Player& p : all)
      if (p.uid == partner) name = p.nickname;
    return {{"partnerName", name},
            {"status", c->married ? "married" : "pending"},
            {"isProposer", c->a == uid},
            {"intimacy", c->intimacy},
            {"ringLevel", c->ring}};
  }
  // The SocialList one player sees for a query.
  Json social_list_locked(const Player& me, const std::string& query,
                          const std::vector<Player>& all) {
    // Online means at least one session in the snapshot, so the whole list speaks of the same
    // moment.
    std::set<int64_t> online;
    for (const Player& p : all)
      if (!p.sessions.empty()) online.insert(p.uid);
    Json friend_rows = Json::array(), online_rows = Json::array(), found = Json::array();
    Json pending = Json::array();
    for (const Player& p : all) {
      if (p.uid == me.uid) continue;
      if (are_friends(me.uid, p.uid))
        friend_rows.push_back({{"uid", p.uid},
                               {"nickname", p.nickname},
                               {"online", online.count(p.uid) > 0},
                               {"giftedToday", gifted.count({me.uid, p.uid}) > 0},
                               {"kartId", jint(jobj(p.profile, "equipped"), "kartId", 10020)}});
      if (online.count(p.uid)) online_rows.push_back(entry_of(p, me.uid, online));
    }
    // The outer loop runs over the requests, not the players, to keep them oldest first; a request
    // from an account not in the list is skipped.
    for (int64_t from : requests[me.uid])
      for (const Player& p : all)
        if (p.uid == from) pending.push_back(request_of(p));
    const std::string q = lower(trimmed(query));
    if (!q.empty()) {
      // A leading # asks for an exact uid: "#100001" finds that player alone, and a bare "#" finds
      // nobody. Other text matches any part of the nickname or username, without regard to ASCII
      // case.
      const bool by_id = q[0] == '#';
      for (const Player& p : all) {
        // The player searching is left out, and once the cap is reached the rest of the loop
        // passes without adding.
        if (p.uid == me.uid || found.size() >= SEARCH_CAP) continue;
        const bool hit = by_id ? q.substr(1) == std::to_string(p.uid)
                               : lower(p.nickname).find(q) != std::string::npos ||
                                     lower(p.username).find(q) != std::string::npos;
        if (hit) found.push_back(entry_of(p, me.uid, online));
      }
    }
    return {{"friends", friend_rows},
            {"pendingRequests", pending},
            {"onlinePlayers", online_rows},
            {"searchResults", found},
            {"couple", couple_record_locked(me.uid, all)}};
  }
  // A fresh list to a player, with their last query.
  void push_list_locked(const Player& p, const std::vector<Player>& all, Out& out) {
    // Using the stored query keeps a player's search results on screen when someone else's action
    // causes the push.
    to_all(out, p, s2c_frame("S2C_SOCIAL_LIST", social_list_locked(p, last_query[p.uid], all)));
  }
  // The profile keys the social side owns, written into the account and sent to its sessions.
  void sync_profile_locked(const Player& p, const std::vector<Player>& all, Json patch, Out& out) {
    Json pending = Json::array();
    for (int64_t from : requests[p.uid])
      for (const Player& q : all)
        if (q.uid == from) pending.push_back(request_of(q));
    // These two keys are worked out anew at each sync, so handlers must change requests and mail
    // before calling here. The caller's patch adds its own keys, such as gold.
    patch["pendingFriendRequests"] = pending;
    patch["unreadMailCount"] = unread_locked(p.username);
    // Written first and then read back, because p.profile is the older snapshot and lacks the
    // patch.
    server.patch_profile(p.username, patch);
    to_all(out, p, s2c_frame("S2C_PROFILE_SYNC", {{"profile", server.profile_of(p.username)}}));
  }
  static const Player* find(const std::vector<Player>& all, int64_t uid) {
    for (const Player& p : all)
      if (p.uid == uid) return &p;
    return nullptr;
  }

  // Op rows
  using Handler = void (Model::*)(const Player& me, const Json& d, const std::vector<Player>& all,
                                  Out& out);
  void op_mail_list(const Player& me, const Json&, const std::vector<Player>&, Out& out) {
    to_all(out, me, s2c_frame("S2C_MAIL_LIST", {{"mails", mail_list_locked(me.username)}}));
  }
  void op_mail_claim(const Player& me, const Json& d, const std::vector<Player>& all, Out& out) {
    const int64_t id = jint(d, "mailId");
    for (Mail& m : mailbox(me.username)) {
      // A claimed mail is passed over, so repeating the op pays nothing more.
      if (m.id != id || m.claimed) continue;
      // Marked before the sync, which counts unclaimed mail for the profile it sends.
      m.claimed = true;
      sync_profile_locked(me, all,
                          {{"gold", jint(me.profile, "gold") + m.gold},
                           {"coupons", jint(me.profile, "coupons") + m.coupons}},
                          out);
    }
    // The list is answered even for an unknown or claimed id, so the client ends up with the true
    // state.
    op_mail_list(me, d, all, out);
  }
  void op_social_list(const Player& me, const Json& d, const std::vector<Player>& all, Out& out) {
    // Stored before the push, which reads the query from here.
    last_query[me.uid] = trimmed(jstr(d, "query"));
    push_list_locked(me, all, out);
  }
  void op_friend_add(const Player& me, const Json& d, const std::vector<Player>& all, Out& out) {
    const Player* to = find(all, jint(d, "targetUid"));
    if (!to || to->uid == me.uid || are_friends(me.uid, to->uid)) return;
    // Looking up requests[me.uid] below may add an entry, but a std::map keeps existing references
    // valid, so waiting can still be used.
    auto& waiting = requests[to->uid];
    // A repeated request adds no second row and sends no second popup.
    if (std::find(waiting.begin(), waiting.end(), me.uid) != waiting.end()) return;
    // Asked both ways: the second request is the answer.
    auto& mine = requests[me.uid];
    if (std::find(mine.begin(), mine.end(), to->uid) != mine.end()) {
      // The other player's request is answered as accepted, so the pair become friends at once and
      // no request is left in either direction.
      return op_friend_respond(me, {{"fromUid", to->uid}, {"accept", true}}, all, out);
    }
    // Added before the sync, so the profile sent to the other player already lists it.
    waiting.push_back(me.uid);
    sync_profile_locked(*to, all, Json::object(), out);
    to_all(out, *to, s2c_frame("S2C_FRIEND_REQUEST", request_of(me)));
  }
  void op_friend_respond(const Player& me, const Json& d, const std::vector<Player>& all,
                         Out& out) {
    const int64_t from = jint(d, "fromUid");
    auto& waiting = requests[me.uid];
    auto it = std::find(waiting.begin(), waiting.end(), from);
    // Friendship needs a request that is really waiting; an answer to one that does not exist
    // changes nothing.
    if (it == waiting.end()) return;
    // The request goes on a refusal as well, so the same player may ask again later.
    waiting.erase(it);
    const Player* other = find(all, from);
    if (jbool(d, "accept") && other) {
      // Both orders are stored, so are_friends needs a single lookup; adding or removing one
      // without the other would make the two sides disagree.
      friends.insert({me.uid, from});
      friends.insert({from, me.uid});
    }
    // The one who answers gets a profile with the shortened request list, while the one who asked
    // gets a fresh social list.
    sync_profile_locked(me, all, Json::object(), out);
    if (other) push_list_locked(*other, all, out);
  }
  void op_friend_remove(const Player& me, const Json& d, const std::vector<Player>& all, Out& out) {
    const int64_t uid = jint(d, "targetUid");
    if (!are_friends(me.uid, uid)) return;
    friends.erase({me.uid, uid});
    friends.erase({uid, me.uid});
    push_list_locked(me, all, out);
    if (const Player* other = find(all, uid)) push_list_locked(*other, all, out);
  }
  void op_friend_gift(const Player& me, const Json& d, const std::vector<Player>& all, Out& out) {
    const Player* to = find(all, jint(d, "targetUid"));
    if (!to || !are_friends(me.uid, to->uid) || gifted.count({me.uid, to->uid})) return;
    gifted.insert({me.uid, to->uid});
    // The giver's balance is not touched. Just the receiver's total is patched, so 1000 gold
    // becomes 1500.
    sync_profile_locked(*to, all, {{"gold", jint(to->profile, "gold") + FRIEND_GIFT_GOLD}}, out);
  }
  void op_room_invite_friend(const Player& me, const Json& d, const std::vector<Player>& all,
                             Out& out) {
    const Player* to = find(all, jint(d, "targetUid"));
    auto room = server.rooms().room_of(me.uid);
    // The inviter must be sitting in a room, since the popup carries that room's id.
    if (!to || to->uid == me.uid || !room) return;
    to_all(
        out, *to,
        s2c_frame("S2C_ROOM_INVITE_POPUP",
                  {{"roomId", room->id},
                   {"fromName", me.nickname},
                   {"roomName", jstr(room->state, "name", "Room #" + std::to_string(room->id))}}));
  }
  void op_couple(const Player& me, const Json& d, const std::vector<Player>& all, Out& out) {
    const std::string action = jstr(d, "action");
    Couple* mine = couple_of(me.uid);
    // Worked out before the record changes, so after a divorce has erased it the former partner
    // can still be sent a list.
    int64_t partner = mine ? (mine->a == me.uid ? mine->b : mine->a) : 0;
    if (action == "propose") {
      const int64_t to = jint(d, "targetUid");
      // Both sides must be free, pending proposals included, and already friends.
      if (mine || to == me.uid || !are_friends(me.uid, to) || couple_of(to)) return;
      couples.push_back({me.uid, to, false, 100, 1});
      partner = to;
    } else if (action == "accept") {
      // Just the one who was asked can accept, and once.
      if (!mine || mine->married || mine->b != me.uid) return;
      mine->married = true;
    } else if (action == "gift") {
      const int64_t gold = jint(me.profile, "gold");
      if (!mine || !mine->married || gold < COUPLE_GIFT_GOLD) return;
      mine->intimacy += 100;
      // Whole-number division gives a ring level per 500 intimacy. Starting at 100, three gifts
      // reach 400 and stay at ring 1; the fourth reaches 500 and gives ring 2.
      mine->ring = 1 + mine->intimacy / 500;
      sync_profile_locked(me, all, {{"gold", gold - COUPLE_GIFT_GOLD}}, out);
    } else if (action == "divorce") {
      if (!mine) return;
      // The pointer's distance from the start is its index. After this line mine must not be used.
      couples.erase(couples.begin() + (mine - couples.data()));
    } else {
      // An unknown action leaves without pushing lists, as nothing has changed.
      return;
    }
    push_list_locked(me, all, out);
    if (const Player* other = find(all, partner)) push_list_locked(*other, all, out);
  }
  void op_player_profile(const Player& me, const Json& d, const std::vector<Player>& all,
                         Out& out) {
    const Player* p = find(all, jint(d, "targetUid"));
    if (!p) return;
    Json card = {{"uid", p->uid},
                 {"nickname", p->nickname},
                 {"kartId", jint(jobj(p->profile, "equipped"), "kartId", 10020)},
                 {"level", jint(p->profile, "level", 1)},
                 {"rankNameEn", jstr(p->profile, "rankNameEn", "Bronze")},
                 {"rankNameVi", jstr(p->profile, "rankNameVi", "Đồng")},
                 {"rankPoints", jint(p->profile, "rankPoints")},
                 {"likesCount", static_cast<int64_t>(likes[p->uid].size())},
                 {"wins", jint(p->profile, "wins")},
                 {"races", jint(p->profile, "races")},
                 {"clanName", jstr(p->profile, "clanName")},
                 {"isFriend", are_friends(me.uid, p->uid)}};
    Json c = couple_record_locked(p->uid, all);
    // A pending proposal is not shown on the card, so others learn of a couple only once it is
    // married.
    if (c.is_object() && jstr(c, "status") == "married") card["coupleName"] = c["partnerName"];
    to_all(out, me, s2c_frame("S2C_PLAYER_PROFILE", card));
  }
  void op_player_like(const Player& me, const Json& d, const std::vector<Player>& all, Out&) {
    const Player* p = find(all, jint(d, "targetUid"));
    // A set keeps one like per player, so repeats do not raise the count, and liking oneself is
    // ignored. No frame answers this op.
    if (p && p->uid != me.uid) likes[p->uid].insert(me.uid);
  }
  void op_dm_send(const Player& me, const Json& d, const std::vector<Player>& all, Out& out) {
    const Player* to = find(all, jint(d, "targetUid"));
    std::string text = trimmed(jstr(d, "text"));
    if (!to || to->uid == me.uid || text.empty()) return;
    if (text.size() > DM_MAX_BYTES) text.resize(DM_MAX_BYTES);  // the client filters a cut glyph
    // One text serves both sides, so the sender's sessions all show the line just as the
    // receiver's do.
    const std::string frame = s2c_frame(
        "S2C_DM_MSG", {{"fromName", me.nickname}, {"toName", to->nickname}, {"text", text}});
    to_all(out, *to, frame);
    to_all(out, me, frame);
  }
  void op_duel_challenge(const Player& me, const Json& d, const std::vector<Player>& all,
                         Out& out) {
    const Player* to = find(all, jint(d, "targetUid"));
    const std::string currency = jstr(d, "stakeCurrency", "gold");
    // stakeAmount comes first, then stakeGold, then 500: a request with just stakeGold 2000 is a
    // challenge for 2000 gold.
    const int64_t amount = jint(d, "stakeAmount", jint(d, "stakeGold", 500));
    // A refusal reuses the declined status, so the client needs no separate case. The target may
    // be null here, hence the empty name.
    auto refuse = [&](const std::string& reason) {
      to_all(out, me,
             s2c_frame("S2C_DUEL_STATUS", {{"status", "declined"},
                                           {"targetName", to ? to->nickname : ""},
                                           {"reason", reason}}));
    };
    if (!to || to->uid == me.uid) return refuse("Player not found.");
    if (to->sessions.empty()) return refuse("Player is offline.");
    // Checked before the balance, so the comparison below deals with listed amounts and not with a
    // negative one that would pass it.
    if (!allowed_stake(currency, amount)) return refuse("Unknown stake.");
    if (jint(me.profile, currency == "coupons" ? "coupons" : "gold") < amount)
      return refuse(currency == "coupons" ? "Not enough coupons." : "Not enough gold.");
    // A player can be in one waiting duel at a time, on either side, so both the challenger and
    // the target are compared with both ends.
    for (const auto& [id, duel] : duels)
      if (duel.from == me.uid || duel.to == me.uid || duel.from == to->uid || duel.to == to->uid)
        return refuse("A duel is already waiting.");
    Duel duel{"duel-" + std::to_string(next_duel++),
              me.uid,
              to->uid,
              currency,
              amount,
              Clock::now() +
                  std::chrono::milliseconds(static_cast<int64_t>(opts.duel_timeout_sec * 1000))};
    duels[duel.id] = duel;
    // stakeGold repeats the amount for gold and is 0 for coupons; stakeAmount with the currency
    // holds in both cases.
    const int64_t gold = currency == "gold" ? amount : 0;
    to_all(out, me,
           s2c_frame("S2C_DUEL_STATUS", {{"status", "waiting"},
                                         {"duelId", duel.id},
                                         {"targetName", to->nickname},
                                         {"stakeCurrency", currency},
                                         {"stakeAmount", amount},
                                         {"stakeGold", gold},
                                         {"timeoutSec", opts.duel_timeout_sec}}));
    to_all(out, *to,
           s2c_frame("S2C_DUEL_INVITE", {{"duelId", duel.id},
                                         {"fromName", me.nickname},
                                         {"stakeCurrency", currency},
                                         {"stakeAmount", amount}}));
  }
  // Ends a duel with a status to both; "accepted" opens the duel room after the lock.
  void end_duel_locked(const Duel& duel, const std::string& status, const std::string& reason,
                       const std::vector<Player>& all, Out& out) {
    // Either side may be missing from the snapshot; the other is still told, with an empty name
    // for the one who is gone.
    const Player* a = find(all, duel.from);
    const Player* b = find(all, duel.to);
    if (a)
      to_all(out, *a,
             s2c_frame("S2C_DUEL_STATUS", {{"status", status},
                                           {"duelId", duel.id},
                                           {"targetName", b ? b->nickname : ""},
                                           {"reason", reason}}));
    if (b)
      to_all(out, *b,
             s2c_frame("S2C_DUEL_STATUS", {{"status", status},
                                           {"duelId", duel.id},
                                           {"targetName", a ? a->nickname : ""},
                                           {"reason", reason}}));
    // Comes last because it destroys the table's entry. Callers must pass their own copy, since a
    // reference into the table would dangle.
    duels.erase(duel.id);
  }
  void op_duel_respond(const Player& me, const Json& d, const std::vector<Player>& all, Out& out) {
    auto it = duels.find(jstr(d, "duelId"));
    if (it == duels.end()) return;
    // Copied because end_duel_locked erases the entry that it points to.
    const Duel duel = it->second;
    // An answer from the challenger cancels the duel, whatever its accept field says.
    if (me.uid == duel.from) return end_duel_locked(duel, "cancelled", "Duel cancelled.", all, out);
    if (me.uid != duel.to) return;
    if (!jbool(d, "accept")) return end_duel_locked(duel, "declined", "", all, out);
    // Set aside for run, which opens the room after releasing the model lock.
    accepted.push_back(duel);
    end_duel_locked(duel, "accepted", "", all, out);
  }
  std::vector<Duel> accepted;  // accepted under the lock, their rooms opened after it

  OpReply run(ClientId client, const ClientFrame& f, Handler fn) {
    auto me = player_of(client);
    if (!me) return OpReply::none();  // not signed in
    // Read before locking, so the many account lookups do not hold up other users of the model.
    const std::vector<Player> all = everyone();
    Out out;
    std::vector<Duel> rooms_to_open;
    {
      std::lock_guard<std::mutex> lock(mu);
      (this->*fn)(*me, f.d, all, out);
      // The swap empties accepted under the same lock that filled it, so a duel is handed to one
      // call of run.
      rooms_to_open.swap(accepted);
    }
    flush(out);
    // Rooms open after the flush, so the accepted status is sent ahead of what the room sends.
    for (const Duel& duel : rooms_to_open) open_duel_room(duel, all);
    return OpReply::none();
  }
  void open_duel_room(const Duel& duel, const std::vector<Player>& all) {
    const Player* a = find(all, duel.from);
    const Player* b = find(all, duel.to);
    // If either player had no session when the op began, no room opens, though the duel has
    // already ended as accepted.
    if (!a || !b || a->sessions.empty() || b->sessions.empty()) return;
    auto member = [](const Player& p) {
      RoomMember m;
      // A player may have several sessions but joins with one, the last in the list.
      m.client = p.sessions.back();
      m.uid = p.uid;
      m.nickname = p.nickname;
      m.kart_id = jint(jobj(p.profile, "equipped"), "kartId", 10020);
      return m;
    };
    server.rooms().open_duel_room(member(*a), member(*b),
                                  duel.currency == "gold" ? duel.amount : 0);
  }
  size_t expire(bool all_now) {
    const std::vector<Player> all = everyone();
    Out out;
    size_t n = 0;
    {
      std::lock_guard<std::mutex> lock(mu);
      std::vector<Duel> due;
      // Due duels are copied out first, since ending one erases it from duels and would break this
      // loop.
      for (const auto& [id, duel] : duels)
        if (all_now || Clock::now() >= duel.deadline) due.push_back(duel);
      for (const Duel& duel : due) end_duel_locked(duel, "expired", "No answer in time.", all, out);
      n = due.size();
    }
    flush(out);
    return n;
  }
};

namespace {

struct OpRow {
  const char* op;
  SocialServer::Model::Handler handler;
};

using M = SocialServer::Model;
// The constructor registers one handler per row, so a new op needs a method with the Handler
// signature and a row here.
const OpRow OP_ROWS[] = {
    {"C2S_MAIL_LIST", &M::op_mail_list},
    {"C2S_MAIL_CLAIM", &M::op_mail_claim},
    {"C2S_SOCIAL_LIST", &M::op_social_list},
    {"C2S_FRIEND_ADD", &M::op_friend_add},
    {"C2S_FRIEND_RESPOND", &M::op_friend_respond},
    {"C2S_FRIEND_REMOVE", &M::op_friend_remove},
    {"C2S_FRIEND_GIFT", &M::op_friend_gift},
    {"C2S_ROOM_INVITE_FRIEND", &M::op_room_invite_friend},
    {"C2S_COUPLE_ACTION", &M::op_couple},
    {"C2S_PLAYER_PROFILE", &M::op_player_profile},
    {"C2S_PLAYER_LIKE", &M::op_player_like},
    {"C2S_DM_SEND", &M::op_dm_send},
    {"C2S_DUEL_CHALLENGE", &M::op_duel_challenge},
    {"C2S_DUEL_RESPOND", &M::op_duel_respond},
};

}  // namespace

// The duel time-outs, checked a few times a second while the handle lives.
struct SocialServer::Ticker {
  // Guards stop alone. It is separate from the model's mutex, so stopping the ticker does not
  // involve the model's lock.
  std::mutex mu;
  std::condition_variable cv;
  bool stop = false;
  std::thread thread;
};

SocialServer::SocialServer(TestServer& server, SocialOptions opts)
    : model_(std::make_shared<Model>(server, opts)) {
  for (const OpRow& row : OP_ROWS) {
    auto h = row.handler;
    // The handler holds a share of the model, so the model lives on while the server keeps the
    // handler, even after the SocialServer is destroyed.
    server.set_op_handler(
        row.op, [m = model_, h](ClientId c, const ClientFrame& f) { return m->run(c, f, h); });
  }
  ticker_ = std::make_unique<Ticker>();
  ticker_->thread = std::thread([t = ticker_.get(), m = model_] {
    std::unique_lock<std::mutex> lock(t->mu);
    // Wakes every 200 ms, or at once when told to stop. wait_for returns the predicate's value, so
    // a plain time-out gives false and runs another pass.
    while (!t->cv.wait_for(lock, std::chrono::milliseconds(200), [t] { return t->stop; })) {
      // Released during the pass, so the destructor can set stop without waiting for frames to be
      // sent.
      lock.unlock();
      m->expire(false);
      lock.lock();
    }
  });
}

SocialServer::~SocialServer() {
  {
    std::lock_guard<std::mutex> lock(ticker_->mu);
    // Set under the lock, so the ticker cannot miss it between testing the predicate and going to
    // sleep.
    ticker_->stop = true;
  }
  ticker_->cv.notify_all();
  // The thread uses the Ticker through a raw pointer, so it must end before the members are
  // destroyed; destroying a joinable std::thread would also terminate the program.
  ticker_->thread.join();
}

void SocialServer::add_mail(const std::string& username, const Json& mail) {
  std::lock_guard<std::mutex> lock(model_->mu);
  // Fetching the box first seeds it if needed, so on a new model with seeding on the seeds take
  // ids 1 to 4 and this mail gets 5.
  std::vector<Mail>& box = model_->mailbox(username);
  // Put in front, so the newest added mail heads the list. No frame is sent; the player sees it at
  // the next mail list, and the unread count follows at the next profile sync.
  box.insert(box.begin(), Mail{model_->next_mail_id++, jstr(mail, "title", "System Gift"),
                               jstr(mail, "body"), jint(mail, "reward_gold"),
                               jint(mail, "reward_coupons"), jint(mail, "claimed") == 1});
}

// Ends the waiting duels without regard to their deadlines and returns how many there were, so a
// test need not wait for the clock.
size_t SocialServer::expire_duels() { return model_->expire(true); }

std::unique_ptr<SocialServer> install_social(TestServer& server, SocialOptions opts) {
  return std::make_unique<SocialServer>(server, opts);
}

}  // namespace zv::testsrv
