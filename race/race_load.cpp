// The race load's steps in their order, and the track model with its pack. The pieces built
// along the checkpoints (road, arch, boards, boxes, start camera) are in race_track.cpp.
#include "race/race_load.h"

#include <algorithm>

#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/net.h"
#include "core/text_pair.h"
#include "race/race_rules.h"

namespace zv {

namespace {

void set_shown(ui::Control* c, bool on) {
  if (c) c->set_visible(on);
}
void set_text(ui::Label* l, const std::string& text) {
  if (l) l->set_text(text);
}

}  // namespace

void RaceLoad::_start_3d_race_scene(const Json& load) {
  ++generation_;
  // 1-2: the dialogs close and the load's room is the room.
  m_.modal.close();
  set_shown(m_.finish.finish_panel.get(), false);
  const Json& room = jobj(load, "room");
  m_.rooms.set_current_room(room);
  const Json track = m_.assets.find_track(jstr(room, "trackId", AssetMgr::DEFAULT_TRACK_ID));
  // 3-14: effects, state, HUD, atmosphere and the countdown.
  reset_race_state(load, room, track);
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
  // 22-23: the clock, the camera's look-at and the prediction start again; then the racers.
  m_.playback._srv_clock_inited = false;
  m_.placement._cam_look_inited = false;
  m_.placement._pred_inited = false;
  for (const Json& r : jarr(load, "racers")) m_.racers._spawn_or_update_racer_3d(r, true, -1.0);
  // 24-25: the start camera behind the own kart, then the shader warm-up.
  place_start_camera(cps);
  m_.fx_res._prewarm_race_pipelines();
}

void RaceLoad::reset_race_state(const Json& load, const Json& room, const Json& track) {
  m_.vfx._cleanup_transient_race_fx();
  m_.placement._cam_yaw_inited = false;
  m_.placement._cam_y_inited = false;
  m_.screens._set_ui_state(UiState::racing);
  if (auto* sun = m_.sun_light.get()) sun->shadow_enabled = false;
  active_exam_tier = static_cast<int>(jint(load, "licenseExamTier", 0));
  active_exam_limit_ms = jint(load, "licenseTimeLimitMs", 0);
  m_.placement._rocket_pitch_timer = 0.0;
  m_.placement._wall_shake_timer = 0.0;
  m_.placement._wall_shake_intensity = 0.0;
  m_.hud._missile_warn_timer = 0.0;
  m_.hud._finish_countdown_sec = 0;
  RaceHud& hud = m_.hud;
  set_text(hud.lbl_countdown.get(), "");
  set_shown(hud.lbl_countdown.get(), true);
  _prev_start_qte = false;
  for (ui::Label* warn : {hud.lbl_wrong_way.get(), hud.lbl_turn_warn.get(),
                          hud.lbl_hazard_warn.get(), hud.lbl_finish_countdown.get()})
    set_shown(warn, false);
  set_shown(hud.cooper_bar_wrap.get(), jstr(room, "mode", "speed") == "cooper");
  m_.assets.start_engine_loop();
  Coach& coach = m_.coach;
  coach.tutorial_active = jbool(load, "isTutorial", false);
  coach._tut_steered_left = coach._tut_steered_right = false;
  coach._tut_drift_accum = coach._tut_finish_timer = 0.0;
  m_.controls.auto_drive_enabled = false;
  m_.controls._sync_auto_hud_visuals();
  _last_seen_lap = 1;
  reset_hud(track);
  if (coach.tutorial_active) {
    m_.controls.show_touch_controls = true;
    set_shown(hud.left_touch_pad.get(), true);
    set_shown(hud.right_touch_pad.get(), true);
    m_.controls.auto_gas_latched = true;
    coach._set_tutorial_step(1);
  } else {
    set_shown(coach.coach_panel.get(), false);
  }
  m_.controls._sync_auto_hud_visuals();
  // Before the racers: their headlights depend on it.
  m_.vfx._apply_track_atmosphere(track);
  race_can_move = false;
  // A countdown from the server sizes nothing but a timer; keep it finite and non-negative.
  race_countdown_left = std::clamp(jfloat(load, "countdownMs", 3500.0), 0.0, 3.6e6) / 1000.0;
  _last_countdown_sec = -1;
  _last_seen_lap = 1;
  m_.assets.play_sfx("sfx_countdown.ogg");
  m_.assets.play_bgm(jstr(track, "bgm", "bgm_race_1.ogg"));
}

void RaceLoad::reset_hud(const Json& track) {
  RaceHud& hud = m_.hud;
  set_text(hud.lbl_speed.get(), "000");
  set_text(hud.lbl_boost_badge.get(), "KM/H");
  set_text(hud.lbl_lap.get(),
           m_.i18n.t("hud_lap") + "1 / " + std::to_string(jint(track, "laps", 2)));
  set_text(hud.lbl_timer.get(), "00:00.00");
  if (TachometerWidget* tacho = m_.hud.tacho()) tacho->set_telemetry(0.0f, "");
}

void RaceLoad::clear_old_race() {
  if (gfx::Node3D* holder = m_.track_mesh_holder.get()) holder->free_children();
  m_.track_prep.begin_race();
  m_.fx_res._ensure_shared_race_materials();
  m_.racers.clear_racers();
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

void RaceLoad::_release_running_race() {
  race_can_move = true;
  race_countdown_left = 0.0;
  if (ui::Label* lbl = m_.hud.lbl_countdown.get()) lbl->set_text("");
}

}  // namespace zv
