// race/race_load.h: the race load: it turns a RaceLoad into a ready scene: the switch to
// "racing" and every race feature's race-start step, the track (or a placeholder road while its
// pack downloads), the start arch, boost pads, turn boards, item boxes, one node per racer and
// the start camera.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/lifetime.h"
#include "engine/gfx/node.h"
#include "engine/util/json.h"

namespace zv {

class Main;
struct RaceSnapshot;

class RaceLoad {
 public:
  // The most entries of a load's lists that are built (and MAX_RACERS racers), beyond any real
  // track; the rest of a longer list is dropped with one log line.
  static constexpr size_t MAX_CHECKPOINTS = 512, MAX_BOOST_PADS = 64, MAX_PROP_BOXES = 256;

  explicit RaceLoad(Main& m);  // registers its race-end step (the boxes and hazards go)
  // Starts the race a RaceLoad describes: its room becomes current_room, the state "racing".
  // Never fails: missing keys take their defaults, a missing model leaves the placeholder road.
  void _start_3d_race_scene(const Json& load);
  // A race rejoined while it runs: the karts may move at once and the countdown is over.
  void _release_running_race();
  void release_karts();  // S2C_RACE_GO: the karts may move, the countdown is over
  void stop_karts();     // the karts may no longer move
  void finish_race();    // the finish: the karts stop and the race is over until the next load
  // Before the go: the start countdown runs dt s down, never below 0.
  void count_down_start(double dt);
  // The announced marks; each is true when the value is new and takes it.
  bool note_countdown_sec(int sec);  // a whole second the countdown did not show yet
  bool note_lap_seen(int64_t lap);   // an own lap above the last announced (kept up to 2^20)
  bool note_start_qte(bool open);    // the rocket-start window just opened (the state is kept)
  // Each snapshot: the item boxes it lists shown, the others hidden; its hazards added (at most
  // 64) and the ones it no longer lists freed.
  void apply_boxes_and_hazards(const RaceSnapshot& snap);
  bool race_can_move() const { return race_can_move_; }
  bool race_over() const { return race_over_; }  // the finish came; until the next load
  double race_countdown_left() const { return race_countdown_left_; }

  int active_exam_tier = 0;          // a LicenseTier; 0 outside licence exams
  int64_t active_exam_limit_ms = 0;  // the exam's time limit, 0 outside exams
  int _last_countdown_sec = -1;      // last whole second the countdown showed; -1 at load
  int _last_seen_lap = 1;            // the last own lap announced; 1 after a load
  bool _prev_start_qte = false;      // the rocket-start window was open at the last snapshot
  std::map<int64_t, gfx::NodeRef<>> prop_box_nodes;         // item boxes by box id
  std::map<int64_t, gfx::NodeRef<>> hazard_nodes;           // dropped hazards by hazard id
  uint64_t race_generation() const { return generation_; }  // one per load, from 1

 private:
  std::vector<int64_t> scratch_ids_;  // sorted box or hazard ids of the snapshot at hand
  bool race_can_move_ = false;        // the karts are released (S2C_RACE_GO, or a running race)
  bool race_over_ = false;            // the finish came: no engine, speed lines or input stream
  double race_countdown_left_ = 0.0;  // s of the start countdown left, 0 once it ran out
  // Steps, in the order the load runs them
  void start_race_state(const Json& load, const Json& room, const Json& track);
  // False when every list is within its MAX_*; else `out` is the load with each list cut to
  // it, and one line is logged.
  static bool capped_load(const Json& load, Json& out);
  void clear_old_race();
  void free_props();  // the item boxes and hazards; the load and the race's end
  void build_track_model(const Json& track, const Json& room, const std::vector<gfx::Vec3>& cps);
  void on_track_pack(uint64_t generation, const std::string& model_path,
                     const std::string& atmosphere);
  void build_placeholder_road(gfx::Node3D& holder, const std::vector<gfx::Vec3>& cps);
  void build_start_arch(gfx::Node3D& holder, const std::vector<gfx::Vec3>& cps);
  void build_turn_boards(gfx::Node3D& holder, const std::vector<gfx::Vec3>& cps);
  void build_item_boxes(const Json& load);

  Main& m_;
  Lifetime life_;
  uint64_t generation_ = 0;  // bumped by every load; a pack callback of an older one is stale
};

}  // namespace zv
