// Sections and builders that other features own. Each runs in its place in the start-up, the
// screen switch or the frame, and stays empty until its feature fills it.
#include "core/main.h"

namespace zv {

// Lobby showroom
void Main::_setup_showroom() {}
void Main::_update_showroom_title() {}
// Login screen and saved accounts
void Main::_build_login_ui() {}
void Main::_load_saved_accounts() {}
void Main::_on_auth_result(bool, const Json&) {}
// Top bar, dock, lobby and room panels
void Main::_build_top_and_bottom_bars() {}
void Main::_build_lobby_and_room_ui() {}
// Race HUD and its drawn widgets
void Main::_build_race_hud() {}
void Main::_set_speed_state(float, const std::string&, float) {}
// Race effects and controls
void Main::_cleanup_transient_race_fx() {}
void Main::_sync_auto_hud_visuals() {}
// Store
void Main::_open_quick_topup_modal() {}
// Host-page keyboard and voice
void Main::_poll_mobile_kb_and_voice(double) {}
// App shell
void Main::_on_account_action_result(const std::string&, bool, const Json&) {}

// Per-frame sections outside races: turntable spin, login and showroom cameras, idle animation.
void Main::update_showroom_turntable(double) {}
void Main::update_login_and_showroom_cameras(double) {}
void Main::update_showroom_idle_animation(double) {}
// While the podium shows: actors, confetti, podium camera, finish timers, return to the room.
void Main::update_podium(double) {}
// The race section, in the order update_race calls them.
void Main::update_pipeline_warmup(double) {}
void Main::update_start_countdown(double) {}
void Main::update_wjet_pad_pulse(double) {}
void Main::update_hud_alerts(double) {}
void Main::update_skid_marks(double) {}
void Main::update_item_boxes(double) {}
void Main::update_effect_timers(double) {}
void Main::update_boost_pad_wave(double) {}
void Main::update_particles(double) {}
void Main::update_flying_missiles(double) {}
void Main::update_engine_sound_and_speed_lines(double) {}
void Main::update_drift_timers(double) {}
void Main::update_playback_clock(double) {}
void Main::update_racers_and_chase_camera(double) {}
void Main::update_magnet_beams(double) {}
void Main::update_chat_bubbles(double) {}
void Main::reset_effect_timers(double) {}
void Main::update_keys_and_pads(double) {}
void Main::update_tutorial_pointer(double) {}
void Main::send_race_input(double) {}

}  // namespace zv
