// The local race server's simulation: a loop of checkpoints, bots that drive it at their own
// speeds, players moved from their inputs by the kinematic model the client's own-kart
// prediction assumes, laps, finishes and standings. Pure and single-threaded: the same seed and
// the same inputs at the same steps give the same race.
//
//   RaceSim sim(RaceSimSetup{.seed = 7, .laps = 1, .racers = {{101, "Kim"}, {-1, "Bot", true}}});
//   sim.set_input(101, {.throttle = 1, .steer = 0.3f});
//   sim.step(1.0 / 60);  // fixed steps; events() tells of laps and finishes since the last call
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/util/json.h"

namespace zv::testsrv {

struct SimVec {
  double x = 0, y = 0, z = 0;
};

struct RaceSimRacer {
  int64_t uid = 0;
  std::string nickname;
  bool bot = false;
  int64_t kart_id = 10020;
};

struct RaceSimSetup {
  uint64_t seed = 1;
  int laps = 2;
  std::vector<SimVec> checkpoints;  // empty: the built-in loop
  std::vector<RaceSimRacer> racers;
};

// The player's controls, as C2S_RACE_INPUT carries them.
struct RaceSimInput {
  float throttle = 0.0f;  // -1..1
  float steer = 0.0f;     // -1..1, + left
  bool drift = false;
  bool auto_drive = false;  // the server drives the kart like a bot
};

struct RaceSimEvent {
  enum Kind { lap, finished } kind = lap;
  int64_t uid = 0;
  int lap_now = 0;  // lap: the lap begun
  int rank = 0;     // finished: the place
  int64_t time_ms = 0;
};

class RaceSim {
 public:
  // World units per metre, as the client converts speeds.
  static constexpr double WORLD_SCALE = 0.26;
  static constexpr double TURN_RATE = 1.92 * 0.85;  // rad/s at full steer
  static constexpr double MAX_SPEED_MS = 44.0;      // a player's top speed, m/s (158 km/h)

  explicit RaceSim(RaceSimSetup setup);
  static std::vector<SimVec> default_loop();  // the built-in circuit, about 300 units round
  // 24 checkpoints along the centre line of a track the asset generator builds (MAP12 and its
  // night twin, MAP11_NEON, MAP13_SUNSET, MAP47_STORM, MAP85_PRO), from its start line on;
  // another id gets MAP12's.
  static std::vector<SimVec> track_loop(const std::string& track_id);

  void set_input(int64_t uid, const RaceSimInput& in);  // unknown uids are ignored
  void step(double dt);                                 // after the start only
  double race_time() const { return time_; }            // s since the start
  bool all_finished() const;
  bool humans_finished() const;  // every player (not bot) has finished
  std::vector<RaceSimEvent> take_events();

  // Records
  Json racer_states() const;  // RacerState records, in start order
  Json start_states() const;  // the racers as the race load lists them
  Json standings() const;     // FinishStanding records, finishers by time, then by progress
  const std::vector<SimVec>& checkpoints() const { return cps_; }
  int laps() const { return laps_; }

  struct Kart {
    RaceSimRacer who;
    SimVec pos;
    double yaw = 0, slip = 0, speed = 0;  // rad, rad, m/s
    double bot_speed = 0;                 // m/s a bot cruises at
    double lane = 0;                      // a bot's lateral offset from the centre line
    int next_cp = 1;                      // the checkpoint it drives toward
    int lap = 1;
    double progress = 0;  // checkpoints passed in all
    bool finished = false;
    int rank = 0;
    int64_t finish_ms = 0;
    RaceSimInput input;
    bool drifting = false;
    SimVec vel;  // world units/s
  };
  const std::vector<Kart>& karts() const { return karts_; }

 private:
  void step_bot(Kart& k, double dt);
  void step_player(Kart& k, double dt);
  void advance_checkpoints(Kart& k);
  int place_of(const Kart& k) const;
  double track_pos(const Kart& k) const;

  std::vector<SimVec> cps_;
  int laps_;
  std::vector<Kart> karts_;
  double time_ = 0;
  int finished_count_ = 0;
  std::vector<RaceSimEvent> events_;
};

}  // namespace zv::testsrv
