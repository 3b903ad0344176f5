// core/main.h: the main scene. One Main lives for the whole run, built after the three services;
// it owns the 3D world, every screen and one object per feature, each built with a Main&, so a
// call across features reads `m_.modal._clear_modal(title, "shop")`.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/gfx_profile.h"
#include "core/kart_rig.h"
#include "core/lifetime.h"
#include "core/main_registries.h"
#include "core/main_state.h"
#include "core/modal_window.h"
#include "core/screen_states.h"
#include "core/touch_scroll.h"
#include "core/widget_kit.h"
#include "engine/ui/tween.h"
#include "engine/gfx/scene_nodes.h"
#include "engine/platform/clock.h"
#include "engine/platform/events.h"
#include "engine/platform/host_page.h"
#include "engine/platform/window.h"

namespace zv {

class Net;
class I18n;
class AssetMgr;
namespace net {
class HttpClient;
}
namespace audio {
class AudioDevice;
}

// The services and platform pieces the main scene runs on; all outlive it.
struct MainDeps {
  Net& net;
  AssetMgr& assets;
  I18n& i18n;
  platform::Window& window;
  platform::Clock& clock;
  platform::HostPage* host = nullptr;   // the web page; null natively
  net::HttpClient* http = nullptr;      // polled each frame when set (shared by the services)
  audio::AudioDevice* audio = nullptr;  // updated each frame when set
};

class Main {
 public:
  static constexpr bool PAYMENTS_ENABLED = true;  // false: no top-up entries, no "+" buttons

  explicit Main(MainDeps deps);
  ~Main();
  Main(const Main&) = delete;
  Main& operator=(const Main&) = delete;

  // Start-up
  // Once, after the services have started: device, 3D world, profile, showroom, screens, page
  // challenge code, saved accounts, layout hook, listeners, lobby music, translations, then the
  // "login" state. Makes no contact with the server.
  void init_main_scene();
  // Sky, sun, camera, race root with its track holder, podium root; once, from the start-up.
  void _setup_3d_environment();
  // The kart model's movable parts by node name; an empty record for no model.
  static KartRig _extract_kart_rig(const gfx::Node3D* model) { return extract_kart_rig(model); }
  // Mobile flag, touch defaults and first safe margins; first step of the start-up.
  void _detect_device_and_safe_area();

  // Frames
  // One frame: reads the clock once, routes the window's events (touch scrolling first), polls
  // the network and HTTP, runs update_frame, steps tweens, frees what was queued and builds the
  // UI draw list. False once the window asked to quit.
  bool frame();
  // The main scene's per-frame update, its sections in their fixed order.
  void update_frame(double dt);
  // Routes one platform event; true when touch scrolling or the UI consumed it.
  bool handle_input(const platform::Event& e);
  double now() const { return now_; }  // the frame clock, s

  // Widget keys: a builder stores a widget under its key; a missing key means skip the step.
  void set_widget(const std::string& key, ui::Control* c) { widgets[key] = c; }
  template <typename T = ui::Control>
  T* find_widget(const std::string& key) const {
    auto it = widgets.find(key);
    return it == widgets.end() ? nullptr : dynamic_cast<T*>(it->second.get());
  }
  std::unordered_map<std::string, ui::WeakRef<ui::Control>> widgets;

  // Touch scrolling of a scroll area (again: moves it to the newest); freed areas are dropped.
  void _register_touch_scroll(ui::ScrollContainer* area);

  // Text and feedback helpers
  bool _is_en() const;  // the language test behind every inline text pair
  static std::string _strip_unsupported_glyphs(std::string_view s);
  void _haptic(const std::string& kind);  // a vibration through the page; nothing natively

  // Built and filled by the features that own them (empty here until those land)
  void _setup_showroom();
  void _build_login_ui();
  void _build_top_and_bottom_bars();
  void _build_lobby_and_room_ui();
  void _build_race_hud();
  void _load_saved_accounts();
  void _update_showroom_title();
  void _cleanup_transient_race_fx();
  void _sync_auto_hud_visuals();
  void _set_speed_state(float speed_kmh, const std::string& boost, float intensity);
  void _open_quick_topup_modal();
  void _poll_mobile_kb_and_voice(double dt);
  // Listeners of the services' events
  void _on_auth_result(bool ok, const Json& reply);
  void _on_account_action_result(const std::string& action, bool ok, const Json& reply);

  // Registries, filled by each feature in its constructor
  // Hands an incoming op to the one feature that registered it; unknown ops are ignored.
  void _on_packet(const std::string& op, const Json& d);
  // Rewrites the texts of built widgets in the new language: every registered step, in order.
  void _apply_all_translations();
  void _on_lang_changed(const std::string& lang);  // ignores the argument; re-translates
  // Empties what a session left behind (caches, lists); when a session ends.
  void _reset_session_state();
  OpTable ops;                  // op name -> handler, with its owner's name
  OrderedSteps translations;    // re-translation steps in their order
  OrderedSteps session_resets;  // caches emptied when a session ends

  // Timers
  // Runs fn once after `seconds` of frames, unless the owner is gone by then; kill() the result
  // to cancel. Stepped each frame after the per-frame update.
  ui::TweenPtr after(double seconds, std::function<void()> fn, const Lifetime& owner);

  // Services and platform
  Net& net;
  AssetMgr& assets;
  I18n& i18n;
  platform::Window& window;
  platform::Clock& clock;
  platform::HostPage* host;

  // The 3D world (none until built)
  gfx::Node3D* scene_root() const { return scene_root_.get(); }
  gfx::NodeRef<gfx::WorldEnvironment> world_env;  // sky, ambient, tone mapping, glow
  gfx::NodeRef<gfx::Light3D> sun_light;           // the one directional light
  gfx::NodeRef<gfx::Camera3D> main_cam;           // the one 3D camera
  gfx::NodeRef<> race_root;                       // hidden outside races
  gfx::NodeRef<> track_mesh_holder;               // under race_root: the track or its placeholder
  gfx::NodeRef<> podium_root;                     // hidden until a podium shows
  platform::HostPage* _js_win = nullptr;          // the page's window on the web; null natively
  std::string _pending_challenge_code;            // trimmed, upper-cased; "" when none

  // Features
  WidgetKit kit{*this};
  ScreenStates screens{*this};
  ModalWindow modal{*this};
  GfxProfile gfx{*this};
  TouchScroll touch;

  // Members shared across features, by owner (see main_state.h)
  LobbyShared lobby;
  StoreShared store;
  ProgressionShared progression;
  DispatchShared dispatch;
  RaceOpsShared race_ops;
  ShellShared shell;
  DeviceShared device;
  LoginShared login;
  FrameShared frame_state;
  PlaybackShared playback;
  PredictionShared prediction;
  PlacementShared placement;
  ChaseCamShared chase_cam;
  ControlsShared controls;
  InputShared input;
  TextHelpersShared text_helpers;
  RaceLoadShared race_load;
  TrackPrepShared track_prep;
  RacersShared racers;
  SnapshotShared snapshots;
  HudShared hud;
  CoachShared coach;
  VfxShared vfx;
  BoostPadShared boost_pads;
  AtmosphereShared atmosphere;
  PodiumShared podium;
  FinishShared finish;
  CamPresetShared cam_presets;
  FxResShared fx_res;
  ShowroomShared showroom;

  // The start-up's steps in the order they ran (tests read it).
  std::vector<std::string> startup_trace;

 private:
  // Sections of the per-frame update, in their order. In every state:
  void update_fps_line(double dt);
  void update_duel_countdown(double dt);
  void update_news_ticker(double dt);
  // Outside "racing" (the showroom's own sections are filled by the showroom):
  void update_red_dots();
  void update_showroom_turntable(double dt);
  void update_login_and_showroom_cameras(double dt);
  void update_showroom_idle_animation(double dt);
  // In "racing" while the podium shows:
  void update_podium(double dt);
  // The race, each filled by the race feature that owns it:
  void update_race(double dt);
  void update_pipeline_warmup(double dt);
  void update_start_countdown(double dt);
  void update_wjet_pad_pulse(double dt);
  void update_hud_alerts(double dt);
  void update_skid_marks(double dt);
  void update_item_boxes(double dt);
  void update_effect_timers(double dt);
  void update_boost_pad_wave(double dt);
  void update_particles(double dt);
  void update_flying_missiles(double dt);
  void update_engine_sound_and_speed_lines(double dt);
  void update_drift_timers(double dt);
  void update_playback_clock(double dt);
  void update_racers_and_chase_camera(double dt);
  void update_magnet_beams(double dt);
  void update_chat_bubbles(double dt);
  void reset_effect_timers(double dt);
  void update_keys_and_pads(double dt);
  void update_tutorial_pointer(double dt);
  void send_race_input(double dt);

  net::HttpClient* http_;
  audio::AudioDevice* audio_;
  std::unique_ptr<gfx::Node3D> scene_root_;
  uint64_t auth_listener_ = 0, action_listener_ = 0, packet_listener_ = 0, lang_listener_ = 0;
  ui::TweenEngine timers_;  // after(): one interval and one callback each
  double now_ = 0.0;
  double last_frame_ = -1.0;
  bool quit_ = false;
  std::vector<platform::Event> events_;
};

}  // namespace zv
