// The simulation's driving skills: W-Jet charges that a drift leaves and a tap spends, the
// slipstream behind another kart, and in co-op races the team gauges that the members' boosts
// fill and that one of them burns as the team's nitro.
#include <algorithm>
#include <cmath>

#include "tools/test_server/lib/race_sim.h"

namespace zv::testsrv {

int RaceSim::cooper_gauge(const std::string& team) const {
  auto it = team_gauge_.find(team);
  return it == team_gauge_.end() ? 0 : static_cast<int>(std::floor(it->second));
}

void RaceSim::fill_team_gauge(const Kart& k, double amount) {
  if (!cooper_ || k.who.team.empty()) return;
  double& g = team_gauge_[k.who.team];
  const double before = g;
  g = std::min(100.0, g + amount);
  // Straight into the list: a full gauge is no boost of its own that fills anything.
  if (before < 100 && g >= 100)
    prop_events_.push_back({"COOPER_FULL", k.who.uid, k.who.uid, 0, k.who.team});
}

void RaceSim::skills_before_move(Kart& k, RaceSimInput& shots) {
  const int64_t me = k.who.uid;
  const bool driven = k.who.bot || k.input.auto_drive;
  if (shots.tap_wjet && (k.wjet_ready > 0 || tutorial_)) {
    k.wjet_ready = std::max(0, k.wjet_ready - 1);
    boost(k, "MINI", 0.8);
    emit("WJET_BOOST", me, me);
  }
  // A full team gauge: the first member to press nitro (a driven one at once) burns it; the
  // press is spent on it rather than on the own gauge.
  const std::string& team = k.who.team;
  if (cooper_ && !team.empty() && cooper_gauge(team) >= 100 && (driven || shots.use_nitro)) {
    team_gauge_[team] = 0;
    shots.use_nitro = false;
    boost(k, "TEAM_NITRO", 2.0);
    emit("TEAM_NITRO", me, me);
  }
}

void RaceSim::skills_after_move(Kart& k, double dt) {
  const int64_t me = k.who.uid;
  // A drift of 0.6 s leaves one W-Jet charge when it ends, one of 1.4 s two; they last 2 s.
  if (k.drifting) {
    k.drift_time += dt;
    if (tutorial_ && k.drift_time >= 0.35 && k.wjet_ready == 0) {
      k.wjet_ready = 1;
      k.wjet_left = 2.0;
    }
  } else {
    if (k.drift_time >= 0.6) {
      k.wjet_ready = k.drift_time >= 1.4 ? 2 : 1;
      k.wjet_left = 2.0;
    }
    k.drift_time = 0;
  }
  if (k.wjet_left > 0) {
    k.wjet_left = std::max(0.0, k.wjet_left - dt);
    if (k.wjet_left <= 0) k.wjet_ready = 0;
  }
  // Slipstream: a second at speed close behind another kart, in its line, pulls the kart on.
  const double fx = -std::sin(k.yaw), fz = -std::cos(k.yaw);
  bool behind = false;
  for (const Kart& o : karts_) {
    if (&o == &k || o.finished) continue;
    const double dx = o.pos.x - k.pos.x, dz = o.pos.z - k.pos.z;
    const double ahead = dx * fx + dz * fz, side = std::fabs(dx * -fz + dz * fx);
    behind |= ahead > 1.5 && ahead < 7.0 && side < 1.4;
  }
  k.slipstream = behind && k.speed > 15.0;
  k.behind_time = k.slipstream ? k.behind_time + dt : 0.0;
  if (k.behind_time >= 1.0 && time_ >= k.slip_ready_at) {
    k.slip_ready_at = time_ + 3.0;
    k.behind_time = 0;
    boost(k, "MINI", 0.8);
    emit("SLIPSTREAM", me, me);
  }
}

}  // namespace zv::testsrv
