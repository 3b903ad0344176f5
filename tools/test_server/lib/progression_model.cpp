/*
 * Keeps racing progress per account in memory and turns it into the evolution record, the quest
 * list and the leaderboards. Finished races come in through race_over, which raises the counters
 * and best times; the claim ops compare those counters with the targets in the tables below, mark
 * the claim and pay it through credit. Gold, coupons and rank points stay in the server's profiles
 * and are joined to the records by username. One mutex guards the model. The race server calls
 * race_over with its own lock held, so the model's lock must be released before a race is started,
 * or the two could deadlock.
 */
#include "tools/test_server/lib/progression_model.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace zv::testsrv {
namespace {

constexpr size_t MAX_ROWS = 200;     // rows of a board
constexpr size_t MAX_ID_CHARS = 64;  // codes, milestone and track ids taken from a client
// Ghost races get room ids from here up: the account's id modulo 100000 is added, so account
// 1234567 races in room 934567.
constexpr int64_t GHOST_ROOM_BASE = 900000;

// Tells which counter of a Player a target is measured against; Player::count does the lookup.
enum class Counts { races, wins };

// The id is what a client sends as milestoneId and what weekly_claimed stores, so changing one
// orphans the claims recorded under it.
struct MilestoneDef {
  const char* id;
  const char* en;
  const char* vi;
  int64_t target;
  Counts counts;
  int64_t gold, coupons;
};
constexpr MilestoneDef WEEKLY[] = {
    {"w_races_3", "Finish 3 races", "Hoàn thành 3 ván đua", 3, Counts::races, 2000, 20},
    {"w_wins_2", "Win 2 races", "Thắng 2 ván đua", 2, Counts::wins, 3000, 30},
    {"w_races_10", "Finish 10 races", "Hoàn thành 10 ván đua", 10, Counts::races, 5000, 50},
};

struct QuestDef {
  int64_t id;
  const char* en;
  const char* vi;
  int64_t target;
  Counts counts;
  int64_t gold, coupons;
};
constexpr QuestDef QUESTS[] = {
    {1, "Finish 1 race", "Hoàn thành 1 ván đua", 1, Counts::races, 300, 0},
    {2, "Finish 3 races", "Hoàn thành 3 ván đua", 3, Counts::races, 0, 10},
    {3, "Win 1 race", "Thắng 1 ván đua", 1, Counts::wins, 800, 5},
};

constexpr const char* BOARDS[] = {"ranked", "duel", "level", "track", "wealth", "clan"};

struct Ghost {
  std::string code, owner, track;
  int64_t target_ms = 0, kart_id = 10020, beats = 0, attempts = 0;
};

// One account's progress, default-built the first time the account is seen. Counters only rise,
// and claims are remembered apart from them, so a reward that was paid stays claimed however far
// the counters go on.
struct Player {
  int64_t races = 0, wins = 0, daily_races = 0;
  bool daily_claimed = false;
  std::set<std::string> weekly_claimed;
  // A quest in quests_done_at_once was paid for with coupons and counts as done, but its reward
  // still has to be claimed; that claim then puts the id in quests_claimed as well.
  std::set<int64_t> quests_claimed, quests_done_at_once;
  std::map<std::string, int64_t> best_ms;  // by track id
  std::vector<std::string> ghosts;         // codes, oldest first
  std::string racing_ghost;                // the code of the ghost race under way, "" for none
  int64_t count(Counts c) const { return c == Counts::wins ? wins : races; }
};

// A text from a client: its value when it is a text of at most 64 bytes, else the default.
std::string client_text(const Json& d, const char* key, const std::string& def) {
  const std::string s = jstr(d, key, def);
  return s.size() <= MAX_ID_CHARS ? s : def;
}

// The ISO week in UTC. %G is the year the week belongs to and must go with %V: 30 December 2024
// gives "2025-W01", where the calendar year would give a wrong pair.
std::string week_key() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%G-W%V", &tm);
  return buf;
}

// The state behind the progression ops. Methods ending in _locked expect the caller to hold mu,
// and so does credit, whose callers are inside a claim; the op methods and race_over take the lock
// themselves.
struct Model {
  Model(TestServer& s, RaceServer* r, ProgressionOptions o) : server(s), races(r), opts(o) {}
  TestServer& server;
  RaceServer* races;
  ProgressionOptions opts;
  std::mutex mu;  // over everything below; never held while calling the race server
  std::map<std::string, Player> players;  // by username: every account seen
  std::map<std::string, Ghost> ghosts;    // by code
  int64_t next_code = 1;

  // Creates the record on first sight. Map references stay valid while other accounts are added,
  // so callers may keep the returned Player through later calls.
  Player& seen_locked(const std::string& user) { return players[user]; }

  // Adds to the account's gold and coupons; returns the profile as it now stands.
  Json credit(const std::string& user, int64_t gold, int64_t coupons) {
    // The patch carries new balances, not differences, hence the read first. A negative amount
    // spends: 12 coupons with -10 leaves 2. Callers check the balance beforehand, since nothing
    // here stops it going below zero.
    const Json p = server.profile_of(user);
    server.patch_profile(
        user, {{"gold", jint(p, "gold") + gold}, {"coupons", jint(p, "coupons") + coupons}});
    return server.profile_of(user);
  }

  Json daily_locked(const Player& p) const {
    // The button opens at the target and closes for good once claimed; evolution_action tests the
    // same two conditions again, because the client's view may be out of date.
    const bool can = p.daily_races >= opts.daily_target && !p.daily_claimed;
    return {{"titleEn", "Finish " + std::to_string(opts.daily_target) + " races"},
            {"titleVi", "Hoàn thành " + std::to_string(opts.daily_target) + " ván đua"},
            {"descEn", "Finish any races today"},
            {"descVi", "Về đích ván đua bất kỳ hôm nay"},
            {"progress", p.daily_races},
            {"target", opts.daily_target},
            {"rewardGold", opts.daily_gold},
            {"rewardCoupons", 0},
            {"canClaim", can},
            {"claimed", p.daily_claimed}};
  }

  // Builds the same rows for two places in the record, which differ in the names of their text
  // fields: titleEn and titleVi for the cards, labelEn and labelVi for the weekly list.
  Json milestones_locked(const Player& p, bool card) const {
    Json out = Json::array();
    for (const MilestoneDef& m : WEEKLY) {
      const bool claimed = p.weekly_claimed.count(m.id) > 0;
      const int64_t progress = p.count(m.counts);
      Json row = {{"id", m.id},
                  {"progress", progress},
                  {"target", m.target},
                  {"rewardGold", m.gold},
                  {"rewardCoupons", m.coupons},
                  {"canClaim", !claimed && progress >= m.target},
                  {"claimed", claimed}};
      row[card ? "titleEn" : "labelEn"] = m.en;
      row[card ? "titleVi" : "labelVi"] = m.vi;
      out.push_back(row);
    }
    return out;
  }

  // The other seen account nearest in rank points, or null.
  Json rival_locked(const std::string& user) const {
    const int64_t mine = jint(server.profile_of(user), "rankPoints");
    Json best = nullptr;
    int64_t best_gap = INT64_MAX;
    for (const auto& [other, _] : players) {
      if (other == user) continue;
      const Json p = server.profile_of(other);
      if (p.empty()) continue;
      const int64_t diff = jint(p, "rankPoints") - mine;
      // Only a strictly smaller gap replaces the best, so on a tie the username that sorts first
      // wins. With 100 points against rivals at 90 and 130, the gaps are 10 and 30: the one at 90
      // is chosen with rpDiff -10, negative meaning the rival is behind.
      if (std::llabs(diff) >= best_gap) continue;
      best_gap = std::llabs(diff);
      best = {{"nickname", jstr(p, "nickname", other)},
              {"level", jint(p, "level", 1)},
              {"rankNameEn", jstr(p, "rankNameEn", "Bronze")},
              {"rankNameVi", jstr(p, "rankNameVi", "Đồng")},
              {"rankPoints", jint(p, "rankPoints")},
              {"rpDiff", diff}};
    }
    return best;
  }

  // Assembles the whole record anew from the counters and the profile, so it must be built after a
  // change to show it. Not const, because seen_locked may add the account.
  Json evolution_locked(const std::string& user) {
    const Player& p = seen_locked(user);
    Json mine = Json::array();
    for (const std::string& code : p.ghosts) {
      auto it = ghosts.find(code);
      if (it == ghosts.end()) continue;
      const Ghost& g = it->second;
      mine.push_back({{"code", g.code},
                      {"shareUrl", server.http_origin() + "/?challenge=" + g.code},
                      {"trackNameEn", g.track},
                      {"trackNameVi", g.track},
                      {"targetMs", g.target_ms},
                      {"beats", g.beats},
                      {"attempts", g.attempts}});
    }
    const int64_t uid = jint(server.profile_of(user), "id");
    return {{"dailyChallenge", daily_locked(p)},
            {"weeklyMilestones", milestones_locked(p, true)},
            {"weekly", {{"key", week_key()}, {"milestones", milestones_locked(p, false)}}},
            {"rival", rival_locked(user)},
            {"streakDays", 1},
            {"comebackAvailable", false},
            {"comebackDaysAway", 3},
            {"myChallenges", mine},
            {"clanWeekly", nullptr},
            {"clanLeaderboard", Json::array()},
            {"referral",
             {{"inviteUrl", server.http_origin() + "/?ref=" + std::to_string(uid)},
              {"qualifiedCount", 0},
              {"milestones", Json::array({{{"id", "ref_1"},
                                           {"labelEn", "Invite 1 friend"},
                                           {"labelVi", "Mời 1 bạn"},
                                           {"progress", 0},
                                           {"target", 1},
                                           {"rewardGold", 5000},
                                           {"rewardCoupons", 50},
                                           {"canClaim", false},
                                           {"claimed", false}}})}}}};
  }

  // The caller's extra fields travel beside the standard ones; ok, message and evolution are
  // written last and replace fields of the same name.
  std::string state_frame_locked(const std::string& user, bool ok, const std::string& message,
                                 Json extra = Json::object()) {
    extra["ok"] = ok;
    extra["message"] = message;
    extra["evolution"] = evolution_locked(user);
    // The hook edits the finished record in place, so the null clanWeekly and empty
    // clanLeaderboard set above are what a client gets without a clans model.
    if (opts.clan_week) opts.clan_week(user, extra["evolution"]);
    return s2c_frame("S2C_EVOLUTION_STATE", extra);
  }

  OpReply evolution_action(ClientId client, const ClientFrame& f);
  OpReply quest_list(const std::string& user);
  OpReply quest_claim(const std::string& user, const Json& d, bool at_once);
  OpReply leaderboard(const Json& d);
  void race_over(const Json& finish, const std::vector<RacePlayer>& racers);
  Json quests_locked(const Player& p) const;
};

// Answers one evolution action with the full record, refusals included, so the client can redraw
// from whichever reply it gets. A client without an account gets no answer. Frames are collected
// under the lock and returned in order, the record ahead of the profile sync.
OpReply Model::evolution_action(ClientId client, const ClientFrame& f) {
  const std::string user = server.account_of(client);
  if (user.empty()) return OpReply::none();
  const std::string action = jstr(f.d, "action");
  Json start_room;  // set when a ghost race is to start, after the lock
  std::vector<std::string> frames;
  {
    std::lock_guard lock(mu);
    Player& p = seen_locked(user);
    if (action == "sync") {
      frames.push_back(state_frame_locked(user, true, ""));
    } else if (action == "claim_daily") {
      if (p.daily_races < opts.daily_target || p.daily_claimed) {
        frames.push_back(state_frame_locked(user, false, "Today's challenge is not done yet."));
      } else {
        // Marked before the record is built, so the frame already shows claimed true and canClaim
        // false. Check, mark and payment share one lock, which keeps two quick claims from both
        // being paid.
        p.daily_claimed = true;
        const Json profile = credit(user, opts.daily_gold, 0);
        frames.push_back(state_frame_locked(
            user, true, "Daily challenge done! +" + std::to_string(opts.daily_gold) + " Gold"));
        frames.push_back(s2c_frame("S2C_PROFILE_SYNC", {{"profile", profile}}));
      }
    } else if (action == "claim_weekly") {
      const std::string id = client_text(f.d, "milestoneId", "");
      const MilestoneDef* def = nullptr;
      for (const MilestoneDef& m : WEEKLY)
        if (id == m.id) def = &m;
      // The null test must come first, since the later terms read through def. An over-long id has
      // become "" in client_text and matches no milestone.
      if (!def || p.weekly_claimed.count(id) || p.count(def->counts) < def->target) {
        frames.push_back(state_frame_locked(user, false, "This milestone cannot be claimed."));
      } else {
        p.weekly_claimed.insert(id);
        const Json profile = credit(user, def->gold, def->coupons);
        frames.push_back(
            state_frame_locked(user, true, std::string("Milestone claimed: ") + def->en));
        frames.push_back(s2c_frame("S2C_PROFILE_SYNC", {{"profile", profile}}));
      }
    } else if (action == "create_challenge") {
      const std::string track = client_text(f.d, "trackId", "MAP12");
      int64_t target = jint(f.d, "targetMs");
      auto best = p.best_ms.find(track);
      // A positive target from the client stands; otherwise the account's best time on the track
      // is used. With targetMs 0 and a best of 95000, the target is 95000; without a best it stays
      // 0 and is refused below, as is a target over an hour.
      if (target <= 0 && best != p.best_ms.end()) target = best->second;
      if (target <= 0 || target > 3'600'000) {
        frames.push_back(state_frame_locked(user, false, "Finish a race on this track first."));
      } else {
        char code[16];
        // The number is padded to four digits, so the first challenge is ZV0001.
        std::snprintf(code, sizeof code, "ZV%04lld", static_cast<long long>(next_code++ % 10000));
        ghosts[code] = {code, user, track, target, jint(f.d, "kartId", 10020), 0, 0};
        p.ghosts.push_back(code);
        const std::string url = server.http_origin() + "/?challenge=" + code;
        frames.push_back(state_frame_locked(
            user, true, std::string("Ghost challenge #") + code + " created!",
            {{"createdChallenge",
              {{"code", code}, {"shareUrl", url}, {"shareUrlEn", url + "&lang=en"}}}}));
      }
    } else if (action == "start_challenge") {
      // The lookup goes by code alone, so a challenge can be raced by accounts other than its
      // owner; that is what the shared link is for.
      auto g = ghosts.find(client_text(f.d, "code", ""));
      if (g == ghosts.end()) {
        frames.push_back(state_frame_locked(user, false, "Challenge not found."));
      } else if (!races) {
        frames.push_back(state_frame_locked(user, false, "Ghost races are not open here."));
      } else {
        // Links the coming race to the ghost: race_over reads this code when the result arrives.
        // Starting another challenge before then replaces it.
        p.racing_ghost = g->first;
        const int64_t uid = jint(server.profile_of(user), "id");
        start_room =
            sample_room(GHOST_ROOM_BASE + uid % 100000, {uid}, "racing", "ghost", g->second.track);
      }
    } else if (action == "claim_comeback") {
      frames.push_back(state_frame_locked(user, false, "No welcome-back gift waiting."));
    } else if (action == "claim_clan") {
      // Without a clans model the answer is a fixed refusal. The pair's type is spelled out
      // because both arms of the conditional must come to the same type.
      const auto [ok, message] = opts.claim_clan
                                     ? opts.claim_clan(user, client_text(f.d, "milestoneId", ""))
                                     : std::pair<bool, std::string>{false, "Join a clan first."};
      frames.push_back(state_frame_locked(user, ok, message));
    } else if (action == "claim_referral") {
      frames.push_back(state_frame_locked(user, false, "Not reached yet."));
    } else {
      frames.push_back(state_frame_locked(user, false, "Unknown action."));
    }
  }
  // Still null unless start_challenge accepted, and that branch has already checked that races is
  // set. The sender is the one player who gets the race's frames.
  if (!start_room.is_null()) {
    const int64_t uid = jint(server.profile_of(user), "id");
    races->start(start_room, std::vector<RacePlayer>{{uid, client}});
  }
  OpReply reply;
  reply.frames = std::move(frames);
  return reply;
}

Json Model::quests_locked(const Player& p) const {
  Json out = Json::array();
  for (const QuestDef& q : QUESTS) {
    // A quest bought at once shows at least its target: quest 2 after one race gives max(3, 1) =
    // 3, and after five races 5. A plain count would leave it looking unfinished though it can be
    // claimed.
    const int64_t progress = p.quests_done_at_once.count(q.id)
                                 ? std::max(q.target, p.count(q.counts))
                                 : p.count(q.counts);
    out.push_back({{"id", q.id},
                   {"nameEn", q.en},
                   {"nameVi", q.vi},
                   {"progress", progress},
                   {"target", q.target},
                   {"claimed", p.quests_claimed.count(q.id) > 0},
                   {"rewardGold", q.gold},
                   {"rewardCoupons", q.coupons}});
  }
  return out;
}

OpReply Model::quest_list(const std::string& user) {
  std::lock_guard lock(mu);
  return OpReply::one(s2c_frame("S2C_QUEST_LIST", {{"quests", quests_locked(seen_locked(user))}}));
}

// Serves two ops. With at_once it takes coupons and marks the quest as done; without it, it pays
// the reward of a quest that is done. A bought quest therefore takes two calls, the purchase and
// then the claim.
OpReply Model::quest_claim(const std::string& user, const Json& d, bool at_once) {
  std::lock_guard lock(mu);
  Player& p = seen_locked(user);
  const int64_t id = jint(d, "questId");
  const QuestDef* def = nullptr;
  for (const QuestDef& q : QUESTS)
    if (q.id == id) def = &q;
  auto answer = [](bool ok, const std::string& msg, Json extra = Json::object()) {
    extra["ok"] = ok;
    extra["message"] = msg;
    return OpReply::one(s2c_frame("S2C_QUEST_CLAIMED", extra));
  };
  if (!def) return answer(false, "Quest not found.");
  if (p.quests_claimed.count(id)) return answer(false, "Already claimed.");
  // Bought or raced, either is enough. The purchase path refuses a quest already done, so coupons
  // are not spent on it twice.
  const bool done = p.quests_done_at_once.count(id) || p.count(def->counts) >= def->target;
  if (at_once) {
    if (done) return answer(false, "This quest is already complete.");
    const Json prof = server.profile_of(user);
    // A balance equal to the cost is enough. The openTopup field goes with this refusal alone.
    if (jint(prof, "coupons") < opts.quest_instant_cost)
      return answer(false, "Not enough coupons.", {{"openTopup", true}});
    p.quests_done_at_once.insert(id);
    return answer(true, "Quest completed!",
                  {{"profile", credit(user, 0, -opts.quest_instant_cost)}});
  }
  if (!done) return answer(false, "Quest not finished yet.");
  // Recorded ahead of the payment and under the same lock, so a repeated claim meets the "Already
  // claimed." test.
  p.quests_claimed.insert(id);
  return answer(true, std::string("Reward claimed: ") + def->en,
                {{"profile", credit(user, def->gold, def->coupons)}});
}

// Builds a board from scratch on each request. An unknown tab falls back to "ranked", and the
// reply names the tab really used. The sender's account is not looked at.
OpReply Model::leaderboard(const Json& d) {
  std::string tab = jstr(d, "tab", "ranked");
  if (std::find(std::begin(BOARDS), std::end(BOARDS), tab) == std::end(BOARDS)) tab = "ranked";
  const std::string track = client_text(d, "trackId", "MAP12");
  struct Entry {
    Json row;
    int64_t key1, key2;
  };
  std::vector<Entry> entries;
  {
    std::lock_guard lock(mu);
    // Enters the accounts of open sessions first, so someone who is online but has not raced yet
    // can appear too.
    for (ClientId c : server.clients())
      if (std::string u = server.account_of(c); !u.empty()) seen_locked(u);
    if (tab != "clan")
      for (const auto& [user, p] : players) {
        const Json prof = server.profile_of(user);
        if (prof.empty()) continue;
        auto best = p.best_ms.find(track);
        // The track board lists just those with a time on that track. This skip is also what makes
        // reading best->second below valid.
        if (tab == "track" && best == p.best_ms.end()) continue;
        Json row = {{"uid", jint(prof, "id")},
                    {"nickname", jstr(prof, "nickname", "Racer")},
                    {"kartId", jint(jobj(prof, "equipped"), "kartId", 10020)},
                    {"vipTier", jint(prof, "vipTier")},
                    {"rankPoints", jint(prof, "rankPoints")},
                    {"rankNameEn", jstr(prof, "rankNameEn", "Bronze")},
                    {"rankNameVi", jstr(prof, "rankNameVi", "Đồng")},
                    {"duelStreak", jint(prof, "duelStreak")},
                    {"wins", p.wins},
                    {"level", jint(prof, "level", 1)},
                    {"gold", jint(prof, "gold")},
                    {"coupons", jint(prof, "coupons")}};
        // The first key ranks and the second breaks ties. Ties go by wins, except on the wealth
        // board, where equal coupons are split by gold.
        int64_t k1 = 0, k2 = p.wins;
        if (tab == "ranked") k1 = jint(prof, "rankPoints");
        if (tab == "duel") k1 = jint(prof, "duelStreak");
        if (tab == "level") k1 = jint(prof, "level", 1);
        if (tab == "wealth") k1 = jint(prof, "coupons"), k2 = jint(prof, "gold");
        if (tab == "track") {
          row["bestMs"] = best->second;
          // Sorting is highest first, so times are negated: 91000 and 95000 become -91000 and
          // -95000, and the quicker one leads.
          k1 = -best->second;  // the fastest first
        }
        entries.push_back({row, k1, k2});
      }
  }
  // Stable, so rows equal in both keys keep the username order of the players map and do not jump
  // between requests.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.key1 != b.key1 ? a.key1 > b.key1 : a.key2 > b.key2;
  });
  Json rows = Json::array();
  // The clan rows arrive already ordered. No entries were gathered for this tab, so the loop below
  // adds nothing, and the MAX_ROWS limit does not touch these rows.
  if (tab == "clan" && opts.clan_board) rows = opts.clan_board();
  for (const Entry& e : entries) {
    if (rows.size() >= MAX_ROWS) break;
    rows.push_back(e.row);
  }
  return OpReply::one(
      s2c_frame("S2C_LEADERBOARD_DATA", {{"tab", tab}, {"trackId", track}, {"rows", rows}}));
}

// Books a finished race for each player with an account and sends the new record. It runs inside
// the race server's result notice, so it must not start or query a race from here.
void Model::race_over(const Json& finish, const std::vector<RacePlayer>& racers) {
  const std::string track = jstr(finish, "trackId", "MAP12");
  for (const RacePlayer& rp : racers) {
    const std::string user = server.account_of(rp.client);
    if (user.empty()) continue;
    Json extra = Json::object();
    std::string frame;
    {
      std::lock_guard lock(mu);
      Player& p = seen_locked(user);
      for (const Json& s : jarr(finish, "standings")) {
        // Only the player's own row counts, and only if finished: a racer who did not make it
        // gains no race, win or time.
        if (jint(s, "uid") != rp.uid || !jbool(s, "finished")) continue;
        const int64_t ms = jint(s, "finishTimeMs");
        ++p.races;
        ++p.daily_races;
        if (jint(s, "rank") == 1) ++p.wins;
        if (ms > 0) {
          // emplace leaves an existing time alone and reports fresh as false; then the smaller is
          // kept. A time of 0 never gets here, as it would stand as an unbeatable best.
          auto [it, fresh] = p.best_ms.emplace(track, ms);
          if (!fresh) it->second = std::min(it->second, ms);
        }
        // Outside a ghost race the code is "", which no ghost is stored under. A tie is not a win:
        // against 95000, 94999 beats the ghost and 95000 does not, though both count as attempts.
        if (auto g = ghosts.find(p.racing_ghost); g != ghosts.end()) {
          const bool beat = ms > 0 && ms < g->second.target_ms;
          ++g->second.attempts;
          if (beat) ++g->second.beats;
          extra["challengeResult"] = {{"code", g->first}, {"beat", beat}};
        }
      }
      // Cleared even for a racer who did not finish, so the next ordinary race is not judged
      // against this ghost.
      p.racing_ghost.clear();
      frame = state_frame_locked(user, true, "", extra);
    }
    server.send_text(rp.client, frame);
  }
}

}  // namespace

// The handlers share ownership of the model, so it lives as long as one of them is registered. The
// server and races are held by reference and pointer and must outlive those handlers.
void install_progression(TestServer& server, RaceServer* races, ProgressionOptions opts) {
  auto model = std::make_shared<Model>(server, races, opts);
  server.set_op_handler("C2S_EVOLUTION_ACTION", [model](ClientId c, const ClientFrame& f) {
    return model->evolution_action(c, f);
  });
  server.set_op_handler("C2S_QUEST_LIST", [model, &server](ClientId c, const ClientFrame&) {
    const std::string user = server.account_of(c);
    return user.empty() ? OpReply::none() : model->quest_list(user);
  });
  // Two ops share one handler body; at_once is captured by value, so each registration keeps its
  // own.
  for (bool at_once : {false, true})
    server.set_op_handler(at_once ? "C2S_QUEST_INSTANT_COMPLETE" : "C2S_QUEST_CLAIM",
                          [model, &server, at_once](ClientId c, const ClientFrame& f) {
                            const std::string user = server.account_of(c);
                            return user.empty() ? OpReply::none()
                                                : model->quest_claim(user, f.d, at_once);
                          });
  server.set_op_handler("C2S_LEADERBOARD_GET", [model](ClientId, const ClientFrame& f) {
    return model->leaderboard(f.d);
  });
  // Without a race server nothing calls race_over: the counters stay at 0 and start_challenge is
  // refused.
  if (races)
    races->add_result_observer([model](const Json& finish, const std::vector<RacePlayer>& ps) {
      model->race_over(finish, ps);
    });
}

}  // namespace zv::testsrv
