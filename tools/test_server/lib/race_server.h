// The local race server: runs one race at a time for the players of a room, on the test server's
// sockets. A start sends S2C_RACE_LOAD (track, checkpoints, boost pads, item boxes, the room's
// racers, bots included), counts down, sends S2C_RACE_GO, then S2C_RACE_SNAPSHOT at 30 per
// second while the simulation (race_sim.h) runs, with S2C_PROP_EVENT for every item event
// (boxes, items, pads, walls, bumps, nitro, rocket starts; items only in "item" rooms); laps,
// finishes and the standings with rewards follow, and then the room again.
//
// The finish: the race ends once every player has finished, or finish_grace_ms after the first
// racer crossed the line (snapshots count it down in `finishCountdownSec`), whichever comes
// first. Bots still driving then finish at the times their progress gives (placed after those
// who crossed); players still driving are not placed (DNF). Each player's rewards (the
// standings' gold and coupons, experience and rank points by place) are credited to the
// account, which is sent its profile sync. Players are followed by account: a player whose
// session drops and who resumes keeps racing on the new session.
//
// Time is real by default (its own ticking thread) or driven by the test (`manual`, advance()).
// What the network does to the stream is set by the options: jitter, one gap, the clock origin
// of `serverMs` and the order of snapshots. Every call is thread-safe.
//
//   RaceServer race(server, {.seed = 3});
//   race.attach_to_rooms();  // C2S_RACE_INPUT, and the rooms' race start runs a race here
//   // or, without rooms: race.install(); race.start(room_state, {{uid, client}});
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/test_server/lib/race_sim.h"
#include "tools/test_server/lib/rooms.h"
#include "tools/test_server/lib/test_server.h"

namespace zv::testsrv {

struct RaceServerOptions {
  uint64_t seed = 1;
  int countdown_ms = 3500;
  int laps = 0;                       // 0: the room's `laps`, else 2
  std::vector<SimVec> checkpoints{};  // empty: the built-in loop
  double snapshot_hz = 30.0;
  int fill_bots_to = 0;  // bots added until the race has this many racers
  bool manual = false;   // no thread: the test calls advance()
  // The network
  int jitter_ms = 0;   // each snapshot goes out 0..jitter_ms late (seeded)
  int gap_at_ms = -1;  // race time when the stream stalls; -1 never
  int gap_ms = 0;      // how long it stalls; what it held goes out at the end
  int64_t clock_origin_ms = 1'700'000'000'000;  // serverMs at the start (an epoch-like clock)
  bool swap_snapshot_pairs = false;             // every second snapshot goes before the one ahead
  int finish_grace_ms = 30000;            // after the first racer finishes, the rest have this long
  int back_to_room_ms = 3000;             // from the standings to the room state
  bool props = true;                      // pads, walls, bumps, N2O, rocket starts and items act
  BotSkill bot_skill = BotSkill::middle;  // races not started from a room (which has its own)
};

// What a player earns by place: rank 1.. of the standings, or 0 for a player not placed (DNF).
struct RaceProgress {
  int64_t exp = 0, rank_points = 0;
};
RaceProgress race_progress(int rank, bool finished);

// A race of the one player alone, not started from a room: its room record (seat 0 the player,
// the other five empty, already racing) and the player's racer, from the profile.
Json solo_race_room(int64_t uid, const Json& profile, const std::string& name,
                    const std::string& track_id);
RaceSimRacer solo_racer(int64_t uid, const Json& profile);

// A player of the race and the session it plays on.
struct RacePlayer {
  int64_t uid = 0;
  ClientId client = 0;
};

// One frame the race server sent, for tests.
struct RaceSent {
  double at_ms = 0;  // race clock (since the load) when it went out
  ClientId client = 0;
  std::string op;
  int64_t server_ms = 0;  // serverMs of a snapshot, else 0
};

class RaceServer {
 public:
  RaceServer(TestServer& server, RaceServerOptions opts = {});
  ~RaceServer();  // stops the thread
  RaceServer(const RaceServer&) = delete;
  RaceServer& operator=(const RaceServer&) = delete;

  // Handles C2S_RACE_INPUT; with `own_start` also C2S_RACE_START (a race for the sender's room
  // as the welcome or the test gave it, see set_room).
  void install(bool own_start = true);
  void set_room(const Json& room);  // the room own_start races in
  // Handles C2S_RACE_INPUT and becomes the rooms' race-start hook: every accepted start races
  // the room's members (bots included), and the room takes its players back at the end.
  void attach_to_rooms();
  // Starts a race of a room's members; its players are the members with a session.
  void start_room(const RoomSnapshot& room);
  // Starts a race of the room's seats for these players; a running race is dropped.
  void start(const Json& room, std::vector<RacePlayer> players);
  // The same with the racers given (in grid order) instead of read from the room's seats.
  void start(const Json& room, std::vector<RaceSimRacer> racers, std::vector<RacePlayer> players);
  // A race whose S2C_RACE_LOAD and S2C_RACE_FINISH also carry `tags` (a record merged over
  // both: an exam's tier and limit, a campaign stage); a running race is dropped.
  void start_tagged(const Json& room, std::vector<RaceSimRacer> racers,
                    std::vector<RacePlayer> players, const Json& tags);
  // The tutorial race of one player on the room's track: the load says `isTutorial`, no bots
  // fill the grid, and the simulation's tutorial skills are on (RaceSimSetup::tutorial). It runs
  // until stop_tutorial() or another start; a running race is dropped.
  void start_tutorial(const Json& room, RaceSimRacer racer, RacePlayer player);
  // Drops the running race at once when it is this player's tutorial (nothing more of it goes
  // out); false, and nothing changes, otherwise.
  bool stop_tutorial(int64_t uid);
  // Called with the room when a race is over and its players are back in it (instead of the
  // default S2C_ROOM_STATE with status "waiting" to each player).
  void set_on_race_over(std::function<void(const Json& room)> fn);
  // Also called with each race's S2C_RACE_FINISH payload and its players, once it went out; on
  // the race's thread with the race locked, so it must not call into this race server.
  using ResultObserver = std::function<void(const Json& finish, const std::vector<RacePlayer>&)>;
  void add_result_observer(ResultObserver fn);

  void advance(int ms);  // manual mode: runs the race this long (in 1/120 s steps)
  // A player's controls as C2S_RACE_INPUT sets them (for tests without a client).
  void drive(int64_t uid, const RaceSimInput& in);
  bool give_item(int64_t uid, const std::string& kind);  // into the first free slot
  // State
  bool running() const;  // from the load until the room state went out
  int64_t snapshots_sent() const;
  Json last_load() const;                             // the last S2C_RACE_LOAD payload
  std::vector<RaceSimEvent> events() const;           // every lap and finish of the current race
  std::vector<RaceSimPropEvent> prop_events() const;  // every item event of the current race
  std::vector<RaceSent> sent_log() const;  // every frame of the current race, in send order

 private:
  struct Race;
  void start_race(const Json& room, std::vector<RaceSimRacer> racers,
                  std::vector<RacePlayer> players, bool tutorial);
  void start_locked(const Json& room, std::vector<RaceSimRacer> racers,
                    std::vector<RacePlayer> players, BotSkill skill, bool tutorial);
  void finish_locked();           // the standings out, the rewards queued
  void credit_rewards_locked();   // the queued rewards to the accounts
  void follow_sessions_locked();  // each player's newest session, when the rooms know it
  void tick_locked(double dt);
  void send_locked(ClientId c, const std::string& frame);
  void flush_due_locked();
  void run_thread();

  TestServer& server_;
  RaceServerOptions opts_;
  mutable std::mutex mu_;
  std::unique_ptr<Race> race_;
  Json room_ = Json::object();
  std::function<void(const Json&)> on_over_;
  std::vector<ResultObserver> result_observers_;
  int64_t snapshots_sent_ = 0;
  Json last_load_ = Json::object();
  Json next_tags_ = Json::object();  // merged into the next race's load and finish, then emptied
  bool attached_ = false;            // the rooms' race-start hook points here
  bool owns_start_ = false;          // C2S_RACE_START is handled here
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace zv::testsrv
