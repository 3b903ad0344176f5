/*
 * Runs the solo challenges: licence exams, campaign stages and boss races. Starting an exam or a
 * stage notes under the player's uid what the race is for, then starts a race tagged with the same
 * tier or stage. When a race finishes, the observer matches its tags with that note, removes it,
 * judges the time, updates the profile and sends the result. Auto clear records a stage without a
 * race, and boss races leave no note, so nothing is paid for them here. The handlers and the
 * observer share the notes through one mutex-guarded book.
 */
#include "tools/test_server/lib/trials_model.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace zv::testsrv {
namespace {

struct Exam {
  const char* track;
  int64_t gold, coupons;
  const char* en;
};
// Indexed by tier - 1, in step with `limit_ms` in the options: tier 1 is Class B, tier 3 is Class
// S.
constexpr Exam EXAMS[3] = {{"MAP12", 20000, 0, "Class B"},
                           {"MAP47_STORM", 50000, 200, "Class A"},
                           {"MAP85_PRO", 100000, 500, "Class S"}};

struct Boss {
  const char* id;
  const char* name;
  const char* track;
};
constexpr Boss BOSSES[] = {{"npc_tavrin", "Tavrin", "MAP12"},
                           {"boss_dorsek", "Dorsek", "MAP47_STORM"},
                           {"boss_kelvard", "Kelvard", "MAP85_PRO"}};

constexpr int STAGES = 9;
const char* const RIVALS[STAGES] = {"Lio",  "Vex", "Nara", "Odo", "Quin",
                                    "Rhea", "Sol", "Taro", "Uma"};
const char* const TRACKS[3] = {"MAP12", "MAP11_NEON", "MAP13_SUNSET"};

// Rewards and target times grow with the stage: stage 1 gives 8,000 gold with a target of 60,000
// ms, stage 9 gives 16,000 with 100,000 ms. Tracks repeat in threes, so stage 5 uses index (5 - 1)
// % 3 = 1, MAP11_NEON.
Json stage_catalog() {
  Json out = Json::array();
  for (int i = 1; i <= STAGES; ++i)
    out.push_back({{"stageId", i},
                   {"chapterEn", "Chapter " + std::to_string(i)},
                   {"chapterVi", "Chương " + std::to_string(i)},
                   {"rivalNameEn", RIVALS[i - 1]},
                   {"rivalNameVi", RIVALS[i - 1]},
                   {"firstClearGold", 8000 + 1000 * (i - 1)},
                   {"firstClearCoupons", 40},
                   {"threeStarMs", 60000 + 5000 * (i - 1)},
                   {"trackId", TRACKS[(i - 1) % 3]}});
  return out;
}

// What a started race is for, by player uid.
struct Pending {
  std::string user;
  int tier = 0;       // an exam's class, or 0
  int64_t stage = 0;  // a campaign stage, or 0
};

// Holds at most one entry per player: starting another exam or stage replaces it, and the earlier
// race then no longer matches.
struct Book {
  std::mutex mu;
  std::map<int64_t, Pending> pending;
};

// Three stars at or under the target, two within half as long again, else one.
int64_t stars_for(int64_t ms, int64_t three_star_ms) {
  if (ms <= three_star_ms) return 3;
  return ms <= three_star_ms + three_star_ms / 2 ? 2 : 1;
}

// Puts a stage's result into the progress record; true on its first clear.
bool record_stage(Json& progress, int64_t stage, int64_t stars, int64_t ms) {
  const std::string key = std::to_string(stage);
  const Json old = jobj(progress, key);
  const bool first = jint(old, "stars") == 0;
  // A `bestMs` of 0 means no time yet. An auto clear passes `ms` 0 and leaves the old best alone;
  // a later race of 70,000 ms then becomes the best instead of losing to the 0.
  int64_t best = jint(old, "bestMs");
  if (ms > 0) best = best > 0 ? std::min(best, ms) : ms;
  // Stars never go down: a one-star run after a three-star one keeps three.
  progress[key] = {{"stars", std::max(jint(old, "stars"), stars)}, {"bestMs", best}};
  return first;
}

}  // namespace

void install_trials(TestServer& server, RaceServer& races, TrialsOptions opts) {
  auto book = std::make_shared<Book>();
  const Json catalog = stage_catalog();
  server.add_profile_layer([catalog](Json& p) {
    // Tier and progress are filled in only when missing, so earned ones survive; the catalog is
    // replaced each time, since it belongs to the server and not to the player.
    if (!p.contains("licenseTier")) p["licenseTier"] = 0;
    if (!p.contains("fubenProgress")) p["fubenProgress"] = Json::object();
    p["fubenStagesCatalog"] = catalog;
  });
  // The pointer leads into the catalog copy held by the lambda itself, so it is valid only as long
  // as that lambda. Each handler captures its own copy and uses the pointer within one call.
  auto find_stage = [catalog](int64_t id) -> const Json* {
    for (const Json& s : catalog)
      if (jint(s, "stageId") == id) return &s;
    return nullptr;
  };

  server.set_op_handler(
      "C2S_LICENSE_START", [&server, &races, book, opts](ClientId c, const ClientFrame& f) {
        const std::string user = server.account_of(c);
        const Json profile = server.profile_of(user);
        const int64_t uid = jint(profile, "id");
        if (user.empty() || uid == 0) return OpReply::none();
        const int64_t tier = jint(f.d, "tier");
        if (tier < 1 || tier > 3) {
          server.push_system_notice(c, "Unknown licence exam.");
          return OpReply::none();
        }
        // One class ahead is the furthest allowed: with tier 1 held, exam 2 can start and exam 3
        // cannot. Classes already passed can be taken again.
        if (tier > jint(profile, "licenseTier") + 1) {
          server.push_system_notice(c, "Pass the class before this one first.");
          return OpReply::none();
        }
        {
          std::lock_guard lock(book->mu);
          // Noted before the race starts, so the entry is in place whenever the result arrives.
          // The lock ends with this block and is not held during the call into the race server.
          book->pending[uid] = {user, static_cast<int>(tier), 0};
        }
        const Exam& e = EXAMS[tier - 1];
        races.start_tagged(
            solo_race_room(uid, profile, std::string("License ") + e.en, e.track),
            {solo_racer(uid, profile)}, {{uid, c}},
            {{"licenseExamTier", tier}, {"licenseTimeLimitMs", opts.limit_ms[tier - 1]}});
        return OpReply::none();
      });

  server.set_op_handler(
      "C2S_FUBEN_START", [&server, &races, book, find_stage](ClientId c, const ClientFrame& f) {
        const std::string user = server.account_of(c);
        const Json profile = server.profile_of(user);
        const int64_t uid = jint(profile, "id");
        if (user.empty() || uid == 0) return OpReply::none();
        const Json* stage = find_stage(jint(f.d, "stageId"));
        if (!stage) {
          server.push_system_notice(c, "Unknown stage.");
          return OpReply::none();
        }
        const int64_t id = jint(*stage, "stageId");
        {
          std::lock_guard lock(book->mu);
          // Replaces an exam entry too, if one was waiting.
          book->pending[uid] = {user, 0, id};
        }
        races.start_tagged(
            solo_race_room(uid, profile, "Stage " + std::to_string(id),
                           jstr(*stage, "trackId", "MAP12")),
            {solo_racer(uid, profile), {-1, jstr(*stage, "rivalNameEn", "Rival"), true, 10590, ""}},
            {{uid, c}}, {{"fubenStageId", id}});
        return OpReply::none();
      });

  server.set_op_handler(
      "C2S_FUBEN_AUTO_CLEAR", [&server, opts, find_stage](ClientId c, const ClientFrame& f) {
        const std::string user = server.account_of(c);
        if (user.empty()) return OpReply::none();
        const Json* stage = find_stage(jint(f.d, "stageId"));
        if (!stage) {
          server.push_system_notice(c, "Unknown stage.");
          return OpReply::none();
        }
        const Json profile = server.profile_of(user);
        if (jint(profile, "coupons") < opts.auto_clear_cost) {
          server.push_system_notice(c, "Không đủ Xu / Not enough coupons for an auto clear.");
          return OpReply::none();
        }
        Json progress = jobj(profile, "fubenProgress");
        // Auto clear grants the full three stars, with 0 for the time because nothing was raced.
        const bool first = record_stage(progress, jint(*stage, "stageId"), 3, 0);
        server.patch_profile(user, {{"fubenProgress", progress}});
        // The price is taken on every auto clear, but the gold comes only with the first clear of
        // the stage.
        server.credit(user, {{"coupons", -opts.auto_clear_cost},
                             {"gold", first ? jint(*stage, "firstClearGold") : 0}});
        // Coupons need a call of their own, because the object above already uses that key for the
        // price.
        if (first) server.credit(user, {{"coupons", jint(*stage, "firstClearCoupons")}});
        return OpReply::none();
      });

  server.set_op_handler(
      "C2S_ARENA_CHALLENGE_BOSS", [&server, &races](ClientId c, const ClientFrame& f) {
        const std::string user = server.account_of(c);
        const Json profile = server.profile_of(user);
        const int64_t uid = jint(profile, "id");
        if (user.empty() || uid == 0) return OpReply::none();
        const std::string id = jstr(f.d, "bossId");
        for (const Boss& b : BOSSES)
          if (id == b.id) {
            // Starts without tags and without an entry in the book, so the observer below finds
            // nothing to judge for this race.
            races.start(solo_race_room(uid, profile, std::string("Boss ") + b.name, b.track),
                        {solo_racer(uid, profile), {-1, b.name, true, 10590, ""}}, {{uid, c}});
            return OpReply::none();
          }
        server.push_system_notice(c, "Unknown boss.");
        return OpReply::none();
      });

  races.add_result_observer(
      [&server, book, opts, find_stage](const Json& finish, const std::vector<RacePlayer>& ps) {
        for (const RacePlayer& rp : ps) {
          Pending p;
          {
            std::lock_guard lock(book->mu);
            auto it = book->pending.find(rp.uid);
            // Only the race that was started for it answers.
            if (it == book->pending.end() || it->second.tier != jint(finish, "licenseExamTier") ||
                it->second.stage != jint(finish, "fubenStageId"))
              continue;
            p = it->second;
            // Looked up and removed under one lock, so a result is paid once. A failed try uses up
            // the entry too, and the player has to start again.
            book->pending.erase(it);
          }
          // Stays 0 unless the standings show this player as finished, and both branches below
          // treat 0 as a failure.
          int64_t ms = 0;
          for (const Json& row : jarr(finish, "standings"))
            if (jint(row, "uid") == rp.uid && jbool(row, "finished"))
              ms = jint(row, "finishTimeMs");
          // Read now and not at the start, so that progress made while the race ran is kept when
          // the record is written back.
          const Json profile = server.profile_of(p.user);
          bool passed = false;
          std::string message;
          if (p.tier > 0) {
            const Exam& e = EXAMS[p.tier - 1];
            passed = ms > 0 && ms <= opts.limit_ms[p.tier - 1];
            // Passing again a class already held still reports success, but changes no tier and
            // pays nothing.
            const bool first = passed && jint(profile, "licenseTier") < p.tier;
            if (first) {
              server.patch_profile(p.user, {{"licenseTier", p.tier}});
              server.credit(p.user, {{"gold", e.gold}, {"coupons", e.coupons}});
            }
            message = passed ? std::string("♦ ") + e.en + " licence passed!" +
                                   (first ? " +" + std::to_string(e.gold) + " Gold" : "")
                             : std::string(e.en) + " exam failed: finish within the time limit.";
            // The profile is read again here, because the one above was taken before the tier and
            // the reward were written.
            server.send_op(
                rp.client, "S2C_LICENSE_RESULT",
                {{"passed", passed}, {"message", message}, {"profile", server.profile_of(p.user)}});
          } else {
            const Json* stage = find_stage(p.stage);
            if (!stage) continue;
            passed = ms > 0;
            int64_t stars = 0;
            if (passed) {
              stars = stars_for(ms, jint(*stage, "threeStarMs", 60000));
              Json progress = jobj(profile, "fubenProgress");
              const bool first = record_stage(progress, p.stage, stars, ms);
              server.patch_profile(p.user, {{"fubenProgress", progress}});
              // Only the first clear pays; later runs can still improve the stars and the best
              // time.
              if (first)
                server.credit(p.user, {{"gold", jint(*stage, "firstClearGold")},
                                       {"coupons", jint(*stage, "firstClearCoupons")}});
            }
            message = passed ? "Stage " + std::to_string(p.stage) +
                                   " cleared: " + std::to_string(stars) + " ♦"
                             : "Stage " + std::to_string(p.stage) + " failed.";
            server.send_op(
                rp.client, "S2C_FUBEN_RESULT",
                {{"passed", passed}, {"message", message}, {"profile", server.profile_of(p.user)}});
          }
        }
      });
}

}  // namespace zv::testsrv
