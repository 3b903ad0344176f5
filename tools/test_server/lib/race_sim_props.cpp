// The simulation's props: boost pads and walls along the road, bumps between karts, the N2O
// gauge and rocket starts, and in item races the boxes, the items they hand out, missiles in
// flight and bananas on the road. Each thing that happens is told as an item event.
#include <algorithm>
#include <cmath>

#include "tools/test_server/lib/race_sim.h"

namespace zv::testsrv {
namespace {

// The items a box hands out, drawn evenly (the co-op nitro belongs to team races).
constexpr const char* BOX_ITEMS[] = {"NITRO",  "MISSILE", "BANANA", "SHIELD",
                                     "MAGNET", "UFO",     "DEVIL"};
constexpr double BOX_RADIUS = 2.4;     // units from a box's centre that pick it up
constexpr double BOX_RESPAWN = 3.0;    // s a picked box stays away
constexpr double BANANA_RADIUS = 1.4;  // units
constexpr double BANANA_LIFE = 30.0;   // s on the road
constexpr double BUMP_RADIUS = 1.3;    // units between two karts' centres
constexpr double MISSILE_FLIGHT = 0.45;

double approach(double v, double target, double rate, double dt) {
  return v < target ? std::min(target, v + rate * dt) : std::max(target, v - rate * dt);
}

double ground_dist(const SimVec& a, const SimVec& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

double RaceSim::rand01() {
  rng_ = rng_ * 6364136223846793005ull + 1442695040888963407ull;
  return static_cast<double>(rng_ >> 11) / static_cast<double>(1ull << 53);
}

void RaceSim::place_props() {
  // A pad halfway along every third leg, turned along it; a box on every second checkpoint past
  // the start line (the grid would take the first ones all at once).
  for (size_t i = 1; i + 1 < cps_.size(); i += 3) {
    const SimVec &a = cps_[i], &b = cps_[i + 1];
    pads_.push_back(
        {{(a.x + b.x) / 2, a.y, (a.z + b.z) / 2}, std::atan2(-(b.x - a.x), -(b.z - a.z))});
  }
  if (!items_) return;
  for (size_t i = 2; i < cps_.size(); i += 2)
    boxes_.push_back({static_cast<int64_t>(i + 1), {cps_[i].x, cps_[i].y + 0.6, cps_[i].z}, 0});
}

Json RaceSim::pad_specs() const {
  Json out = Json::array();
  for (const SimPad& p : pads_)
    out.push_back({{"x", p.pos.x}, {"y", p.pos.y}, {"z", p.pos.z}, {"yaw", p.yaw}});
  return out;
}

Json RaceSim::box_specs() const {
  Json out = Json::array();
  for (const SimBox& b : boxes_)
    out.push_back({{"boxId", b.id}, {"pos", Json::array({b.pos.x, b.pos.y, b.pos.z})}});
  return out;
}

Json RaceSim::active_box_ids() const {
  Json out = Json::array();
  for (const SimBox& b : boxes_)
    if (b.back_at <= time_) out.push_back(b.id);
  return out;
}

Json RaceSim::hazard_states() const {
  Json out = Json::array();
  for (const SimHazard& h : hazards_)
    out.push_back({{"id", h.id}, {"x", h.pos.x}, {"y", h.pos.y}, {"z", h.pos.z}});
  return out;
}

bool RaceSim::give_item(int64_t uid, const std::string& kind) {
  Kart* k = find_kart(uid);
  if (!k) return false;
  for (std::string& slot : k->slots)
    if (slot.empty()) {
      slot = kind;
      return true;
    }
  return false;
}

RaceSim::Kart* RaceSim::find_kart(int64_t uid) {
  for (Kart& k : karts_)
    if (k.who.uid == uid) return &k;
  return nullptr;
}

// Who an item goes for, by the user's place (never the user itself):
//   item     from 2nd place and below           in 1st place
//   MISSILE  the kart one place ahead           the kart one place behind
//   DEVIL    the kart one place ahead           the kart one place behind
//   UFO      the leader                         the kart one place behind
//   MAGNET   the kart one place ahead (pulled)  nobody
// Finished karts are never aimed at; alone on the road, nobody.
RaceSim::Kart* RaceSim::item_target(const std::string& kind, const Kart& user) {
  Kart* t = nullptr;
  if (kind == "UFO")
    for (Kart& o : karts_)
      if (&o != &user && !o.finished && place_of(o) == finished_count_ + 1) t = &o;
  if (!t) t = rival_of(user);
  if (t == &user) return nullptr;
  if (kind == "MAGNET" && t && place_of(*t) > place_of(user)) return nullptr;
  return t;
}

RaceSim::Kart* RaceSim::rival_of(const Kart& k) {
  const int place = place_of(k);
  Kart* behind = nullptr;
  for (Kart& o : karts_) {
    if (&o == &k || o.finished) continue;
    const int p = place_of(o);
    if (p == place - 1) return &o;
    if (p == place + 1) behind = &o;
  }
  return behind;
}

void RaceSim::emit(const std::string& type, int64_t source, int64_t target, double intensity) {
  prop_events_.push_back({type, source, target, intensity, ""});
  // A team's boosts fill its gauge.
  if (const Kart* k = find_kart(source);
      k && source == target && type != "COOPER_FULL" && type != "TEAM_NITRO" && type != "N2O_FULL")
    fill_team_gauge(*k, type == "BOX_PICKUP" ? 6.0 : 14.0);
}

void RaceSim::boost(Kart& k, const std::string& mode, double sec) {
  // A pad's short push never cuts a stronger boost short.
  if (mode == "MINI" && !k.boost.empty() && k.boost != "MINI") return;
  k.boost = mode;
  k.boost_left = std::max(k.boost_left, sec);
}

bool RaceSim::blocked_by_shield(Kart& source, Kart& target) {
  if (target.shield_left <= 0) return false;
  target.shield_left = 0;
  emit("PET_BLOCK", source.who.uid, target.who.uid);
  return true;
}

void RaceSim::use_item(Kart& k) {
  const std::string kind = k.slots[0];
  k.slots[0] = k.slots[1];
  k.slots[1] = "";
  const int64_t me = k.who.uid;
  if (kind == "NITRO" || kind == "TEAM_NITRO") {
    boost(k, kind, kind == "NITRO" ? 1.6 : 2.0);
    emit(kind, me, me);
  } else if (kind == "MISSILE") {
    if (Kart* t = item_target(kind, k)) {
      emit("MISSILE_FIRE", me, t->who.uid);
      missiles_.push_back({me, t->who.uid, time_ + MISSILE_FLIGHT});
    }
  } else if (kind == "BANANA") {
    // Dropped just behind the kart, where those who follow drive.
    const SimVec at{k.pos.x + std::sin(k.yaw) * 2.5, k.pos.y, k.pos.z + std::cos(k.yaw) * 2.5};
    hazards_.push_back({next_hazard_id_++, me, at, time_});
  } else if (kind == "SHIELD") {
    k.shield_left = 6.0;
  } else if (kind == "MAGNET") {
    Kart* t = item_target(kind, k);
    k.magnet_left = 2.5;
    k.magnet_target = t ? t->who.uid : 0;
  } else if (kind == "UFO" || kind == "DEVIL") {
    Kart* t = item_target(kind, k);
    if (!t || blocked_by_shield(k, *t)) return;
    if (kind == "UFO") {
      t->slowed_left = 3.0;
      emit("UFO_SLOW", me, t->who.uid);
    } else {
      t->cursed_left = 3.0;
      emit("DEVIL_CURSE", me, t->who.uid);
    }
  }
}

void RaceSim::props_before_move(Kart& k) {
  const int64_t me = k.who.uid;
  const bool driven = k.who.bot || k.input.auto_drive;
  RaceSimInput shots = k.shots;
  k.shots = {};
  const bool in_window = !k.start_boosted && time_ < START_WINDOW;
  if (in_window && (driven ? k.rocket && time_ >= 0.15 : shots.tap_wjet || shots.use_nitro)) {
    k.start_boosted = true;
    boost(k, "NITRO", 1.2);
    emit("START_BOOST", me, me);
    return;
  }
  if (shots.swap_prop) std::swap(k.slots[0], k.slots[1]);
  skills_before_move(k, shots);
  // Items: a player fires with the one-shot, a bot a while after it has one.
  if (driven && !k.slots[0].empty() && k.item_use_at < 0)
    k.item_use_at = time_ + 1.0 + 2.5 * rand01();
  const bool use = driven ? k.item_use_at >= 0 && time_ >= k.item_use_at : shots.use_prop;
  if (use && !k.slots[0].empty()) {
    k.item_use_at = -1;
    use_item(k);
  }
  // The gauge of races without items: a press (or, driven, the moment it is full) burns it.
  if (!items_ && (k.n2o >= 100 || (tutorial_ && shots.use_nitro)) && (driven || shots.use_nitro)) {
    k.n2o = 0;
    boost(k, "NITRO", 2.0);
    emit("NITRO", me, me);
  }
}

void RaceSim::props_after_move(Kart& k, double dt) {
  const int64_t me = k.who.uid;
  for (double* t : {&k.boost_left, &k.shield_left, &k.slowed_left, &k.cursed_left, &k.magnet_left,
                    &k.stun_left})
    *t = std::max(0.0, *t - dt);
  if (k.boost_left <= 0) k.boost.clear();
  // Speed: a hit stops the kart, a saucer holds it back, boosts and a magnet push it on.
  const double top = k.who.bot ? k.bot_speed : MAX_SPEED_MS;
  if (k.stun_left > 0) {
    k.speed = approach(k.speed, 0.0, 40.0, dt);
  } else if (k.slowed_left > 0) {
    k.speed = std::min(k.speed, approach(k.speed, top * 0.55, 30.0, dt));
  } else if (k.boost_left > 0 || k.magnet_left > 0) {
    const double want = top * (k.boost == "MINI" || k.boost.empty() ? 1.15 : 1.3);
    k.speed = std::max(k.speed, approach(k.speed, want, 35.0, dt));
  }
  if (!items_) {
    const double before = k.n2o;
    k.n2o = std::min(100.0, k.n2o + dt * (k.drifting ? 30.0 : k.speed > 10.0 ? 7.0 : 0.0));
    if (before < 100 && k.n2o >= 100) emit("N2O_FULL", me, me);
  }
  // Walls: a kart that leaves the road is stopped at its edge.
  const SimVec& a = cps_[(k.next_cp + cps_.size() - 1) % cps_.size()];
  const SimVec& b = cps_[k.next_cp];
  const double sx = b.x - a.x, sz = b.z - a.z, sl = std::max(1e-6, std::hypot(sx, sz));
  const double lateral = ((k.pos.x - a.x) * -sz + (k.pos.z - a.z) * sx) / sl;
  k.wall_scrape = std::fabs(lateral) > ROAD_HALF;
  if (k.wall_scrape) {
    const double back = lateral - std::clamp(lateral, -ROAD_HALF, ROAD_HALF);
    k.pos.x -= -sz / sl * back;
    k.pos.z -= sx / sl * back;
    if (time_ >= k.wall_ready_at) {
      k.wall_ready_at = time_ + 0.5;
      emit("WALL_HIT", me, me, std::clamp(std::fabs(k.speed) / MAX_SPEED_MS, 0.0, 1.0));
      k.speed *= 0.5;
    }
  }
  skills_after_move(k, dt);
  for (const SimPad& p : pads_) {
    const double dx = k.pos.x - p.pos.x, dz = k.pos.z - p.pos.z;
    const double across = dx * std::cos(p.yaw) - dz * std::sin(p.yaw);
    const double along = dx * std::sin(p.yaw) + dz * std::cos(p.yaw);
    if (std::fabs(across) <= 2.2 && std::fabs(along) <= 3.0 && time_ >= k.pad_ready_at) {
      k.pad_ready_at = time_ + 1.2;
      boost(k, "MINI", 1.0);
      emit("PAD_BOOST", me, me);
    }
  }
  for (SimBox& box : boxes_) {
    if (box.back_at > time_ || ground_dist(k.pos, box.pos) > BOX_RADIUS) continue;
    const size_t kinds = sizeof BOX_ITEMS / sizeof BOX_ITEMS[0];
    const std::string kind = BOX_ITEMS[std::min(kinds - 1, static_cast<size_t>(rand01() * kinds))];
    if (!give_item(me, kind)) continue;  // full hands leave the box for the next kart
    box.back_at = time_ + BOX_RESPAWN;
    emit("BOX_PICKUP", me, me);
  }
}

void RaceSim::props_between_karts() {
  // Bananas: whoever runs over one spins, its dropper excepted for the first second.
  for (size_t h = 0; h < hazards_.size();) {
    SimHazard& hz = hazards_[h];
    Kart* victim = nullptr;
    for (Kart& k : karts_)
      if (!k.finished && (k.who.uid != hz.owner || time_ - hz.dropped_at > 1.0) &&
          ground_dist(k.pos, hz.pos) <= BANANA_RADIUS)
        victim = &k;
    if (!victim && time_ - hz.dropped_at < BANANA_LIFE) {
      ++h;
      continue;
    }
    if (victim) {
      Kart* owner = find_kart(hz.owner);
      if (!owner || !blocked_by_shield(*owner, *victim)) {
        emit("BANANA_HIT", hz.owner, victim->who.uid);
        victim->stun_left = 0.7;
        victim->speed *= 0.5;
      }
    }
    hazards_.erase(hazards_.begin() + static_cast<long>(h));
  }
  // Missiles land after their flight on whoever they were fired at.
  for (size_t i = 0; i < missiles_.size();) {
    if (missiles_[i].hits_at > time_) {
      ++i;
      continue;
    }
    const Missile m = missiles_[i];
    missiles_.erase(missiles_.begin() + static_cast<long>(i));
    Kart* source = find_kart(m.source);
    Kart* target = find_kart(m.target);
    if (!source || !target || target->finished || blocked_by_shield(*source, *target)) continue;
    emit("MISSILE_HIT", m.source, m.target);
    target->stun_left = 1.0;
    target->speed *= 0.3;
  }
  // Bumps: the faster kart runs into the slower; a pair bumps at most once a second.
  for (size_t i = 0; i < karts_.size(); ++i)
    for (size_t j = i + 1; j < karts_.size(); ++j) {
      Kart &a = karts_[i], &b = karts_[j];
      if (a.finished || b.finished) continue;
      const double d = ground_dist(a.pos, b.pos);
      double& ready = bump_ready_at_[{a.who.uid, b.who.uid}];
      if (d > BUMP_RADIUS || time_ < ready) continue;
      ready = time_ + 1.0;
      Kart& fast = a.speed >= b.speed ? a : b;
      Kart& slow = &fast == &a ? b : a;
      emit("KART_BUMP", fast.who.uid, slow.who.uid);
      a.speed *= 0.9;
      b.speed *= 0.9;
      // Pushed apart so that they do not stick.
      const double ux = d > 1e-6 ? (a.pos.x - b.pos.x) / d : 1.0;
      const double uz = d > 1e-6 ? (a.pos.z - b.pos.z) / d : 0.0;
      a.pos.x += ux * 0.3, a.pos.z += uz * 0.3;
      b.pos.x -= ux * 0.3, b.pos.z -= uz * 0.3;
    }
}

}  // namespace zv::testsrv
