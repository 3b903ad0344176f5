// The race tests' rig: the game on the headless backend with its fonts (so the race HUD is
// built), a session open over the scripted socket, the own uid set, and fixtures of race loads
// and racers. Ops are fed through Net as the server would send them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/game_rig.h"

namespace zv::testsrv {
class RaceSim;
}

namespace zv::racetest {

constexpr int64_t ME = 101;  // the own uid

// A RaceLoad: a room of the mode and track, the checkpoints, and one racer per uid (the first
// one the own) two metres apart on the start line.
Json race_load(const std::string& mode = "speed", const std::string& track = "MAP12",
               Json checkpoints = Json(), std::vector<int64_t> uids = {ME, 202});
Json loop_checkpoints();  // a closed square of 8 checkpoints, 15 m legs, right turns at 2, 4 and 6
Json racer(int64_t uid, Json extra = Json::object());
// The race server's simulation on `track` of Me, Kim, Linh and Bao (seed 4, two laps), the own
// kart on auto-drive.
std::unique_ptr<testsrv::RaceSim> four_racer_sim(const std::string& track);
// The race load of that simulation as it stands: the track's checkpoints, and its racers on the
// grid before it has run, else where they are.
Json race_load_of(const testsrv::RaceSim& sim, const std::string& track);
// The race load after `seconds` of four_racer_sim(track).
Json sim_race_load(const std::string& track, double seconds = 0);
// The bytes of a track pack the build serves (build/served_packs/<file>), "" when absent.
std::string served_pack(const std::string& file);

class RaceRig {
 public:
  explicit RaceRig(const std::string& lang = "en", bool gl = false,
                   platform::HostPage* page = nullptr);
  void feed(const std::string& op, const Json& d = Json::object());
  void load(const Json& race_load) { feed("S2C_RACE_LOAD", race_load); }
  void step(double sec) { rig->step(sec); }
  std::string last_toast() const { return rig->toasts().empty() ? "" : rig->toasts().back(); }

  Main& m() { return *rig->main; }
  gfx::Node3D* holder() { return m().track_mesh_holder.get(); }
  std::unique_ptr<testrig::GameRig> rig;  // its log kept, not printed
};

// Nodes under root (any depth) whose name is exactly `name`.
int count_named(const gfx::Node3D* root, const std::string& name);

}  // namespace zv::racetest
