/*
 * Moves every kart of a race in fixed steps and keeps its laps, places and results. The
 * constructor lays the karts on the grid along the checkpoint loop; set_input then stores controls
 * between steps, and step steers each kart, by its player or by the bot rules, before testing
 * whether it passed its next checkpoint. Laps and finishes queue up until the caller takes them.
 * Places come from checkpoints passed plus the share of the current leg driven, and the JSON
 * builders read that same state without changing it.
 */
#include "tools/test_server/lib/race_sim.h"

#include <algorithm>
#include <cmath>

namespace zv::testsrv {
namespace {

constexpr double PI = 3.14159265358979323846;

// Brings an angle into -PI up to, but not including, PI. fmod keeps the sign of its input, so a
// negative remainder needs one more turn added: 3.5 becomes 0.358 after the shift and comes out as
// -2.783.
double wrap(double a) {
  a = std::fmod(a + PI, 2 * PI);
  if (a < 0) a += 2 * PI;
  return a - PI;
}

// A small generator of our own: the standard distributions differ between libraries, and a seed
// must give the same race everywhere.
struct Lcg {
  uint64_t s;
  double next() {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    // Keeps the top 53 bits, as many as a double holds exactly, so the result lies in 0..1 and
    // never reaches 1.
    return static_cast<double>(s >> 11) / static_cast<double>(1ull << 53);
  }
};

// Changes v by at most rate * dt and stops at the target, so a long step cannot overshoot it.
double approach(double v, double target, double rate, double dt) {
  return v < target ? std::min(target, v + rate * dt) : std::max(target, v - rate * dt);
}

}  // namespace

std::vector<SimVec> RaceSim::default_loop() {
  return {{0, 0, 0},    {0, 0, -40}, {10, 0, -70}, {40, 0, -80}, {70, 0, -70},
          {80, 0, -40}, {80, 0, 0},  {70, 0, 30},  {40, 0, 40},  {10, 0, 30}};
}

// Gives 24 points at equal steps of the angle, not of distance. An id not listed here keeps shape
// 0, the rounded rectangle at the end of the chain.
std::vector<SimVec> RaceSim::track_loop(const std::string& track_id) {
  // The centre lines tools/assetgen draws the track models along (shape, size).
  int shape = 0;
  double size = 1.0;
  if (track_id == "MAP11_NEON") shape = 2;
  if (track_id == "MAP13_SUNSET") shape = 1;
  if (track_id == "MAP47_STORM") shape = 3;
  if (track_id == "MAP85_PRO") shape = 1, size = 1.2;
  // pow of a negative base with a fractional exponent is NaN, so the size is raised alone and the
  // sign put back after.
  auto signed_pow = [](double v, double e) { return std::copysign(std::pow(std::fabs(v), e), v); };
  std::vector<SimVec> out;
  for (int i = 0; i < 24; ++i) {
    const double a = i / 24.0 * 2 * PI, c = std::cos(a), sn = std::sin(a);
    double x = 0, z = 0;
    if (shape == 1) {
      const double r = 70.0 * (1.0 + 0.22 * std::cos(2 * a) + 0.08 * std::sin(3 * a));
      x = r * c, z = r * sn * 0.8;
    } else if (shape == 2) {
      x = 110.0 * signed_pow(c, 0.6);
      // The extra wave acts on the half with positive x only. sin(4a) is zero at both quarter
      // turns, where c changes sign, so the line has no jump there.
      z = 45.0 * signed_pow(sn, 0.6) + 10.0 * std::sin(4 * a) * (c > 0 ? 1.0 : 0.0);
    } else if (shape == 3) {
      const double r = 75.0 * (1.0 + 0.28 * std::sin(3 * a + 0.4));
      x = r * c, z = r * sn;
    } else {
      x = 90.0 * signed_pow(c, 0.5), z = 55.0 * signed_pow(sn, 0.5);
    }
    out.push_back({x * size, 0, z * size});
  }
  return out;
}

RaceSim::RaceSim(RaceSimSetup setup)
    : cps_(setup.checkpoints.size() >= 3 ? setup.checkpoints : default_loop()),
      laps_(std::max(1, setup.laps)),
      props_(setup.props || setup.items),
      items_(setup.items),
      cooper_(setup.cooper),
      tutorial_(setup.tutorial),
      rng_(setup.seed * 0x9E3779B97F4A7C15ull + 3) {
  Lcg rng{setup.seed * 2654435761ull + 1};
  // The grid faces from checkpoint 0 to checkpoint 1, and yaw 0 looks along -z. On the built-in
  // loop forward is (0, -1) and right is (1, 0), so the first kart stands at x -1.6, z 2 and the
  // third at x -1.6, z 5.
  const double dx = cps_[1].x - cps_[0].x, dz = cps_[1].z - cps_[0].z;
  const double len = std::max(1e-6, std::sqrt(dx * dx + dz * dz));
  const double fx = dx / len, fz = dz / len, rx = -fz, rz = fx;
  const double yaw = std::atan2(-dx, -dz);
  for (size_t i = 0; i < setup.racers.size(); ++i) {
    Kart k;
    k.who = setup.racers[i];
    // Two abreast, rows 3 units apart, the first row 2 units behind the line.
    const double back = 2.0 + 3.0 * static_cast<double>(i / 2);
    const double side = (i % 2 == 0 ? -1.6 : 1.6);
    k.pos = {cps_[0].x - fx * back + rx * side, cps_[0].y, cps_[0].z - fz * back + rz * side};
    k.yaw = yaw;
    const BotSpeedRange range = bot_speed_range(setup.bot_skill);
    // Drawn for players too, since one with auto_drive on is steered by step_bot. The number and
    // order of draws per kart decide what a seed gives, so adding one here changes the karts after
    // it.
    k.bot_speed = range.from + range.span * rng.next();
    k.lane = (rng.next() - 0.5) * 3.0;
    karts_.push_back(k);
  }
  // Drawn apart from the karts' own numbers, so a race without props drives as before.
  for (Kart& k : karts_) k.rocket = k.who.bot && rand01() < 0.5;
  // Co-op teams by grid slot where the room gave none: blue on even slots, red on odd.
  if (cooper_)
    for (size_t i = 0; i < karts_.size(); ++i) {
      std::string& team = karts_[i].who.team;
      if (team != "blue" && team != "red") team = i % 2 == 0 ? "blue" : "red";
      team_gauge_[team] = 0;
    }
  place_props();
}

// Bots and unknown uids are passed over. A shot is set only when a button goes from up to down, so
// holding it over many inputs counts once.
void RaceSim::set_input(int64_t uid, const RaceSimInput& in) {
  for (Kart& k : karts_) {
    if (k.who.uid != uid || k.who.bot) continue;
    // A press is kept until the next step, however many inputs come in between.
    k.shots.use_nitro |= in.use_nitro && !k.input.use_nitro;
    k.shots.use_prop |= in.use_prop && !k.input.use_prop;
    k.shots.tap_wjet |= in.tap_wjet && !k.input.tap_wjet;
    k.shots.swap_prop |= in.swap_prop && !k.input.swap_prop;
    k.shots.reset_kart |= in.reset_kart && !k.input.reset_kart;
    // Must stay last: the lines above compare the new input with the previous one to find fresh
    // presses.
    k.input = in;
  }
}

void RaceSim::step(double dt) {
  // The clock moves first, so a finish in this step is stamped with the time at its end.
  time_ += dt;
  for (Kart& k : karts_) {
    // A finished kart skips the checkpoint test, which keeps its lap, rank and finish time fixed.
    if (k.finished) {
      // Past the line a kart rolls on and slows down.
      k.speed = approach(k.speed, 0.0, 6.0, dt);
      step_bot(k, dt);
      continue;
    }
    if (k.shots.reset_kart) {
      // Cleared before use, so one press resets the kart once.
      k.shots.reset_kart = false;
      reset_to_checkpoint(k);
    }
    if (props_) props_before_move(k);
    if (k.who.bot || k.input.auto_drive)
      step_bot(k, dt);
    else
      step_player(k, dt);
    if (props_) props_after_move(k, dt);
    advance_checkpoints(k);
    track_wrong_way(k, dt);
  }
  // Runs after the loop, when every kart has made its move for this step.
  if (props_) props_between_karts();
}

void RaceSim::step_bot(Kart& k, double dt) {
  // Adding the size before taking 1 keeps the unsigned index from wrapping below zero: with 10
  // checkpoints and next_cp 0 this gives 9.
  const SimVec& a = cps_[(k.next_cp + cps_.size() - 1) % cps_.size()];
  const SimVec& b = cps_[k.next_cp];
  const double sx = b.x - a.x, sz = b.z - a.z;
  const double sl = std::max(1e-6, std::sqrt(sx * sx + sz * sz));
  // Aims beside the checkpoint, shifted across the leg by the kart's own lane, so bots do not all
  // drive one line.
  const SimVec target{b.x + (-sz / sl) * k.lane, b.y, b.z + (sx / sl) * k.lane};
  const double want = std::atan2(-(target.x - k.pos.x), -(target.z - k.pos.z));
  // wrap picks the shorter way round: from -3.1 to 3.1 is a turn of -0.083, not 6.2. The clamp
  // limits it to 2.6 radians per second.
  const double turn = std::clamp(wrap(want - k.yaw), -2.6 * dt, 2.6 * dt);
  k.yaw = wrap(k.yaw + turn);
  // A finished kart was already slowed by step; speeding it up here would undo that.
  if (!k.finished) k.speed = approach(k.speed, k.bot_speed, 9.0, dt);
  k.slip = 0;
  k.drifting = false;
  const double v = k.speed * WORLD_SCALE;
  k.vel = {-std::sin(k.yaw) * v, 0, -std::cos(k.yaw) * v};
  k.pos.x += k.vel.x * dt;
  k.pos.z += k.vel.z * dt;
  k.pos.y = b.y;
}

void RaceSim::step_player(Kart& k, double dt) {
  const RaceSimInput& in = k.input;
  // Speed: the server's own handling (the client takes it as it comes).
  const double throttle = std::clamp(static_cast<double>(in.throttle), -1.0, 1.0);
  // Forward throttle sets a target speed, so easing off also slows the kart towards it. Any
  // negative throttle aims at -8, braking at 30 per second while rolling forward and then
  // reversing at 10: from 15 it takes about 0.5 s to stop and 0.8 s more to reach full reverse.
  if (throttle > 0)
    k.speed = approach(k.speed, throttle * MAX_SPEED_MS, 14.0, dt);
  else if (throttle < 0)
    k.speed = approach(k.speed, -8.0, k.speed > 0 ? 30.0 : 10.0, dt);
  else
    k.speed = approach(k.speed, 0.0, 6.0, dt);
  // Turning and slip: exactly the motion rules the client predicts with.
  // A devil's curse reverses the steering.
  const double s =
      std::clamp(static_cast<double>(in.steer), -1.0, 1.0) * (k.cursed_left > 0 ? -1.0 : 1.0);
  // Steering grows with speed up to 9, so a standing kart cannot turn on the spot and one at 4.5
  // turns at half rate.
  const double ratio = std::min(1.0, std::fabs(k.speed) / 9.0);
  // Either steering or leftover slip keeps a drift going, so letting go of the steering does not
  // end it while the drift button is held.
  k.drifting = in.drift && k.speed > 12.5 && (std::fabs(s) > 0.04 || std::fabs(k.slip) > 0.04);
  if (k.drifting) {
    // With the steering released the drift goes on at 0.55 towards the side it already slips to.
    const double d = std::fabs(s) > 0.04 ? s : (k.slip >= 0 ? 0.55 : -0.55);
    k.yaw += d * TURN_RATE * 1.65 * dt;
    k.slip = std::clamp(k.slip + d * 2.40 * dt, -0.58, 0.58);
  } else {
    // Steering against the slip removes it faster than going straight does.
    const double decay = s * k.slip < -0.02 ? 18.5 : 7.2;
    // The floor of 0 stops a long step from turning the slip to the other side: at 7.2 and dt 0.2
    // the factor would be -0.44.
    k.slip *= std::max(0.0, 1.0 - decay * dt);
    if (std::fabs(s) > 0.01) k.yaw += s * TURN_RATE * ratio * (k.speed >= -0.2 ? 1.0 : -1.0) * dt;
  }
  k.yaw = wrap(k.yaw);
  // The kart travels less turned than its nose points: at the full slip of 0.58 the two differ by
  // 0.278 radians, about 16 degrees.
  const double m = k.yaw - 0.48 * k.slip;
  const double v = k.speed * WORLD_SCALE;
  k.vel = {-std::sin(m) * v, 0, -std::cos(m) * v};
  k.pos.x += k.vel.x * dt;
  k.pos.z += k.vel.z * dt;
}

// Passes at most one checkpoint per call, and only the next one in order, so cutting across the
// loop earns no progress.
void RaceSim::advance_checkpoints(Kart& k) {
  const size_t n = cps_.size();
  const SimVec& a = cps_[(k.next_cp + n - 1) % n];
  const SimVec& b = cps_[k.next_cp];
  const double sx = b.x - a.x, sz = b.z - a.z;
  const double l2 = std::max(1e-6, sx * sx + sz * sz);
  const double px = k.pos.x - a.x, pz = k.pos.z - a.z;
  // t is the share of the leg driven and lateral the distance from its line. On a leg from (0, 0)
  // to (0, -40), a kart at (3, -41) has t 1.025 and lateral 3, so it passes; more than 20 units to
  // the side it would not.
  const double t = (px * sx + pz * sz) / l2;
  const double lateral = std::fabs(px * sz - pz * sx) / std::sqrt(l2);
  if (t < 1.0 || lateral > 20.0) return;
  k.progress += 1;
  const bool crossed_line = k.next_cp == 0;
  k.next_cp = static_cast<int>((k.next_cp + 1) % n);
  if (!crossed_line) return;
  // Checkpoint 0 is the finish line, so only passing it counts a lap. With laps_ at 2, the
  // crossing that lifts lap to 3 ends the race for this kart.
  k.lap += 1;
  const int64_t ms = static_cast<int64_t>(std::llround(time_ * 1000.0));
  if (k.lap > laps_) {
    k.finished = true;
    // Karts are handled in grid order, so of two crossing in the same step the earlier on the grid
    // gets the better rank.
    k.rank = ++finished_count_;
    k.finish_ms = ms;
    // Put back so the lap shown never goes above the race's length.
    k.lap = laps_;
    events_.push_back({RaceSimEvent::finished, k.who.uid, k.lap, k.rank, ms});
  } else {
    events_.push_back({RaceSimEvent::lap, k.who.uid, k.lap, 0, ms});
  }
}

bool RaceSim::all_finished() const {
  return std::all_of(karts_.begin(), karts_.end(), [](const Kart& k) { return k.finished; });
}

// True at once for a race of bots alone, or with no karts.
bool RaceSim::humans_finished() const {
  return std::all_of(karts_.begin(), karts_.end(),
                     [](const Kart& k) { return k.finished || k.who.bot; });
}

std::vector<RaceSimPropEvent> RaceSim::take_prop_events() {
  std::vector<RaceSimPropEvent> out;
  // The swap empties the queue, so each event is handed out once.
  out.swap(prop_events_);
  return out;
}

std::vector<RaceSimEvent> RaceSim::take_events() {
  std::vector<RaceSimEvent> out;
  out.swap(events_);
  return out;
}

double RaceSim::track_pos(const Kart& k) const {
  // Checkpoints passed, plus the share of the current leg already driven.
  const size_t n = cps_.size();
  const SimVec& a = cps_[(k.next_cp + n - 1) % n];
  const SimVec& b = cps_[k.next_cp];
  const double sx = b.x - a.x, sz = b.z - a.z;
  const double l2 = std::max(1e-6, sx * sx + sz * sz);
  const double t = ((k.pos.x - a.x) * sx + (k.pos.z - a.z) * sz) / l2;
  // The clamp keeps a kart that ran past its checkpoint too wide from gaining more than that one
  // leg: 7 passed and half a leg driven gives 7.5.
  return k.progress + std::clamp(t, 0.0, 1.0);
}

// k must be an element of karts_, not a copy, because both the skip of itself and the tie rule
// compare addresses. Finished karts keep their rank and the rest are counted after them.
int RaceSim::place_of(const Kart& k) const {
  if (k.finished) return k.rank;
  int ahead = finished_count_;
  const double mine = track_pos(k);
  for (const Kart& o : karts_) {
    if (o.finished || &o == &k) continue;
    const double theirs = track_pos(o);
    // Dead level: the one earlier on the grid is ahead, so no two share a place.
    if (theirs > mine || (theirs == mine && &o < &k)) ++ahead;
  }
  return ahead + 1;
}

Json RaceSim::racer_states() const {
  Json out = Json::array();
  for (const Kart& k : karts_) {
    // The look goes in first, so where it has a key of the same name, the live value replaces it.
    Json r = k.who.look.is_object() ? k.who.look : Json::object();
    r.update(Json{{"uid", k.who.uid},
                  {"nickname", k.who.nickname},
                  {"kartId", k.who.kart_id},
                  {"x", k.pos.x},
                  {"y", k.pos.y},
                  {"z", k.pos.z},
                  {"yaw", k.yaw},
                  {"vx", k.vel.x},
                  {"vy", 0.0},
                  {"vz", k.vel.z},
                  {"slipAngle", k.slip},
                  {"isDrifting", k.drifting},
                  {"groundY", k.pos.y},
                  {"speedKmh", k.speed * 3.6},
                  {"boostActive", k.boost},
                  {"lap", k.lap},
                  {"rank", place_of(k)},
                  {"finished", k.finished},
                  {"n2oGauge", std::floor(k.n2o)},
                  {"propSlots", Json::array({k.slots[0], k.slots[1]})},
                  {"shield", k.shield_left > 0},
                  {"slowed", k.slowed_left > 0},
                  {"cursed", k.cursed_left > 0},
                  {"magnet", k.magnet_left > 0},
                  {"magnetTargetUid", k.magnet_left > 0 ? k.magnet_target : 0},
                  {"stunned", k.stun_left > 0},
                  {"wallScrape", k.wall_scrape},
                  {"slipstream", k.slipstream},
                  {"wjetReady", k.wjet_ready},
                  {"startQte", props_ && !k.who.bot && !k.input.auto_drive && !k.start_boosted &&
                                   time_ > 0 && time_ < START_WINDOW},
                  {"wrongWay", k.wrong_way},
                  {"isBot", k.who.bot}});
    out.push_back(std::move(r));
  }
  // out was filled in the order of karts_, so one index serves both.
  if (cooper_)
    for (size_t i = 0; i < karts_.size(); ++i) {
      out[i]["team"] = karts_[i].who.team;
      out[i]["cooperGauge"] = cooper_gauge(karts_[i].who.team);
    }
  return out;
}

Json RaceSim::start_states() const {
  Json out = Json::array();
  for (const Kart& k : karts_) {
    Json r = k.who.look.is_object() ? k.who.look : Json::object();
    r.update(Json{{"uid", k.who.uid},
                  {"nickname", k.who.nickname},
                  {"kartId", k.who.kart_id},
                  {"x", k.pos.x},
                  {"y", k.pos.y},
                  {"z", k.pos.z},
                  {"yaw", k.yaw},
                  {"isBot", k.who.bot}});
    out.push_back(std::move(r));
  }
  return out;
}

Json RaceSim::standings() const {
  std::vector<const Kart*> order;
  for (const Kart& k : karts_) order.push_back(&k);
  // place_of gives each kart its own place, finished ones first, so the order has no ties.
  std::stable_sort(order.begin(), order.end(),
                   [this](const Kart* a, const Kart* b) { return place_of(*a) < place_of(*b); });
  Json out = Json::array();
  int rank = 0;
  for (const Kart* k : order) {
    // Unfinished karts get a rank number too, but no reward. Gold for finishers falls by 200 a
    // place, from 1000 to 200 at fifth, and stays at 100 from sixth on.
    ++rank;
    // The podium places pay the most; everyone who finished takes something home.
    const int64_t gold = k->finished ? std::max<int64_t>(100, 1000 - 200 * (rank - 1)) : 0;
    Json row = k->who.look.is_object() ? k->who.look : Json::object();
    row.update(Json{{"uid", k->who.uid},
                    {"nickname", k->who.nickname},
                    {"rank", rank},
                    {"finished", k->finished},
                    {"finishTimeMs", k->finish_ms},
                    {"kartId", k->who.kart_id},
                    {"isBot", k->who.bot},
                    {"rewardGold", gold},
                    {"rewardCoupons", rank == 1 && k->finished ? 20 : 0}});
    out.push_back(std::move(row));
  }
  return out;
}

}  // namespace zv::testsrv
