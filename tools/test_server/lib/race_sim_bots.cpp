// The simulation's bots and race rules: their speeds by skill, their looks and names, the finish
// of the bots still driving when a race ends, the reset to the last checkpoint and the wrong-way
// warning.
#include <algorithm>
#include <cmath>

#include "tools/test_server/lib/race_sim.h"

namespace zv::testsrv {
namespace {

// Ids of the content catalog (data/game_catalog.json), which the tests check them against.
constexpr int64_t KARTS[] = {10020, 10024, 10590, 11147, 10900, 11371, 12258,
                             11376, 13703, 19298, 20761, 15456, 26144};
constexpr int64_t UNDERPANS[] = {0, 11188, 11813, 11814, 11817, 11818, 12411};
constexpr const char* RACERS[] = {"boy_1",  "boy_2",  "boy_3",  "boy_4",
                                  "girl_1", "girl_2", "girl_3", "girl_4"};
struct Title {
  const char *en, *vi, *tier;
};
constexpr Title TITLES[] = {{"[ZV ROOKIE]", "[TÂN BINH ZV]", "rookie"},
                            {"[SPEED KING]", "[VUA TỐC ĐỘ]", "speed"},
                            {"[DRIFT PRO]", "[CAO THỦ DRIFT]", "pro"},
                            {"[STREET ACE]", "[ÁT CHỦ BÀI]", "speed"},
                            {"[NIGHT RIDER]", "[KỴ SĨ ĐÊM]", "pro"}};

template <typename T, size_t N>
const T& pick(const T (&table)[N], uint64_t& state) {
  state = state * 6364136223846793005ull + 1442695040888963407ull;
  return table[(state >> 33) % N];
}

}  // namespace

BotSpeedRange bot_speed_range(BotSkill skill) {
  switch (skill) {
    case BotSkill::easy: return {22.0, 5.0};  // 79..97 km/h
    case BotSkill::hard: return {39.0, 5.0};  // 140..158 km/h
    case BotSkill::middle: break;
  }
  return {34.0, 8.0};  // 122..151 km/h
}

BotSkill bot_skill_named(const std::string& name, BotSkill fallback) {
  if (name == "easy") return BotSkill::easy;
  if (name == "middle") return BotSkill::middle;
  if (name == "hard") return BotSkill::hard;
  return fallback;
}

BotLook draw_bot_look(uint64_t seed, int64_t number) {
  uint64_t state =
      seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(number) * 0xBF58476D1CE4E5B9ull;
  BotLook look;
  look.kart_id = pick(KARTS, state);
  const Title& title = pick(TITLES, state);
  look.fields = {{"variantKey", pick(RACERS, state)},
                 {"underpanId", pick(UNDERPANS, state)},
                 {"titleEn", title.en},
                 {"titleVi", title.vi},
                 {"titleTier", title.tier}};
  return look;
}

std::string bot_name(int number) { return "Bot " + std::to_string(number); }

int free_bot_number(const std::vector<std::string>& taken) {
  for (int n = 1;; ++n)
    if (std::find(taken.begin(), taken.end(), bot_name(n)) == taken.end()) return n;
}

void RaceSim::finish_bots_by_progress() {
  const size_t n = cps_.size();
  double round = 0;
  for (size_t i = 0; i < n; ++i)
    round += std::hypot(cps_[(i + 1) % n].x - cps_[i].x, cps_[(i + 1) % n].z - cps_[i].z);
  const double leg = round / static_cast<double>(n);
  struct Arrival {
    Kart* kart;
    double at;  // s of race time
  };
  std::vector<Arrival> arrivals;
  for (Kart& k : karts_) {
    if (k.finished || !k.who.bot) continue;
    const double left_units = std::max(0.0, static_cast<double>(laps_ * n) - track_pos(k)) * leg;
    const double speed = std::max(5.0, std::max(k.speed, k.bot_speed)) * WORLD_SCALE;
    arrivals.push_back({&k, time_ + left_units / speed});
  }
  std::stable_sort(arrivals.begin(), arrivals.end(),
                   [](const Arrival& a, const Arrival& b) { return a.at < b.at; });
  for (const Arrival& a : arrivals) {
    Kart& k = *a.kart;
    k.finished = true;
    k.rank = ++finished_count_;
    // Never before the moment the race ends: those who crossed stay ahead.
    k.finish_ms = std::max(static_cast<int64_t>(std::llround(time_ * 1000.0)),
                           static_cast<int64_t>(std::llround(a.at * 1000.0)));
    k.lap = laps_;
    events_.push_back({RaceSimEvent::finished, k.who.uid, k.lap, k.rank, k.finish_ms});
  }
}

void RaceSim::reset_to_checkpoint(Kart& k) {
  // Back onto the centre line at the last checkpoint passed, facing the next one.
  const SimVec& a = cps_[(k.next_cp + cps_.size() - 1) % cps_.size()];
  const SimVec& b = cps_[k.next_cp];
  k.pos = a;
  k.yaw = std::atan2(-(b.x - a.x), -(b.z - a.z));
  k.speed = k.slip = 0;
  k.vel = {};
  k.against_time = 0;
  k.wrong_way = false;
  emit("AUTO_RESPAWN", k.who.uid, k.who.uid);
}

void RaceSim::track_wrong_way(Kart& k, double dt) {
  if (k.finished) {
    k.against_time = 0;
    k.wrong_way = false;
    return;
  }
  // Moving (not merely facing) against the leg from the last checkpoint to the next.
  const SimVec& a = cps_[(k.next_cp + cps_.size() - 1) % cps_.size()];
  const SimVec& b = cps_[k.next_cp];
  const double sx = b.x - a.x, sz = b.z - a.z, sl = std::max(1e-6, std::hypot(sx, sz));
  const double along = (k.vel.x * sx + k.vel.z * sz) / sl;  // units/s along the leg
  const bool against = along < -1.0 * WORLD_SCALE;          // faster than 1 m/s backwards
  k.against_time = against ? k.against_time + dt : 0.0;
  k.wrong_way = k.against_time > WRONG_WAY_SEC;
}

}  // namespace zv::testsrv
