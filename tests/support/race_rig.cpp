/*
 * Builds race loads by hand (racer, race_load) or from a RaceSim, and both ways end in the same
 * document, which a test feeds through RaceRig::load. race_load_of takes its room and checkpoints
 * from race_load and then swaps the racers for the simulation's. The RaceRig constructor works in
 * a fixed order: clock, language, main scene, session, own profile.
 */
#include "support/race_rig.h"

#include <fstream>
#include <sstream>

#include "engine/ui/control.h"
#include "tools/test_server/lib/race_sim.h"

namespace zv::racetest {

Json loop_checkpoints() {
  return Json::array({{0, 0, 0},
                      {0, 0, -15},
                      {0, 0, -30},
                      {15, 0, -30},
                      {30, 0, -30},
                      {30, 0, -15},
                      {30, 0, 0},
                      {15, 0, 0}});
}

std::string served_pack(const std::string& file) {
  std::ifstream in(std::string(ZV_BUILD_DIR) + "/served_packs/" + file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::unique_ptr<testsrv::RaceSim> four_racer_sim(const std::string& track) {
  auto sim = std::make_unique<testsrv::RaceSim>(testsrv::RaceSimSetup{
      .seed = 4,
      .laps = 2,
      .checkpoints = testsrv::RaceSim::track_loop(track),
      .racers = {{ME, "Me"}, {202, "Kim", true}, {203, "Linh", true}, {204, "Bao", true, 10024}}});
  sim->set_input(ME, {.auto_drive = true});
  return sim;
}

Json race_load_of(const testsrv::RaceSim& sim, const std::string& track) {
  Json cps = Json::array();
  for (const auto& c : testsrv::RaceSim::track_loop(track))
    cps.push_back(Json::array({c.x, c.y, c.z}));
  Json load = race_load("speed", track, cps);
  // Replaces the default pair of racers that race_load made from its uids.
  load["racers"] = sim.race_time() > 0 ? sim.racer_states() : sim.start_states();
  return load;
}

Json sim_race_load(const std::string& track, double seconds) {
  auto sim = four_racer_sim(track);
  // The cast drops a part step: 0.5 s runs 60 steps, and 0.01 s (1.2 steps) runs one.
  for (int i = 0; i < static_cast<int>(seconds * 120); ++i) sim->step(1.0 / 120);
  return race_load_of(*sim, track);
}

Json racer(int64_t uid, Json extra) {
  Json r = {{"uid", uid},      {"nickname", "Racer" + std::to_string(uid)},
            {"kartId", 10020}, {"x", 0.0},
            {"y", 0.0},        {"z", 0.0},
            {"yaw", 0.0}};
  // Keys of `extra` replace the defaults above or are added to them: {"x", 2.0} moves the kart,
  // {"wjetReady", 1} is a new key.
  for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = it.value();
  return r;
}

Json race_load(const std::string& mode, const std::string& track, Json checkpoints,
               std::vector<int64_t> uids) {
  Json racers = Json::array();
  // Racer i stands at x = 2i, so uids {101, 202} get x 0 and 2.
  for (size_t i = 0; i < uids.size(); ++i)
    racers.push_back(racer(uids[i], {{"x", 2.0 * static_cast<double>(i)}}));
  // Only null checkpoints are replaced by the loop; an empty array is passed on as it is.
  return {{"room",
           {{"id", 7},
            {"mode", mode},
            {"trackId", track},
            {"trackNameEn", "Neon Loop"},
            {"trackNameVi", "Vòng Neon"},
            {"laps", 2}}},
          {"checkpoints", checkpoints.is_null() ? loop_checkpoints() : checkpoints},
          {"racers", racers}};
}

RaceRig::RaceRig(const std::string& lang, bool gl, platform::HostPage* page)
    : rig(std::make_unique<testrig::GameRig>(
          testrig::RigOptions{.page = page, .hidden_gl = gl, .echo_log = false})) {
  // Without a main there is nothing to set up, and m() must not be called on such a rig.
  if (!rig->main) return;
  rig->clock.set_ticks_msec(100000);
  rig->i18n->set_lang(lang, false);
  rig->main->init_main_scene();
  rig->open_session();
  rig->net->profile = {{"id", ME}, {"nickname", "Me"}};
}

void RaceRig::feed(const std::string& op, const Json& d) {
  rig->feed(op, d);
  // Carries out queued frees at once instead of leaving them for a later step.
  ui::flush_queued_frees();
}

int count_named(const gfx::Node3D* root, const std::string& name) {
  // A null root counts 0, so holder() can be passed even when it holds nothing.
  if (!root) return 0;
  int n = root->name == name ? 1 : 0;
  for (size_t i = 0; i < root->child_count(); ++i) n += count_named(root->child(i), name);
  return n;
}

}  // namespace zv::racetest
