// The race load's steps in their order, and the track model with its pack. The pieces built
// along the checkpoints (road, arch, boards, boxes) are in race_track.cpp; the start camera is
// the placement's.
#include "race/race_load.h"

#include <algorithm>

#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/modal_window.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "engine/ui/label.h"
#include "engine/util/log.h"
#include "lobby/rooms.h"
#include "presentation/boost_pads.h"
#include "presentation/fx_resources.h"
#include "presentation/race_hud.h"
#include "presentation/race_hud_widgets.h"
#include "race/kart_placement.h"
#include "race/race_rules.h"
#include "race/racer_nodes.h"
#include "race/track_prep.h"

namespace zv {

RaceLoad::RaceLoad(Main& m) : m_(m) {
  m_.race_ends.add("race_load", [this] {
    m_.assets.stop_engine_loop();
    active_exam_tier = 0;
    active_exam_limit_ms = 0;
    free_props();
  });
}

bool RaceLoad::capped_load(const Json& load, Json& out) {
  const std::pair<const char*, size_t> caps[] = {{"checkpoints", MAX_CHECKPOINTS},
                                                 {"boostPads", MAX_BOOST_PADS},
                                                 {"propBoxes", MAX_PROP_BOXES},
                                                 {"racers", Racers::MAX_RACERS}};
  auto over = [&load](const auto& c) { return jarr(load, c.first).size() > c.second; };
  if (std::none_of(std::begin(caps), std::end(caps), over)) return false;
  // Every other key copied as it is, the long lists only up to their cap.
  out = Json::object();
  for (auto it = load.begin(); it != load.end(); ++it) {
    const auto* c = std::find_if(std::begin(caps), std::end(caps),
                                 [&it](const auto& c) { return it.key() == c.first; });
    bool cut = false;
    out[it.key()] = c != std::end(caps) ? capped_list(load, c->first, c->second, cut) : *it;
  }
  log_warn_once("race", "S2C_RACE_LOAD:cap",
                "a race load's lists were longer than any track's and were cut");
  return true;
}

void RaceLoad::_start_3d_race_scene(const Json& load_in) {
  // Lists beyond any real track would build millions of nodes: the load sees their first part.
  Json cut_load;
  const Json& load = capped_load(load_in, cut_load) ? cut_load : load_in;
  ++generation_;
  // 1-2: the dialogs close and the load's room is the room.
  m_.modal.close();
  const Json& room = jobj(load, "room");
  m_.rooms.set_current_room(room);
  const Json track = m_.assets.find_track(jstr(room, "trackId", AssetMgr::DEFAULT_TRACK_ID));
  // 3-14: state, every race feature's fresh start (effects, HUD, coach, atmosphere), the sounds.
  start_race_state(load, room, track);
  // 15: the old race goes.
  clear_old_race();
  // 16-21: the track and what stands along it.
  const std::vector<gfx::Vec3> cps = read_checkpoints(jarr(load, "checkpoints"));
  build_track_model(track, room, cps);
  if (MinimapWidget* map = m_.hud.minimap()) map->set_checkpoints(jarr(load, "checkpoints"));
  if (gfx::Node3D* holder = m_.track_mesh_holder.get()) {
    if (cps.size() >= 2) build_start_arch(*holder, cps);
    for (const Json& pad : jarr(load, "boostPads"))
      if (pad.is_object()) m_.boost_pads._spawn_boost_pad_3d(pad);
    if (cps.size() >= 6) build_turn_boards(*holder, cps);
  }
  if (jstr(room, "mode", "speed") == "item") build_item_boxes(load);
  // 22-23: the racers (the clock, camera and prediction started again with the race).
  for (const Json& r : jarr(load, "racers")) m_.racers._spawn_or_update_racer_3d(r, true, -1.0);
  // 24-25: the start camera behind the own kart, then the shader warm-up.
  m_.placement.place_start_camera(cps);
  m_.fx_res._prewarm_race_pipelines();
}

void RaceLoad::start_race_state(const Json& load, const Json& room, const Json& track) {
  m_.screens._set_ui_state(UiState::racing);
  if (auto* sun = m_.sun_light.get()) sun->shadow_enabled = false;
  active_exam_tier = static_cast<int>(jint(load, "licenseExamTier", 0));
  active_exam_limit_ms = jint(load, "licenseTimeLimitMs", 0);
  _prev_start_qte = false;
  _last_seen_lap = 1;
  race_can_move_ = false;
  race_over_ = false;
  // A countdown from the server sizes nothing but a timer; keep it finite and non-negative.
  race_countdown_left_ = std::clamp(jfloat(load, "countdownMs", 3500.0), 0.0, 3.6e6) / 1000.0;
  _last_countdown_sec = -1;
  // In construction order: the race view's timers and flags, the controls, the HUD, the coach
  // (which shows the touch pads for the tutorial), then the effects and the atmosphere, which
  // the racers' headlights read.
  m_.race_starts.run(RaceStart{load, room, track});
  // The sounds last.
  m_.assets.start_engine_loop();
  m_.assets.play_sfx("sfx_countdown.ogg");
  m_.assets.play_bgm(jstr(track, "bgm", "bgm_race_1.ogg"));
}

void RaceLoad::clear_old_race() {
  if (gfx::Node3D* holder = m_.track_mesh_holder.get()) holder->free_children();
  m_.track_prep.begin_race();
  m_.fx_res._ensure_shared_race_materials();
  m_.racers.clear_racers();
  free_props();
}

void RaceLoad::free_props() {
  for (auto& [id, box] : prop_box_nodes)
    if (auto* n = box.get()) n->free();
  prop_box_nodes.clear();
  for (auto& [id, hz] : hazard_nodes)
    if (auto* n = hz.get()) n->free();
  hazard_nodes.clear();
}

void RaceLoad::build_track_model(const Json& track, const Json& room,
                                 const std::vector<gfx::Vec3>& cps) {
  gfx::Node3D* holder = m_.track_mesh_holder.get();
  if (!holder) return;
  const std::string model_path = jstr(track, "modelPath", "assets/tracks_core/track_MAP12.glb");
  const std::string atmosphere = jstr(track, "atmosphere", "day");
  if (auto model = m_.assets.instantiate_3d(model_path)) {
    m_.track_prep._optimize_and_enhance_track_3d(holder->add_child(std::move(model)), atmosphere);
    return;
  }
  build_placeholder_road(*holder, cps);
  const std::string pack = jstr(track, "packName");
  if (pack.empty()) return;  // a packaged model that failed: the placeholder stays, silently
  const bool en = m_.text_helpers._is_en();
  m_.kit._show_toast(en_vi(en, "♦ Loading 3D Track: ", "♦ Đang tải bản đồ 3D: ") +
                     m_.rooms._track_display_name(room));
  const uint64_t gen = generation_;
  // Whether the pack reports success or not, what counts is whether its model builds.
  m_.assets.ensure_track_pack(pack, m_.net.base_url,
                              life_.guard([this, gen, model_path, atmosphere](bool) {
                                on_track_pack(gen, model_path, atmosphere);
                              }),
                              life_.alive_fn());
}

void RaceLoad::on_track_pack(uint64_t generation, const std::string& model_path,
                             const std::string& atmosphere) {
  // A download that ends after a newer load belongs to a race that is gone: its model must not
  // land on the new track (the pack itself stays cached for the next time).
  if (generation != generation_) return;
  gfx::Node3D* holder = m_.track_mesh_holder.get();
  if (!holder) return;
  if (auto model = m_.assets.instantiate_3d(model_path)) {
    if (gfx::Node3D* road = holder->find_descendant("TempLoadingRoad")) road->free();
    m_.track_prep._optimize_and_enhance_track_3d(holder->add_child(std::move(model)), atmosphere);
    return;
  }
  // A pack that arrived but does not build is as unusable as one that never arrived.
  const bool en = m_.text_helpers._is_en();
  m_.kit._show_toast(en_vi(en, "Track download failed — check network!",
                           "Lỗi tải gói đường đua — kiểm tra mạng!"));
}

void RaceLoad::release_karts() {
  race_can_move_ = true;
  race_countdown_left_ = 0.0;
}

void RaceLoad::stop_karts() { race_can_move_ = false; }

void RaceLoad::finish_race() {
  race_can_move_ = false;
  race_over_ = true;
}

void RaceLoad::count_down_start(double dt) {
  race_countdown_left_ = std::max(0.0, race_countdown_left_ - dt);
}

bool RaceLoad::note_countdown_sec(int sec) {
  if (sec == _last_countdown_sec) return false;
  _last_countdown_sec = sec;
  return true;
}

bool RaceLoad::note_lap_seen(int64_t lap) {
  if (lap <= _last_seen_lap) return false;
  _last_seen_lap = static_cast<int>(std::min<int64_t>(lap, 1 << 20));
  return true;
}

bool RaceLoad::note_start_qte(bool open) {
  const bool opened = open && !_prev_start_qte;
  _prev_start_qte = open;
  return opened;
}

void RaceLoad::_release_running_race() {
  race_can_move_ = true;
  race_countdown_left_ = 0.0;
  if (ui::Label* lbl = m_.hud.lbl_countdown.get()) lbl->set_text("");
}

}  // namespace zv
