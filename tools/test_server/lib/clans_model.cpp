/*
 * Keeps the clans in one in-memory model and reaches it three ways: clan ops from signed-in
 * sessions, callbacks that give the progression side its clan week and board, and an observer that
 * turns race results into points. The handlers and callbacks share that model by shared_ptr, so it
 * lives until the last of them is gone. Points order the lists and decide which milestones can be
 * claimed. A create, join or leave that goes through changes the model under its mutex, then
 * answers with a freshly built clan list. install_clans sets up the ops, while the callbacks work
 * once the options from progression_links are installed.
 */
#include "tools/test_server/lib/clans_model.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace zv::testsrv {
namespace {

// The refusal text in C2S_CLAN_CREATE spells out the same 24, so the two change together.
constexpr size_t MAX_NAME_CHARS = 24;  // code points of a clan's name
constexpr size_t MAX_LIST = 200;

// The target is compared with the clan's points, but the reward is paid to the member who claims,
// not shared by the clan.
struct ClanMilestone {
  const char* id;
  const char* en;
  const char* vi;
  int64_t target;  // clan points this week
  int64_t gold, coupons;
};
// Both targets are measured against the same total, so at 500 points a member can claim the two
// and gets 2000 + 6000 gold and 10 + 30 coupons.
constexpr ClanMilestone CLAN_MILESTONES[] = {
    {"c_pts_100", "Clan earns 100 pts", "Đội đạt 100 điểm", 100, 2000, 10},
    {"c_pts_500", "Clan earns 500 pts", "Đội đạt 500 điểm", 500, 6000, 30},
};

// Two kinds share this type: a founded clan has members and an empty seeded_leader, while a seeded
// one starts without members and keeps its seeded_leader even after players join.
struct Clan {
  int64_t id = 0;
  std::string name, badge = "♦";
  std::vector<std::string> members;  // usernames, the leader first; empty for a seeded clan
  std::string seeded_leader;         // the leader's name of a seeded clan
  // Counts members' finishes rather than events in `races`: two clanmates finishing the same race
  // add 2.
  int64_t points = 0, races = 0, wins = 0;
};

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "Đội" in precomposed
// letters is 6 bytes but 3 code points.
size_t code_points(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

// Membership is stored twice, in clan_of and in the clan's members. Create, join and leave change
// both sides under one lock, and a new path that moves players must do the same.
struct ClansServer::Model {
  Model(TestServer& s, ClansOptions o) : server(s), opts(o) {}
  // A plain reference: the callbacks keep the model alive but not the server, which has to outlive
  // them.
  TestServer& server;
  ClansOptions opts;
  mutable std::mutex mu;  // over everything below; never held while calling the server
  std::map<int64_t, Clan> clans;
  std::map<std::string, int64_t> clan_of;                   // username -> clan id
  // Kept per player and left alone by leave_locked, so a milestone claimed in one clan stays
  // claimed after moving to another.
  std::map<std::string, std::vector<std::string>> claimed;  // username -> clan milestone ids
  // Starts at 1 and only grows, so the id of a closed clan is not handed out again and 0 never
  // names a clan.
  int64_t next_id = 1;

  std::string nickname(const std::string& user) const {
    return jstr(server.profile_of(user), "nickname", user);
  }

  // Callers hold mu; the server's profile reads take its own lock only.
  Json data_locked(const std::string& user) const {
    Json list = Json::array();
    std::vector<const Clan*> order;
    for (const auto& [id, c] : clans) order.push_back(&c);
    // The map yields clans by rising id and the sort is stable, so clans with equal points stay in
    // the order they were made. Pointers are sorted to avoid copying the clans.
    std::stable_sort(order.begin(), order.end(),
                     [](const Clan* a, const Clan* b) { return a->points > b->points; });
    auto mine = clan_of.find(user);
    for (const Clan* c : order) {
      // The cut comes after the sort, so the clans with the fewest points are the ones left out.
      if (list.size() >= MAX_LIST) break;
      Json card = {{"id", c->id},
                   {"name", c->name},
                   {"badge", c->badge},
                   {"leaderName", c->seeded_leader.empty() && !c->members.empty()
                                      ? nickname(c->members.front())
                                      : c->seeded_leader},
                   {"points", c->points}};
      // Member names go on the player's own card alone; the other cards show just the leader.
      if (mine != clan_of.end() && mine->second == c->id) {
        Json names = Json::array();
        for (const std::string& m : c->members) names.push_back(nickname(m));
        card["members"] = names;
      }
      list.push_back(card);
    }
    return {{"myClanId", mine == clan_of.end() ? Json(nullptr) : Json(mine->second)},
            {"clans", list}};
  }

  // Does nothing for a player without a clan, so C2S_CLAN_LEAVE can call it unchecked and still
  // answer with the list.
  void leave_locked(const std::string& user) {
    auto mine = clan_of.find(user);
    if (mine == clan_of.end()) return;
    // The clan is looked up before clan_of.erase, which invalidates `mine`.
    auto c = clans.find(mine->second);
    clan_of.erase(mine);
    if (c == clans.end()) return;
    auto& ms = c->second.members;
    ms.erase(std::remove(ms.begin(), ms.end(), user), ms.end());
    // The next member leads; a founded clan goes with its last member.
    if (ms.empty() && c->second.seeded_leader.empty()) clans.erase(c);
  }

  // Writes two keys into the caller's record: the leaderboard for everybody, and clanWeekly, which
  // is null for a player without a clan. Callers hold mu.
  void week_locked(const std::string& user, Json& evo) const {
    Json board = Json::array();
    for (const auto& [id, c] : clans)
      board.push_back(
          {{"badge", c.badge}, {"name", c.name}, {"points", c.points}, {"races", c.races}});
    std::stable_sort(board.begin(), board.end(), [](const Json& a, const Json& b) {
      return jint(a, "points") > jint(b, "points");
    });
    evo["clanLeaderboard"] = board;
    auto mine = clan_of.find(user);
    if (mine == clan_of.end() || !clans.count(mine->second)) {
      evo["clanWeekly"] = nullptr;
      return;
    }
    const Clan& c = clans.at(mine->second);
    auto done = claimed.find(user);
    Json milestones = Json::array();
    // At 420 points the first milestone can be claimed and the second shows 420 of 500. Once
    // claimed, an entry has canClaim false and claimed true.
    for (const ClanMilestone& m : CLAN_MILESTONES) {
      const bool got = done != claimed.end() && std::find(done->second.begin(), done->second.end(),
                                                          m.id) != done->second.end();
      milestones.push_back({{"id", m.id},
                            {"labelEn", m.en},
                            {"labelVi", m.vi},
                            {"progress", c.points},
                            {"target", m.target},
                            {"rewardGold", m.gold},
                            {"rewardCoupons", m.coupons},
                            {"canClaim", !got && c.points >= m.target},
                            {"claimed", got}});
    }
    evo["clanWeekly"] = {{"clanId", c.id},          {"name", c.name},   {"weeklyKey", "week"},
                         {"points", c.points},      {"races", c.races}, {"wins", c.wins},
                         {"milestones", milestones}};
  }
};

// Seeded clans take ids 1 to 3, so the first founded one gets 4, or 1 when seeding is off. Their
// points are already past one milestone or both, so a player who joins can claim right away.
ClansServer::ClansServer(TestServer& server, ClansOptions opts)
    : model_(std::make_shared<Model>(server, opts)) {
  if (!opts.seed_clans) return;
  const struct {
    const char* name;
    const char* leader;
    int64_t points;
  } SEEDS[] = {
      {"Night Riders", "Kael", 12500}, {"Drift Kings", "Mira", 9999}, {"Neon Owls", "Tam", 420}};
  std::lock_guard lock(model_->mu);
  for (const auto& s : SEEDS) {
    Clan c;
    c.id = model_->next_id++;
    c.name = s.name;
    c.seeded_leader = s.leader;
    c.points = s.points;
    model_->clans[c.id] = c;
  }
}

// Fills three hooks in a copy of `base` and returns it, leaving its other settings as the caller
// had them. The hooks hold the model themselves, so they keep working after this ClansServer is
// gone.
ProgressionOptions ClansServer::progression_links(ProgressionOptions base) const {
  std::shared_ptr<Model> m = model_;
  base.clan_week = [m](const std::string& user, Json& evo) {
    std::lock_guard lock(m->mu);
    m->week_locked(user, evo);
  };
  base.claim_clan = [m](const std::string& user, const std::string& id) {
    const ClanMilestone* def = nullptr;
    // Leaves def null for an unknown id; the test below checks that before it reads def->target.
    for (const ClanMilestone& c : CLAN_MILESTONES)
      if (id == c.id) def = &c;
    {
      std::lock_guard lock(m->mu);
      auto mine = m->clan_of.find(user);
      if (mine == m->clan_of.end())
        return std::pair<bool, std::string>{false, "Join a clan first."};
      auto& got = m->claimed[user];
      const Clan& c = m->clans.at(mine->second);
      if (!def || c.points < def->target || std::find(got.begin(), got.end(), id) != got.end())
        return std::pair<bool, std::string>{false, "This milestone cannot be claimed."};
      // Recorded under the same lock as the check and before the payment, so two claims arriving
      // together cannot both be paid.
      got.push_back(id);
    }
    // Past the block def cannot be null, since an unknown id has already been refused.
    m->server.credit(user, {{"gold", def->gold}, {"coupons", def->coupons}});
    return std::pair<bool, std::string>{true, std::string("Clan milestone claimed: ") + def->en};
  };
  base.clan_board = [m] {
    Json rows = Json::array();
    std::lock_guard lock(m->mu);
    for (const auto& [id, c] : m->clans)
      rows.push_back({{"id", c.id}, {"name", c.name}, {"points", c.points}});
    std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
      return jint(a, "points") > jint(b, "points");
    });
    return rows;
  };
  return base;
}

Json ClansServer::clan_data(const std::string& username) const {
  std::lock_guard lock(model_->mu);
  return model_->data_locked(username);
}

// An unknown id is ignored. A negative amount would lower the total, as nothing clamps it.
void ClansServer::add_points(int64_t clan_id, int64_t points) {
  std::lock_guard lock(model_->mu);
  if (auto c = model_->clans.find(clan_id); c != model_->clans.end()) c->second.points += points;
}

std::shared_ptr<ClansServer> install_clans(TestServer& server, RaceServer* races,
                                           ClansOptions opts) {
  auto clans = std::make_shared<ClansServer>(server, opts);
  std::shared_ptr<ClansServer::Model> m = clans->model_;
  // Shared last step of the ops: takes mu itself, so a handler must have released its own lock
  // first, as std::mutex cannot be locked twice by one thread.
  auto answer = [m](const std::string& user) {
    std::lock_guard lock(m->mu);
    return OpReply::one(s2c_frame("S2C_CLAN_DATA", m->data_locked(user)));
  };
  auto refuse = [&server](ClientId c, const std::string& text) {
    server.push_system_notice(c, text);
    return OpReply::none();
  };
  server.set_op_handler("C2S_CLAN_INFO", [&server, answer](ClientId c, const ClientFrame&) {
    const std::string user = server.account_of(c);
    return user.empty() ? OpReply::none() : answer(user);
  });
  server.set_op_handler(
      "C2S_CLAN_CREATE", [&server, m, answer, refuse](ClientId c, const ClientFrame& f) {
        const std::string user = server.account_of(c);
        if (user.empty()) return OpReply::none();
        // Trimmed before both the length and the duplicate check, so a name of spaces counts as
        // empty and " Neon Owls " as taken.
        const std::string name = trimmed(jstr(f.d, "name"));
        if (name.empty() || code_points(name) > MAX_NAME_CHARS)
          return refuse(c, "Tên Đội Đua 1-24 ký tự / A clan name takes 1 to 24 characters.");
        {
          std::lock_guard lock(m->mu);
          if (m->clan_of.count(user)) return refuse(c, "Leave your clan first.");
          if (m->clans.size() >= m->opts.max_clans)
            return refuse(c, "No more clans can be founded.");
          // An exact comparison: "neon owls" is free while "Neon Owls" exists.
          for (const auto& [id, clan] : m->clans)
            if (clan.name == name) return refuse(c, "Tên đã có / That clan name is taken.");
        }
        if (jint(server.profile_of(user), "gold") < m->opts.found_price)
          return refuse(c, "Không đủ Vàng / Not enough gold to found a clan.");
        server.credit(user, {{"gold", -m->opts.found_price}});
        {
          std::lock_guard lock(m->mu);
          Clan clan;
          clan.id = m->next_id++;
          clan.name = name;
          // The founder goes in first, and the front member is the one data_locked shows as
          // leader.
          clan.members.push_back(user);
          m->clan_of[user] = clan.id;
          m->clans[clan.id] = std::move(clan);
        }
        return answer(user);
      });
  server.set_op_handler("C2S_CLAN_JOIN",
                        [&server, m, answer, refuse](ClientId c, const ClientFrame& f) {
                          const std::string user = server.account_of(c);
                          if (user.empty()) return OpReply::none();
                          {
                            std::lock_guard lock(m->mu);
                            // A missing clanId reads as 0, which matches no clan and gets the "not
                            // found" notice.
                            auto clan = m->clans.find(jint(f.d, "clanId", 0));
                            if (clan == m->clans.end())
                              return refuse(c, "Không tìm thấy Đội Đua / Clan not found.");
                            if (m->clan_of.count(user)) return refuse(c, "Leave your clan first.");
                            clan->second.members.push_back(user);
                            m->clan_of[user] = clan->first;
                          }
                          return answer(user);
                        });
  server.set_op_handler("C2S_CLAN_LEAVE", [&server, m, answer](ClientId c, const ClientFrame&) {
    const std::string user = server.account_of(c);
    if (user.empty()) return OpReply::none();
    {
      std::lock_guard lock(m->mu);
      m->leave_locked(user);
    }
    return answer(user);
  });
  // Without a race server the clans still work, but their points then change through add_points
  // alone.
  if (races)
    races->add_result_observer(
        [m, &server](const Json& finish, const std::vector<RacePlayer>& players) {
          std::lock_guard lock(m->mu);
          for (const RacePlayer& p : players) {
            const std::optional<Account> a = server.find_account_by_uid(p.uid);
            // Racers without an account, and below those without a clan, earn nothing.
            if (!a) continue;
            auto mine = m->clan_of.find(a->username);
            if (mine == m->clan_of.end()) continue;
            auto clan = m->clans.find(mine->second);
            if (clan == m->clans.end()) continue;
            for (const Json& row : jarr(finish, "standings")) {
              if (jint(row, "uid") != p.uid || !jbool(row, "finished")) continue;
              const bool won = jint(row, "rank") == 1;
              // A finish gives 10 points and a win 30 instead, not on top: clanmates in 1st and
              // 3rd place bring 40. Racers who did not finish were skipped above.
              clan->second.points += won ? 30 : 10;
              ++clan->second.races;
              if (won) ++clan->second.wins;
            }
          }
        });
  return clans;
}

}  // namespace zv::testsrv
