/*
 * Switches the client between screen states and fits the shared lobby and room widgets to the
 * window. A switch turns the requested name into one set of flags, which then steers the chat, the
 * shared panels, the race scene and, outside a race, the return of the lobby's sky, sun and
 * camera. The layout runs inside a switch because placement depends on the stored state, and it
 * can also run alone. Widgets and scene nodes are tested for null before use, so both work while
 * some are absent.
 */
#include "core/screen_states.h"

#include <cmath>

#include "core/asset_mgr.h"
#include "core/gfx_profile.h"
#include "core/host_bridge.h"
#include "core/login_screen.h"
#include "core/main.h"
#include "core/modal_window.h"
#include "core/ui_state.h"
#include "core/widget_kit.h"
#include "core/world_rules.h"
#include "engine/ui/screen.h"
#include "engine/util/log.h"
#include "lobby/chat.h"
#include "lobby/lobby_screen.h"
#include "lobby/rooms.h"
#include "lobby/top_bar.h"
#include "presentation/podium.h"

namespace zv {
namespace {

void set_shown(ui::Control* c, bool on) {
  if (c) c->set_visible(on);
}

// Moves just the sides the layout decided; a side without a value keeps its present anchor and
// offset.
void place(ui::Control* c, const LayoutPlacement& p) {
  if (!c) return;
  if (p.left)
    c->set_anchor(ui::SIDE_LEFT, p.left->anchor), c->set_offset(ui::SIDE_LEFT, p.left->offset);
  if (p.top) c->set_anchor(ui::SIDE_TOP, p.top->anchor), c->set_offset(ui::SIDE_TOP, p.top->offset);
  if (p.right)
    c->set_anchor(ui::SIDE_RIGHT, p.right->anchor), c->set_offset(ui::SIDE_RIGHT, p.right->offset);
  if (p.bottom)
    c->set_anchor(ui::SIDE_BOTTOM, p.bottom->anchor),
        c->set_offset(ui::SIDE_BOTTOM, p.bottom->offset);
}

}  // namespace

void ScreenStates::_set_ui_state(std::string_view st) {
  // Only the four states exist; another name is a caller's fault, switched to as asked (every
  // state-bound screen hidden) and reported once.
  if (!is_ui_state(st))
    log_warn_once("main", std::string(st), "unknown screen state \"" + std::string(st) + "\"");
  const UiStateVisibility v = ui_state_visibility(st);
  ui_state = std::string(st);
  // Comes after the new state is stored and before the layout below, because the layout reads both
  // ui_state and the chat's maximized flag.
  if (v.unmaximize_chat) m_.chat._unmaximize_chat();
  // The podium ends with every switch, before the screens are shown or hidden.
  m_.podium._clear_podium_3d();
  apply_visibility(v);
  _apply_responsive_layout();
  if (auto* n = m_.race_root.get()) n->visible = v.race_root;
  if (v.hide_modal) m_.modal.close();
  // On a copy: a step that switches again must not pull the state from under the others.
  const std::string state = ui_state;
  m_.screen_changes.run(state);
  if (v.reset_race_leftovers) leave_race();
}

void ScreenStates::apply_visibility(const UiStateVisibility& v) {
  Chat& chat = m_.chat;
  set_shown(m_.login.login_panel.get(), v.login_panel);
  set_shown(m_.bars.top_bar.get(), v.top_bar);
  set_shown(m_.bars.bottom_dock.get(), v.bottom_dock);
  set_shown(chat.world_marquee_panel.get(), v.news_strip);
  set_shown(chat.chat_bar_panel.get(), v.chat_bar);
  set_shown(m_.lobby_screen.lobby_panel.get(), v.lobby_panel);
  set_shown(m_.rooms.room_panel.get(), v.room_panel);
  ui::Control* popup = chat.chat_history_popup.get();
  if (!popup) return;
  // The history popup closes on every switch; the rule only decides whether the chat is also told
  // to collapse it, and whether that gives up the maximized size too.
  popup->hide();
  if (v.chat_popup == ChatPopupRule::hide) return;
  chat.collapse_chat_history(v.chat_popup == ChatPopupRule::collapse_hide_and_unmaximize);
}

void ScreenStates::leave_race() {
  // These steps must come first: the values set below would otherwise be open to change by a race
  // feature that is still clearing up.
  m_.race_ends.run();
  // The lobby's look and camera come back once every race feature cleared its part.
  restore_lobby_look();
  if (auto* cam = m_.main_cam.get()) {
    const LobbyLook& look = LOBBY_LOOK;
    cam->fov = look.cam_fov_deg;
    cam->look_at_from_position(look.cam_pos, look.cam_target);
  }
}

void ScreenStates::restore_lobby_look() {
  const LobbyLook& look = LOBBY_LOOK;
  if (auto* we = m_.world_env.get()) {
    gfx::Environment& env = we->environment;
    env.fog_enabled = false;
    env.adjustment_enabled = false;
    env.ambient_energy = look.ambient_energy;
    env.ambient_color = look.ambient_color;
    // An environment may have no sky; the fog, adjustment and ambient values above are restored
    // either way.
    if (env.sky) {
      env.sky->top = look.sky.top;
      env.sky->horizon = look.sky.horizon;
      env.sky->ground_horizon = look.sky.ground_horizon;
      env.sky->ground_bottom = look.sky.ground_bottom;
    }
  }
  if (auto* sun = m_.sun_light.get()) {
    sun->energy = look.sun_energy;
    sun->color = look.sun_color;
  }
  // The race load switched the sun's shadows off; the lobby gets the profile's shadows back.
  m_.graphics.apply_sun_shadow_rule();
}

void ScreenStates::_apply_responsive_layout() {
  ui::UiScreen* canvas = m_.kit.canvas.get();
  const float current = canvas ? canvas->content_scale() : 1.0f;
  LayoutInput in;
  in.is_mobile = m_.device.is_mobile_device();
  in.current_scale = current;
  in.ui_state = ui_state;
  in.chat_maximized = m_.chat.chat_maximized();
  in.safe_x = m_.device.safe_x();
  in.safe_bot = m_.device.safe_bot();
  const float scale_now = ui_content_scale(in.is_mobile);
  // Differences up to 0.01 are ignored, so a scale of 1.0 is left alone for a wanted 1.005 but
  // changed for 1.25.
  const bool set_scale = std::fabs(scale_now - current) > 0.01f;
  if (canvas && set_scale) canvas->set_content_scale(scale_now);
  // Read back rather than taken from scale_now: when a small difference was skipped, the old scale
  // is still in force, and the view must be measured with the scale in use.
  const float scale = canvas ? canvas->content_scale() : scale_now;
  // The screen layer follows the window's resize events; before it exists, the window itself.
  const ui::Vec2 px = canvas ? canvas->window_size()
                             : ui::Vec2{float(m_.window.width()), float(m_.window.height())};
  // The layout works in scaled units: a window 1280 wide at scale 2 gives a view 640 wide.
  in.view_w = px.x / scale;
  in.view_h = px.y / scale;
  LayoutResult r = compute_responsive_layout(in);
  // With nothing placed, the safe margins, the widgets and last_layout stay as they were, though
  // the content scale may already have changed.
  if (!r.placed) return;
  // The margins the rules settled on replace the ones read from the device at the top.
  m_.device.set_safe_area(r.safe_x, r.safe_bot);
  Chat& chat = m_.chat;
  place(m_.lobby_screen.left_events_box.get(), r.left_event_rail);
  place(m_.lobby_screen.right_stack_box.get(), r.right_column);
  place(m_.rooms.room_panel.get(), r.room_panel);
  place(chat.chat_bar_panel.get(), r.chat_bar);
  place(chat.chat_history_popup.get(), r.chat_history_popup);
  place(chat.world_marquee_panel.get(), r.news_strip);
  if (auto* log = chat.chat_log.get()) log->set_font_size(static_cast<float>(r.chat_font_size));
  last_layout = r;
}

void ScreenStates::_sync_channel_dropdown(std::string_view ch_id) { m_.bars.show_channel(ch_id); }

}  // namespace zv
