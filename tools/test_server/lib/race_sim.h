// The local race server's simulation: a loop of checkpoints, bots that drive it at their own
// speeds, players moved from their inputs by the kinematic model the client's own-kart
// prediction assumes, laps, finishes and standings. With `props` the road gets boost pads and
// walls, karts bump, fill their N2O gauge and may rocket-start; with `items` too, item boxes
// hand out items that players fire with their input's one-shot and bots at their own moments
// (missiles hit 0.45 s after the shot, bananas lie where dropped). What happens comes out as
// item events. Pure and single-threaded: the same seed and the same inputs at the same steps
// give the same race.
//
//   RaceSim sim(RaceSimSetup{.seed = 7, .laps = 1, .racers = {{101, "Kim"}, {-1, "Bot", true}}});
//   sim.set_input(101, {.throttle = 1, .steer = 0.3f});
//   sim.step(1.0 / 60);  // fixed steps; events() tells of laps and finishes since the last call
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/util/json.h"

namespace zv::testsrv {

struct SimVec {
  double x = 0, y = 0, z = 0;
};

// How fast bots drive: the easiest lose to a player who keeps to the road at top speed.
enum class BotSkill { easy = 0, middle = 1, hard = 2 };
// Cruising speed range of a skill, m/s (a player's top speed is RaceSim::MAX_SPEED_MS).
struct BotSpeedRange {
  double from, span;
};
BotSpeedRange bot_speed_range(BotSkill skill);
BotSkill bot_skill_named(const std::string& name, BotSkill fallback = BotSkill::middle);

// A bot's looks, drawn from the catalog's racers, karts, underglows and titles.
struct BotLook {
  int64_t kart_id = 10020;
  Json fields = Json::object();  // variantKey, underpanId, titleEn, titleVi, titleTier
};
// The same seed and number always give the same looks; numbers in a row give varied ones.
BotLook draw_bot_look(uint64_t seed, int64_t number);
std::string bot_name(int number);  // "Bot 3"
// The lowest bot number from 1 whose name is not among `taken`.
int free_bot_number(const std::vector<std::string>& taken);

struct RaceSimRacer {
  int64_t uid = 0;
  std::string nickname;
  bool bot = false;
  int64_t kart_id = 10020;
  std::string team = "";       // "blue" or "red" in a co-op race; "" otherwise
  Json look = Json::object();  // merged into the racer's records (a bot's BotLook::fields)
};

struct RaceSimSetup {
  uint64_t seed = 1;
  int laps = 2;
  std::vector<SimVec> checkpoints{};  // empty: the built-in loop
  std::vector<RaceSimRacer> racers;
  bool props = false;   // boost pads, walls, bumps, the N2O gauge and rocket starts
  bool items = false;   // item boxes and the items they hand out (the "item" mode), with props
  bool cooper = false;  // team gauges that boosts fill and a full one's team nitro, with props
  // The tutorial race, with props: a steered drift of 0.35 s charges the W-Jet, and every W-Jet
  // tap and nitro press boosts, so the coach's steps see "MINI" and "NITRO" from the inputs.
  bool tutorial = false;
  BotSkill bot_skill = BotSkill::middle;
};

// The player's controls, as C2S_RACE_INPUT carries them.
struct RaceSimInput {
  float throttle = 0.0f;  // -1..1
  float steer = 0.0f;     // -1..1, + left
  bool drift = false;
  bool auto_drive = false;  // the server drives the kart like a bot
  // One-shots: each press (false to true) acts once, at the next step.
  bool use_nitro = false, use_prop = false, tap_wjet = false, swap_prop = false, reset_kart = false;
};

// One item event, as S2C_PROP_EVENT carries it.
struct RaceSimPropEvent {
  std::string type;  // a PropEventType
  int64_t source = 0, target = 0;
  double intensity = 0;  // "WALL_HIT": the speed share of the hit, 0..1
  std::string team;      // "COOPER_FULL": the team whose gauge is full
  bool operator==(const RaceSimPropEvent&) const = default;
};

struct SimPad {
  SimVec pos;
  double yaw = 0;  // rad; the pad runs along the road
};
struct SimBox {
  int64_t id = 0;
  SimVec pos;
  double back_at = 0;  // race time it is present again after a pickup, s
};
struct SimHazard {
  int64_t id = 0, owner = 0;  // the banana and who dropped it
  SimVec pos;
  double dropped_at = 0;  // race time, s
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
  // Ends the race for the bots still driving: each gets the time its progress and speed would
  // take it to the line, and they are placed by those times after those who finished. Players
  // who have not finished stay unfinished. The finishes come out as events.
  void finish_bots_by_progress();
  static constexpr double WRONG_WAY_SEC =
      2.0;  // driving against the checkpoints before the warning
  std::vector<RaceSimEvent> take_events();
  std::vector<RaceSimPropEvent> take_prop_events();  // item events since the last call

  // Records
  Json racer_states() const;  // RacerState records, in start order
  Json start_states() const;  // the racers as the race load lists them
  Json standings() const;     // FinishStanding records, finishers by time, then by progress
  const std::vector<SimVec>& checkpoints() const { return cps_; }
  int laps() const { return laps_; }
  // Props
  static constexpr double START_WINDOW = 0.6;  // s after GO when a rocket start is taken
  static constexpr double ROAD_HALF = 6.0;     // units from the centre line to the wall
  Json pad_specs() const;                      // BoostPadSpec records, as the race load lists them
  Json box_specs() const;                      // PropBoxSpec records; none without items
  Json active_box_ids() const;                 // the boxes present now
  Json hazard_states() const;                  // HazardState records of the bananas on the road
  int cooper_gauge(const std::string& team) const;  // 0..100; 0 for a race without teams
  const std::vector<SimBox>& boxes() const { return boxes_; }
  const std::vector<SimPad>& pads() const { return pads_; }
  // Gives a kart an item in its first free slot (tests); false when both are full.
  bool give_item(int64_t uid, const std::string& kind);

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
    // Props
    std::array<std::string, 2> slots;  // held PropKinds, slot 1 first; "" empty
    std::string boost;                 // the BoostMode running, "" none
    double boost_left = 0;             // s
    double n2o = 0;                    // the N2O gauge, 0..100
    double shield_left = 0, slowed_left = 0, cursed_left = 0, magnet_left = 0, stun_left = 0;
    int64_t magnet_target = 0;
    double wall_ready_at = 0, pad_ready_at = 0;  // race time the next hit counts, s
    double item_use_at = -1;  // a bot's (or auto-driven kart's) next use, -1 none planned
    bool rocket = false;      // a bot that takes the rocket start
    bool start_boosted = false, wall_scrape = false;
    RaceSimInput shots;  // one-shots pressed since the last step
    // Driving skills
    double drift_time = 0;     // s of the drift running now
    int wjet_ready = 0;        // W-Jet charges a finished drift left, 0..2
    double wjet_left = 0;      // s the charges stay
    double behind_time = 0;    // s spent in another kart's slipstream
    double slip_ready_at = 0;  // race time the next slipstream counts, s
    bool slipstream = false;   // in another kart's slipstream now
    double stuck_time = 0;     // s a player has pushed the throttle without moving
    double against_time = 0;   // s in a row moving against the checkpoint order
    bool wrong_way = false;    // against_time has passed WRONG_WAY_SEC
  };
  const std::vector<Kart>& karts() const { return karts_; }

 private:
  void step_bot(Kart& k, double dt);
  void step_player(Kart& k, double dt);
  void advance_checkpoints(Kart& k);
  // Props (race_sim_props.cpp)
  void place_props();
  void props_before_move(Kart& k);
  void props_after_move(Kart& k, double dt);
  void props_between_karts();
  void use_item(Kart& k);
  void boost(Kart& k, const std::string& mode, double sec);
  bool blocked_by_shield(Kart& source, Kart& target);
  Kart* find_kart(int64_t uid);
  Kart* rival_of(const Kart& k);  // the kart one place ahead, else one behind; null alone
  Kart* item_target(const std::string& kind, const Kart& user);  // never the user; null: nobody
  void reset_to_checkpoint(Kart& k);
  void track_wrong_way(Kart& k, double dt);
  void emit(const std::string& type, int64_t source, int64_t target, double intensity = 0);
  double rand01();
  // Driving skills (race_sim_skills.cpp)
  void skills_before_move(Kart& k, RaceSimInput& shots);  // may spend shots.use_nitro
  void skills_after_move(Kart& k, double dt);
  void fill_team_gauge(const Kart& k, double amount);
  int place_of(const Kart& k) const;
  double track_pos(const Kart& k) const;

  std::vector<SimVec> cps_;
  int laps_;
  std::vector<Kart> karts_;
  double time_ = 0;
  int finished_count_ = 0;
  std::vector<RaceSimEvent> events_;
  bool props_ = false, items_ = false, cooper_ = false;
  bool tutorial_ = false;  // the tutorial's forgiving skills (RaceSimSetup::tutorial)
  std::map<std::string, double> team_gauge_;  // "blue", "red": 0..100
  uint64_t rng_ = 0;
  std::vector<SimPad> pads_;
  std::vector<SimBox> boxes_;
  std::vector<SimHazard> hazards_;
  int64_t next_hazard_id_ = 1;
  struct Missile {
    int64_t source = 0, target = 0;
    double hits_at = 0;  // race time, s
  };
  std::vector<Missile> missiles_;
  std::map<std::pair<int64_t, int64_t>, double> bump_ready_at_;  // by uid pair, race time
  std::vector<RaceSimPropEvent> prop_events_;
};

}  // namespace zv::testsrv
