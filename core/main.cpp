// The main scene's start-up and its per-frame driver.
#include "core/main.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/modal_kind.h"
#include "core/net.h"
#include "core/text_filter.h"
#include "core/ui_state.h"
#include "engine/audio/audio.h"
#include "engine/net/http.h"
#include "engine/util/utf8.h"

namespace zv {
namespace {

constexpr double MAX_FRAME_DT = 0.25;  // a stall (debugger, window drag) is not replayed

std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

Main::Main(MainDeps d)
    : net(d.net),
      assets(d.assets),
      i18n(d.i18n),
      window(d.window),
      clock(d.clock),
      host(d.host),
      http_(d.http),
      audio_(d.audio),
      scene_root_(gfx::make_node<gfx::Node3D>("Main")) {}

Main::~Main() {
  net.auth_result.disconnect(auth_listener_);
  net.account_action_result.disconnect(action_listener_);
  net.packet_received.disconnect(packet_listener_);
  i18n.lang_changed.disconnect(lang_listener_);
  // Widgets go before the scene, so nothing they hold outlives what it points at.
  kit.canvas.reset();
  ui::flush_queued_frees();
  scene_root_.reset();
  gfx::flush_queued_frees();
}

void Main::init_main_scene() {
  auto step = [this](const char* name) { startup_trace.emplace_back(name); };
  step("_detect_device_and_safe_area");
  _detect_device_and_safe_area();
  step("_setup_3d_environment");
  _setup_3d_environment();
  step("_apply_graphics_profile");
  gfx._apply_graphics_profile("quality");
  step("_setup_showroom");
  _setup_showroom();
  step("_setup_ui");
  kit._setup_ui();
  if (host) {
    step("challenge_code");
    _js_win = host;
    Json code = host->get_global("__ZV_CHALLENGE_CODE__");
    if (code.is_string()) _pending_challenge_code = utf8_upper(trim(code.get<std::string>()));
  }
  step("_load_saved_accounts");
  _load_saved_accounts();
  step("_apply_responsive_layout");
  // Size changes reach the layout through the window's resize events (handle_input).
  screens._apply_responsive_layout();
  step("connect_listeners");
  auth_listener_ =
      net.auth_result.connect([this](bool ok, const Json& r) { _on_auth_result(ok, r); });
  action_listener_ =
      net.account_action_result.connect([this](const std::string& a, bool ok, const Json& r) {
        _on_account_action_result(a, ok, r);
      });
  packet_listener_ = net.packet_received.connect(
      [this](const std::string& op, const Json& d) { _on_packet(op, d); });
  lang_listener_ = i18n.lang_changed.connect([this](const std::string& l) { _on_lang_changed(l); });
  step("play_bgm");
  assets.play_bgm("bgm_lobby_1.ogg");
  step("_apply_all_translations");
  _apply_all_translations();
  step("_set_ui_state");
  screens._set_ui_state(UiState::login);
}

bool Main::handle_input(const platform::Event& e) {
  if (e.type == platform::EventType::quit) {
    quit_ = true;
    return true;
  }
  ui::UiScreen* canvas = kit.canvas.get();
  if (e.type == platform::EventType::window_resized) {
    if (canvas) canvas->set_window_size({float(e.width), float(e.height)});
    screens._apply_responsive_layout();
    return true;
  }
  // The screen layer hands pointer events to touch scrolling first (its input hook).
  return canvas ? canvas->input(e) : false;
}

bool Main::frame() {
  const double t = clock.now_sec();
  const double dt = last_frame_ < 0.0 ? 0.0 : std::clamp(t - last_frame_, 0.0, MAX_FRAME_DT);
  last_frame_ = t;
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
  return !quit_;
}

void Main::update_frame(double dt) {
  // In every state.
  _poll_mobile_kb_and_voice(dt);
  touch._glide_touch_scroll(dt);
  update_fps_line(dt);
  update_duel_countdown(dt);
  update_news_ticker(dt);
  if (screens.ui_state != UiState::racing) {
    update_red_dots();
    update_showroom_turntable(dt);
    update_login_and_showroom_cameras(dt);
    update_showroom_idle_animation(dt);
    return;
  }
  if (podium.podium_active) {
    update_podium(dt);
    return;
  }
  update_race(dt);
}

void Main::update_race(double dt) {
  update_pipeline_warmup(dt);
  update_start_countdown(dt);
  update_wjet_pad_pulse(dt);
  update_hud_alerts(dt);
  update_skid_marks(dt);
  update_item_boxes(dt);
  update_effect_timers(dt);
  update_boost_pad_wave(dt);
  update_particles(dt);
  update_flying_missiles(dt);
  update_engine_sound_and_speed_lines(dt);
  update_drift_timers(dt);
  update_playback_clock(dt);
  update_racers_and_chase_camera(dt);
  update_magnet_beams(dt);
  update_chat_bubbles(dt);
  reset_effect_timers(dt);
  update_keys_and_pads(dt);
  update_tutorial_pointer(dt);
  send_race_input(dt);
}

void Main::update_fps_line(double dt) {
  frame_state._fps_accum += dt;
  frame_state._fps_frames += 1;
  if (frame_state._fps_accum < 0.5) return;
  const double acc = frame_state._fps_accum;
  const int frames = frame_state._fps_frames;
  frame_state._fps_accum = 0.0;
  frame_state._fps_frames = 0;
  ui::Label* lbl = kit._lbl_fps_hud.get();
  if (!lbl || !progression._show_fps_hud) return;
  const int fps = static_cast<int>(std::lround(frames / std::max(0.001, acc)));
  const double ms = acc / std::max(1, frames) * 1000.0;
  char head[64];
  std::snprintf(head, sizeof head, "%d FPS • %.1fms", fps, ms);
  std::string text = head;
  if (net.ping_ms > 0)
    text +=
        " | Ping " + std::to_string(net.ping_ms) + "ms" + (net.using_direct_ws ? " DIRECT" : " CF");
  text += " [" + utf8_upper(gfx._gfx_profile);
  if (screens.ui_state == UiState::racing && !track_prep._track_chunk_stats.empty())
    text += " | " + track_prep._track_chunk_stats;
  text += "]";
  lbl->set_text(text);
  lbl->set_font_color(fps >= 52   ? ui::Color{0.45f, 1.0f, 0.68f, 1}
                      : fps >= 38 ? ui::Color{1.0f, 0.85f, 0.25f, 1}
                                  : ui::Color{1.0f, 0.36f, 0.32f, 1});
}

void Main::update_duel_countdown(double dt) {
  double& left = lobby._duel_wait_countdown;
  if (left > 0.0) left = std::max(0.0, left - dt);
  ui::Label* lbl = lobby._duel_wait_lbl.get();
  if (!modal.is_open() || modal._active_modal_kind != ModalKind::duel_wait || !lbl) return;
  const bool en = _is_en();
  const char* prefix = lobby._duel_wait_is_rematch
                           ? (en ? "Auto-leaving room in: " : "Tự động thoát phòng sau: ")
                           : (en ? "Invite expires in: " : "Lời mời hết hạn sau: ");
  // Built on the stack and written only when it changes: this runs every frame of the wait.
  char text[96];
  std::snprintf(text, sizeof text, "%s%ds", prefix, static_cast<int>(std::ceil(left)));
  if (lbl->text() != text) lbl->set_text(text);
}

void Main::update_news_ticker(double dt) {
  ui::Control* strip = lobby.world_marquee_panel.get();
  ui::Control* clip = lobby.world_marquee_clip.get();
  ui::Label* lbl = lobby.world_marquee_lbl.get();
  if (!strip || !clip || !lbl || !strip->is_visible_in_tree()) return;
  const float clip_w = std::max(240.0f, clip->size().x);
  const float lbl_w = std::max(260.0f, lbl->combined_minimum_size().x);
  float& x = lobby._marquee_scroll_x;
  x -= static_cast<float>(82.0 * dt);
  if (x < -(lbl_w + 36.0f)) {
    auto& q = lobby._marquee_queue;
    if (!q.empty()) {
      lobby._marquee_idx = (lobby._marquee_idx + 1) % static_cast<int>(q.size());
      lbl->set_text(q[static_cast<size_t>(lobby._marquee_idx)]);
    }
    x = clip_w + 28.0f;
  }
  lbl->set_position({x, 2.0f});
}

void Main::update_red_dots() {
  const float s = 1.0f + 0.16f * static_cast<float>(std::sin(now_ * 6.2));
  for (auto& [id, dot] : lobby.event_red_dots)
    if (auto* d = dot.get(); d && d->visible()) d->set_scale({s, s});
}

void Main::_on_packet(const std::string& op, const Json& d) { ops.dispatch(op, d); }

void Main::_apply_all_translations() { translations.run(); }

void Main::_on_lang_changed(const std::string&) { _apply_all_translations(); }

void Main::_reset_session_state() { session_resets.run(); }

ui::TweenPtr Main::after(double seconds, std::function<void()> fn, const Lifetime& owner) {
  ui::TweenPtr tw = timers_.create(owner.alive_fn());
  tw->interval(seconds);
  tw->callback(std::move(fn));
  return tw;
}

bool Main::_is_en() const { return i18n.lang() == "en"; }

std::string Main::_strip_unsupported_glyphs(std::string_view s) {
  return strip_unsupported_glyphs(s);
}

void Main::_haptic(const std::string& kind) {
  if (host && host->has_function("__triggerHaptic"))
    host->call("__triggerHaptic", Json::array({kind}));
}

}  // namespace zv
