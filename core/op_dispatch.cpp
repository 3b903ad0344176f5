#include "core/op_dispatch.h"

#include "core/app_shell.h"
#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/login_screen.h"
#include "core/main.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "core/text_filter.h"
#include "core/widget_kit.h"
#include "lobby/rooms.h"
#include "lobby/top_bar.h"
#include "presentation/podium.h"
#include "progression/progression.h"
#include "race/race_load.h"

namespace zv {

OpDispatch::OpDispatch(Main& m) : m_(m) {
  auto row = [this](const char* op, OpHandler fn) { m_.ops.add(op, "session", std::move(fn)); };
  row("S2C_HANDSHAKE_OK", [this](const Json& d) { _handle_session_welcome(d); });
  row("S2C_RESUME_OK", [this](const Json& d) { _handle_session_welcome(d); });
  row("S2C_AUTH_ERROR", [this](const Json& d) { _handle_auth_error(d); });
  row("S2C_LANG_UPDATED", [this](const Json& d) { _handle_lang_updated(d); });
  row("S2C_PONG", [](const Json&) {});  // Net has measured the ping
}

void OpDispatch::_handle_session_welcome(const Json& d) {
  m_.rooms.set_room_list(jarr(d, "rooms"));
  m_.screens._sync_channel_dropdown(jstr(d, "channelId", m_.bars.current_channel()));
  m_.login._update_profile_hud();
  m_.rooms._rebuild_room_list();
  const Json* load = jfind(d, "activeRaceLoad");
  const Json* room = jfind(d, "activeRoom");
  if (load && load->is_object() && !load->empty() && room && room->is_object()) {
    // Still showing this very race (no podium yet): only the room record is new.
    if (m_.screens.ui_state == UiState::racing && !m_.podium.podium_active &&
        jint(m_.rooms.current_room, "id", -1) == jint(*room, "id", -2))
      m_.rooms.set_current_room(*room);
    else
      m_.race_load._start_3d_race_scene(*load);
    if (jstr(*room, "status") == "racing") m_.race_load._release_running_race();
    return;
  }
  if (room && room->is_object() && !room->empty()) {
    m_.rooms.set_current_room(*room);
    m_.rooms._rebuild_waiting_room();
    m_.screens._set_ui_state(UiState::room);
    return;
  }
  if (m_.screens.ui_state != UiState::login) return;
  m_.screens._set_ui_state(UiState::lobby);
  const bool tutorial_done = jbool(m_.net.profile, "tutorialDone", false);
  // Natively nothing stores the guide flag: a finished tutorial stands for it, or every native
  // start would send the player into the tutorial race again.
  const bool seen = m_.shell._has_seen_v13_guide() || (!m_.host && tutorial_done);
  if (m_.shell.prompted_newbie_once() || (tutorial_done && seen)) return;
  m_.shell.note_newbie_prompted();
  m_.progression._open_tutorial_welcome_modal();
}

void OpDispatch::_handle_auth_error(const Json& d) {
  // With the tokens kept, Net would reconnect every 1.6 s with the refused token, and each
  // refusal would come back here with another toast. Ending the session runs the session resets
  // (Net tells the main scene), once.
  m_.net.end_session();
  m_.screens._set_ui_state(UiState::login);
  m_.kit._show_toast(strip_unsupported_glyphs(jstr(d, "message", "Session expired.")));
}

void OpDispatch::_handle_lang_updated(const Json& d) {
  const std::string lang = jstr(d, "lang", "vi");
  m_.i18n.set_lang(lang, false);
  m_.kit._show_toast(lang == "en" ? "Language: English" : "Ngôn ngữ: Tiếng Việt");
}

}  // namespace zv
