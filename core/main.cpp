// The main scene's start-up and its per-frame driver.
#include "core/main.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/app_shell.h"
#include "core/asset_mgr.h"
#include "core/gfx_profile.h"
#include "core/host_bridge.h"
#include "core/i18n.h"
#include "core/login_screen.h"
#include "core/modal_window.h"
#include "core/net.h"
#include "core/op_dispatch.h"
#include "core/screen_states.h"
#include "core/text_helpers.h"
#include "core/touch_scroll.h"
#include "core/widget_kit.h"
#include "engine/audio/audio.h"
#include "engine/net/http.h"
#include "engine/ui/screen.h"
#include "events/growth_pass.h"
#include "events/rookie_event.h"
#include "events/topup_events.h"
#include "lobby/chat.h"
#include "lobby/duels.h"
#include "lobby/lobby_screen.h"
#include "lobby/rooms.h"
#include "lobby/social.h"
#include "lobby/top_bar.h"
#include "presentation/boost_pads.h"
#include "presentation/coach.h"
#include "presentation/finish_screen.h"
#include "presentation/fx_resources.h"
#include "presentation/kart_cosmetics.h"
#include "presentation/podium.h"
#include "presentation/race_hud.h"
#include "presentation/race_vfx.h"
#include "presentation/racer_face.h"
#include "presentation/showroom.h"
#include "progression/bug_report.h"
#include "progression/clans.h"
#include "progression/evolution.h"
#include "progression/leaderboard.h"
#include "progression/progression.h"
#include "progression/quests.h"
#include "progression/racer_profile.h"
#include "progression/settings.h"
#include "progression/trade.h"
#include "progression/trials.h"
#include "race/frame_update.h"
#include "race/kart_placement.h"
#include "race/playback_clock.h"
#include "race/race_controls.h"
#include "race/race_load.h"
#include "race/race_ops.h"
#include "race/racer_nodes.h"
#include "race/track_prep.h"
#include "store/garage.h"
#include "store/lottery.h"
#include "store/shop.h"
#include "store/store.h"
#include "store/topup.h"
#include "store/tuning.h"
#include "store/vip.h"

namespace zv {
namespace {

// Caps one step in seconds: a 3 s stall moves timers and animations on by 0.25 s, so nothing jumps
// ahead by the whole gap.
constexpr double MAX_FRAME_DT = 0.25;  // a stall (debugger, window drag) is not replayed

}  // namespace

// Builds one feature on the heap, hands ownership to features_ and returns a plain reference for
// the member being initialised. The reference stays valid as the store grows, because the vector
// moves the shared pointers and not the objects. The store holds them as shared_ptr<void>, which
// still runs the right destructor since the deleter was fixed when the object was made.
template <typename T>
T& Main::own() {
  std::shared_ptr<T> f;
  // A feature that takes no Main& is default-built, so both kinds go through the same call and the
  // choice is made at compile time.
  if constexpr (std::is_constructible_v<T, Main&>)
    f = std::make_shared<T>(*this);
  else
    f = std::make_shared<T>();
  // Taken before the move, which leaves f empty.
  T& ref = *f;
  features_.add(std::move(f));
  return ref;
}

// Members are initialised in the order main.h declares them, whatever the order of this list, so a
// new feature must be placed in both spots after the ones its constructor reaches. The services,
// the registries and features_ are declared above the features and are ready for them. timers_ and
// scene_root_ are declared below, so a feature's constructor must not call after() or expect a
// scene root.
Main::Main(MainDeps d)
    : net(d.net),
      assets(d.assets),
      i18n(d.i18n),
      window(d.window),
      clock(d.clock),
      host(d.host),
      storage(d.storage),
      vault(d.vault),
      kit(own<WidgetKit>()),
      screens(own<ScreenStates>()),
      modal(own<ModalWindow>()),
      graphics(own<GfxProfile>()),
      touch(own<TouchScroll>()),
      device(own<HostBridge>()),
      login(own<LoginScreen>()),
      shell(own<AppShell>()),
      dispatch(own<OpDispatch>()),
      text_helpers(own<TextHelpers>()),
      frame_state(own<FrameUpdate>()),
      playback(own<PlaybackClock>()),
      placement(own<KartPlacement>()),
      controls(own<RaceControls>()),
      race_load(own<RaceLoad>()),
      race_ops(own<RaceOps>()),
      track_prep(own<TrackPrep>()),
      racers(own<Racers>()),
      hud(own<RaceHud>()),
      coach(own<Coach>()),
      vfx(own<RaceVfx>()),
      boost_pads(own<BoostPads>()),
      podium(own<Podium>()),
      finish(own<FinishScreen>()),
      fx_res(own<FxResources>()),
      kart_cosmetics(own<KartCosmetics>()),
      racer_face(own<RacerFace>()),
      showroom(own<Showroom>()),
      bars(own<TopBar>()),
      lobby_screen(own<LobbyScreen>()),
      chat(own<Chat>()),
      rooms(own<Rooms>()),
      duels(own<Duels>()),
      social(own<Social>()),
      garage(own<Garage>()),
      shop(own<Shop>()),
      topup(own<TopUp>()),
      store(own<Store>()),
      rookie_event(own<RookieEvent>()),
      topup_events(own<TopUpEvents>()),
      growth_pass(own<GrowthPass>()),
      lottery(own<Lottery>()),
      tuning(own<Tuning>()),
      vip(own<Vip>()),
      progression(own<Progression>()),
      racer_profile(own<RacerProfile>()),
      settings(own<Settings>()),
      bug_report(own<BugReport>()),
      evolution(own<Evolution>()),
      quests(own<Quests>()),
      leaderboard(own<Leaderboard>()),
      clans(own<Clans>()),
      trade(own<Trade>()),
      trials(own<Trials>()),
      http_(d.http),
      audio_(d.audio),
      scene_root_(gfx::make_node<gfx::Node3D>("Main")) {}

// Runs while every feature is still alive; the features go afterwards, with the members. timers_
// is declared later than features_ and so is destroyed before them, which means a feature's
// destructor must not touch it.
Main::~Main() {
  // The listeners go first: nothing may reach a half-destroyed scene.
  for (ScopedConnection* c :
       {&auth_listener_, &action_listener_, &packet_listener_, &lang_listener_, &session_listener_})
    c->reset();
  // This handler is not held by a scoped connection, so it is replaced by hand; the one set at
  // start-up captures this.
  net.set_raw_op_handler({}, {});
  // Widgets go before the scene, so nothing they hold outlives what it points at.
  kit.canvas.reset();
  // Flushed after the canvas is gone and before the scene root goes, so widgets whose freeing was
  // queued are destroyed while the nodes still exist.
  ui::flush_queued_frees();
  scene_root_.reset();
  gfx::flush_queued_frees();
}

void Main::init_main_scene() {
  // The name is recorded before its step runs, so if start-up stops midway the last entry names
  // the step that was under way.
  auto step = [this](const char* name) { startup_trace.emplace_back(name); };
  step("_detect_device_and_safe_area");
  device._detect_device_and_safe_area();
  step("_load_settings");
  // The settings come before the graphics step, which takes its starting profile from them.
  settings.load_stored_settings();
  step("_setup_3d_environment");
  _setup_3d_environment();
  step("_apply_graphics_profile");
  graphics._apply_graphics_profile(settings.start_graphics_profile());
  step("_setup_showroom");
  showroom._setup_showroom();
  step("_setup_ui");
  kit._setup_ui();
  // Skipped when there is no host page, so the trace has no "challenge_code" entry then.
  if (host) {
    step("challenge_code");
    _js_win = host;
    evolution.read_page_challenge_code(host->get_global("__ZV_CHALLENGE_CODE__"));
  }
  step("_load_saved_accounts");
  login._load_saved_accounts();
  step("_apply_responsive_layout");
  // Size changes reach the layout through the window's resize events (handle_input).
  screens._apply_responsive_layout();
  step("connect_listeners");
  // The listeners are connected once the screens exist and the saved accounts are loaded, because
  // their handlers reach into both. Each one captures this and stays connected until the
  // destructor resets it.
  auth_listener_ = net.auth_result.connect_scoped(
      [this](bool ok, const Json& r) { login._on_auth_result(ok, r); });
  action_listener_ = net.account_action_result.connect_scoped(
      [this](const std::string& a, bool ok, const Json& r) {
        shell._on_account_action_result(a, ok, r);
      });
  packet_listener_ = net.packet_received.connect_scoped(
      [this](const std::string& op, const Json& d) { _on_packet(op, d); });
  // The ops a feature decodes from the frame's text go to the same table.
  net.set_raw_op_handler(ops.text_ops(), [this](const std::string& op, std::string_view d) {
    return ops.dispatch_text(op, d);
  });
  lang_listener_ =
      i18n.lang_changed.connect_scoped([this](const std::string& l) { _on_lang_changed(l); });
  // Every end of a session, whoever ends it, empties what the last account left behind.
  session_listener_ = net.session_ended.connect_scoped([this] { _reset_session_state(); });
  step("play_bgm");
  assets.play_bgm("bgm_lobby_1.ogg");
  step("_apply_all_translations");
  // Gives the freshly built widgets their first texts; later language changes take the same path
  // through the listener above.
  _apply_all_translations();
  step("_set_ui_state");
  // Comes last, so the first screen is shown already laid out and translated.
  screens._set_ui_state(UiState::login);
}

// Offers the event to each receiver in a fixed order, and the first one to claim it ends the
// routing. Quit and resize are handled before anything else and count as consumed. Moving a step
// changes who wins when two could react to the same press.
bool Main::handle_input(const platform::Event& e) {
  if (e.type == platform::EventType::quit) {
    quit_ = true;
    return true;
  }
  // May be null; presses then still reach the turntable and the race controls, and only the widget
  // steps are skipped.
  ui::UiScreen* canvas = kit.canvas.get();
  if (e.type == platform::EventType::window_resized) {
    // The canvas learns the new size before the layout runs.
    if (canvas) canvas->set_window_size({float(e.width), float(e.height)});
    screens._apply_responsive_layout();
    return true;
  }
  // Every press of a key, a mouse button or a finger may start sound: a web page holds it back
  // until the player's first one.
  if (e.type == platform::EventType::key_down || e.type == platform::EventType::mouse_down ||
      e.type == platform::EventType::touch_down)
    assets.unlock_audio_on_input();
  // A release ends a turntable drag and lets go of a race pad even when a scroll drag claims it.
  showroom.release_showroom_drag(e);
  controls.release_touch_finger(e);
  // A scroll drag claims its moves and its release before the dialog, the turntable, touch mode
  // and the race pads see them.
  if (canvas && canvas->claim_by_hook(e)) return true;
  // The lobby's panels let pointer input through, so a drag on the stage turns the turntable
  // while the widgets still see the event.
  showroom.handle_showroom_drag(e);
  // Esc on an open dialog only closes it; touches switch to touch mode (after the turntable saw
  // them) and reach the race pads.
  if (controls.handle_input_event(e)) return true;
  return canvas ? canvas->input(e, false) : false;
}

// Input and network replies are handled before the update, so the update works on this frame's
// news. Timers step after it, and the draw list is built once those have made their changes.
bool Main::frame() {
  const double t = clock.now_sec();
  // The first frame has no predecessor (last_frame_ starts at -1) and gets 0. After that, times of
  // 10.00 and 10.02 give 0.02, a gap of 3 s gives 0.25, and a clock that steps back gives 0.
  const double dt = last_frame_ < 0.0 ? 0.0 : std::clamp(t - last_frame_, 0.0, MAX_FRAME_DT);
  last_frame_ = t;
  // The unclamped time: after a 3 s stall now() has moved 3 s while dt was 0.25, so deadlines
  // compared with now() and countdowns fed by dt drift apart.
  now_ = t;
  events_.clear();
  window.poll_events(events_);
  for (const auto& e : events_) handle_input(e);
  net.poll_connection(dt);
  if (http_) http_->poll();
  update_frame(dt);
  timers_.step(dt);
  if (audio_) audio_->update(dt);
  if (ui::UiScreen* canvas = kit.canvas.get()) {
    canvas->process(dt);
    canvas->build_draw_list();
  }
  gfx::flush_queued_frees();
  // A quit event only sets the flag, so the frame that receives it still runs to its end.
  return !quit_;
}

// Takes one of three paths after the shared updates: lobby and showroom outside a race, the podium
// alone while it is active, or the race sections. The race sections therefore stand still during a
// podium.
void Main::update_frame(double dt) {
  // In every state.
  device._poll_mobile_kb_and_voice(dt);
  touch._glide_touch_scroll(dt);
  frame_state.update_fps_line(dt);
  duels.update_duel_countdown(dt);
  chat.update_news_ticker(dt);
  if (screens.ui_state != UiState::racing) {
    lobby_screen.update_red_dots();
    showroom.update_turntable(dt);
    showroom.update_cameras(dt);
    showroom.update_idle_animation(dt);
    return;
  }
  if (podium.podium_active) {
    podium.update_podium(dt);
    return;
  }
  update_race(dt);
}

namespace {

// The race section's steps, each under its name, in the order they run each frame.
struct RaceSection {
  const char* name;
  // A plain function pointer, so the lambdas in the table capture nothing and reach their features
  // through m.
  void (*run)(Main& m, double dt);
};

// The order is part of the behaviour: the playback clock moves before the racers and the chase
// camera, and keys and pads are read before the race input is sent. The names are also what
// race_section_names() returns.
const RaceSection RACE_SECTIONS[] = {
    {"pipeline warm-up", [](Main& m, double dt) { m.fx_res.update_pipeline_warmup(dt); }},
    {"start countdown", [](Main& m, double dt) { m.frame_state.update_start_countdown(dt); }},
    {"W-Jet pad pulse", [](Main& m, double dt) { m.hud.update_wjet_pad_pulse(dt); }},
    {"HUD alerts", [](Main& m, double dt) { m.hud.update_hud_alerts(dt); }},
    {"skid marks", [](Main& m, double dt) { m.vfx.update_skid_marks(dt); }},
    {"item boxes", [](Main& m, double dt) { m.frame_state.update_item_boxes(dt); }},
    {"effect timers", [](Main& m, double dt) { m.placement.update_effect_timers(dt); }},
    {"boost-pad wave", [](Main& m, double dt) { m.boost_pads.update_boost_pad_wave(dt); }},
    {"particles", [](Main& m, double dt) { m.vfx.update_particles(dt); }},
    {"flying missiles", [](Main& m, double dt) { m.boost_pads.update_flying_missiles(dt); }},
    {"engine and speed lines",
     [](Main& m, double dt) { m.frame_state.update_engine_sound_and_speed_lines(dt); }},
    {"drift timers", [](Main& m, double dt) { m.placement.update_drift_timers(dt); }},
    {"playback clock", [](Main& m, double dt) { m.playback.update_playback_clock(dt); }},
    {"racers and chase camera",
     [](Main& m, double dt) { m.placement.update_racers_and_chase_camera(dt); }},
    {"magnet beams", [](Main& m, double dt) { m.placement.update_magnet_beams(dt); }},
    {"chat bubbles", [](Main& m, double dt) { m.frame_state.update_chat_bubbles(dt); }},
    {"effect timers reset", [](Main& m, double dt) { m.placement.reset_effect_timers(dt); }},
    {"keys and pads", [](Main& m, double dt) { m.controls.update_keys_and_pads(dt); }},
    {"tutorial pointer", [](Main& m, double dt) { m.coach.update_tutorial_pointer(dt); }},
    {"race input", [](Main& m, double dt) { m.controls.send_race_input(dt); }},
};

}  // namespace

// Reads the same table that update_race walks, so the names cannot fall out of step with what
// runs.
std::vector<std::string> Main::race_section_names() {
  std::vector<std::string> out;
  for (const RaceSection& s : RACE_SECTIONS) out.emplace_back(s.name);
  return out;
}

// Does not check the screen state between sections: if one of them leaves the race, the rest still
// run this frame and must cope with that.
void Main::update_race(double dt) {
  for (const RaceSection& s : RACE_SECTIONS) s.run(*this, dt);
}

void Main::_on_packet(const std::string& op, const Json& d) { ops.dispatch(op, d); }

void Main::_apply_all_translations() { translations.run(); }

void Main::_on_lang_changed(const std::string&) { _apply_all_translations(); }

void Main::_reset_session_state() { session_resets.run(); }

// Time here is the sum of clamped frame steps, not wall time: a 1 s delay needs at least four
// frames, since one adds 0.25 s at most. The owner's alive check is tied to the tween, so fn may
// use the owner without testing for it.
ui::TweenPtr Main::after(double seconds, std::function<void()> fn, const Lifetime& owner) {
  ui::TweenPtr tw = timers_.create(owner.alive_fn());
  tw->interval(seconds);
  tw->callback(std::move(fn));
  return tw;
}

}  // namespace zv
