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
// App shell, op dispatch, re-translation
void Main::_on_account_action_result(const std::string&, bool, const Json&) {}
void Main::_on_packet(const std::string&, const Json&) {}
void Main::_on_lang_changed(const std::string&) {}
void Main::_apply_all_translations() {}

// Outside races: turntable, login and showroom cameras, showroom idle animation.
void Main::update_showroom_idle(double) {}
// While the podium shows: actors, confetti, podium camera, finish timers.
void Main::update_podium(double) {}
// The race section, in order: warm-up, countdown, W-Jet pulse, HUD alerts, skid marks, item
// boxes, effect timers, boost pads, particles, missiles, engine sound and speed lines, drift
// timers, playback clock, each racer's placement and effects with the chase camera, magnet
// beams, chat bubbles, timer reset, keys and pads, tutorial pointer, then the race input.
void Main::update_race(double) {}

}  // namespace zv
