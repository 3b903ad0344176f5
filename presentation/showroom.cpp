// The showroom's title labels, its turntable drag and its per-frame sections.
#include "presentation/showroom.h"

#include <cmath>

#include "core/asset_mgr.h"
#include "core/host_bridge.h"
#include "core/i18n.h"
#include "core/layout_rules.h"
#include "core/login_screen.h"
#include "core/main.h"
#include "core/net.h"
#include "core/racer_names.h"
#include "core/screen_states.h"
#include "core/text_helpers.h"
#include "core/widget_kit.h"
#include "engine/ui/screen.h"
#include "lobby/lobby_screen.h"
#include "lobby/rooms.h"
#include "presentation/kart_cosmetics.h"
#include "presentation/showroom_rules.h"
#include "store/store_modals.h"
#include "store/tuning.h"

namespace zv {

// The step captures this, so the Showroom must stay alive and in place for as long as screen
// changes are announced.
Showroom::Showroom(Main& m) : m_(m) {
  m_.screen_changes.add("showroom", [this](std::string_view st) {
    const bool shown = ui_state_visibility(st).showroom_root;
    if (gfx::Node3D* root = showroom_root.get()) root->visible = shown;
    _update_showroom_title();
    // The backdrop's picture is drawn by the showroom alone: freed while it is hidden (a race),
    // loaded again when it shows.
    if (_showroom_backdrop_mat && shown != gfx::is_valid(_showroom_backdrop_mat->albedo_texture)) {
      if (shown) {
        _showroom_backdrop_mat->albedo_texture = m_.assets.load_tex(HANGAR_BACKDROP);
      } else {
        _showroom_backdrop_mat->albedo_texture = {};
        m_.assets.release_tex(HANGAR_BACKDROP);
      }
    }
  });
}

void Showroom::_update_showroom_title() {
  const std::string& st = m_.screens.ui_state;
  const bool shown = (st == UiState::lobby || st == UiState::room) && !m_.net.profile.empty();
  if (gfx::Label3D* title = _showroom_title_lbl.get()) {
    title->visible = shown;
    if (shown) {
      TitleInfo info = m_.text_helpers._racer_title_info(m_.net.profile);
      // Kept apart from modulate because update_idle_animation overwrites modulate each frame with
      // a lightened copy; the pulse has to start from the plain colour.
      _showroom_title_base_col = info.color;
      title->text = "♦ " + info.text + " ♦";
      title->modulate = info.color;
      title->outline_modulate = info.outline;
    }
  }
  if (gfx::Label3D* name = _showroom_name_lbl.get()) {
    name->visible = shown;
    if (shown) name->text = m_.text_helpers._racer_display_name(m_.net.profile);
  }
}

void Showroom::release_showroom_drag(const platform::Event& e) {
  // A release always ends the drag, even one that comes after a state change, over a dialog or
  // at the end of a scroll drag: else the table would stick to the pointer from then on.
  if (e.type == platform::EventType::mouse_up && e.button == platform::MouseButton::left)
    _showroom_drag_active = false;
}

void Showroom::handle_showroom_drag(const platform::Event& e) {
  using platform::EventType;
  const std::string& st = m_.screens.ui_state;
  if ((st != UiState::lobby && st != UiState::room) || m_.modal.is_open()) return;
  const float w = static_cast<float>(m_.window.width()), h = static_cast<float>(m_.window.height());
  switch (e.type) {
    case EventType::mouse_down:
      // A press off the stage sets the flag to false, so a drag can only begin on the stage. Once
      // begun, it goes on even when the pointer leaves it.
      if (e.button == platform::MouseButton::left)
        _showroom_drag_active = on_showroom_stage(e.x, e.y, w, h, false);
      break;
    case EventType::mouse_up:
      if (e.button == platform::MouseButton::left) _showroom_drag_active = false;
      break;
    case EventType::mouse_motion:
      if (_showroom_drag_active) {
        // The turn is applied at once, while the speed is stored for update_turntable to carry on
        // with after the release.
        const DragTurn d = showroom_drag(e.dx, false);
        if (auto* t = turntable_node.get()) t->rotation.y += d.dyaw;
        _showroom_yaw_vel = d.vel;
      }
      break;
    // Unlike the mouse, touch never sets the drag flag, and every move is tested against the stage
    // by itself.
    case EventType::touch_motion:
      // Touch drags turn the table directly, once the client is in touch mode.
      if (m_.device.is_mobile_device() && on_showroom_stage(e.x, e.y, w, h, true)) {
        const DragTurn d = showroom_drag(e.dx, true);
        if (auto* t = turntable_node.get()) t->rotation.y += d.dyaw;
        _showroom_yaw_vel = d.vel;
      }
      break;
    default: break;
  }
}

// Replaces the current extra spin rather than adding to it.
void Showroom::spin_showroom(float yaw_vel) { _showroom_yaw_vel = yaw_vel; }

void Showroom::update_turntable(double dt) {
  gfx::Node3D* t = turntable_node.get();
  if (!t) return;
  const TurntableSpin s =
      step_turntable({t->rotation.y, _showroom_yaw_vel}, dt, _showroom_drag_active);
  t->rotation.y = s.yaw;
  _showroom_yaw_vel = s.vel;
}

void Showroom::update_cameras(double dt) {
  // The login screen has its own camera; the showroom's take over in the other states.
  if (m_.screens.ui_state == UiState::login) {
    m_.login.update_login_camera(dt);
    return;
  }
  gfx::Camera3D* cam = m_.main_cam.get();
  if (!cam) return;
  // The preset index is passed along with whether the tuning dialog shows, so closing the dialog
  // leads back to the chosen preset without storing it anywhere.
  const ShowroomCamTarget target =
      showroom_cam_target(m_.modal.shows(REFIT_MODAL), _showroom_cam_idx);
  const CamPose p = ease_showroom_cam({cam->position, cam->fov}, target, dt);
  cam->position = p.pos;
  cam->fov = p.fov_deg;
  // Must follow the new position, since the direction depends on where the camera stands. Only
  // position and field of view are eased; the aim is always exactly at the target.
  cam->look_at(target.look_at);
}

void Showroom::keep_tag_clear_of_panel() {
  gfx::Label3D* title = _showroom_title_lbl.get();
  gfx::Label3D* name = _showroom_name_lbl.get();
  gfx::Camera3D* cam = m_.main_cam.get();
  if (!title || !name || !cam) return;
  float shift = 0.0f;
  const ui::Control* panel = m_.screens.ui_state == UiState::room
                                 ? m_.rooms.room_panel.get()
                                 : m_.lobby_screen.right_stack_box.get();
  const ui::UiScreen* canvas = m_.kit.canvas.get();
  if (title->visible && panel && panel->is_visible_in_tree() && canvas) {
    const float w = static_cast<float>(m_.window.width()),
                h = static_cast<float>(m_.window.height());
    // The panel's left edge in window pixels, with a little air before it.
    const float limit = panel->global_rect().left() * canvas->content_scale() - 10.0f;
    // The wider of the two labels decides, and both move by the same shift, so they stay lined up.
    float half = 0.0f;
    for (const gfx::Label3D* l : {title, name}) {
      const auto& font = l->font ? l->font : gfx::default_label_font();
      if (!font) continue;
      const float text_w = font->measure(l->text, static_cast<float>(l->font_size));
      half = std::max(half, fixed_label_half_width(text_w, l->pixel_size, cam->fov, h));
    }
    shift = tag_shift_left(cam->view_matrix(), cam->fov, w, h, SHOWROOM_NAME_POS, half, limit);
  }
  // Column 0 is the camera's right-hand axis in the world, so the minus sign moves the tag left as
  // seen on screen, whatever way the camera faces.
  const gfx::Vec3 left = cam->global_transform().col3(0) * -shift;
  // Set from the fixed positions, not from the current ones, so shifts never add up and a shift of
  // 0 puts the tag back. The title's y is left alone because the idle animation bobs it.
  title->position.x = SHOWROOM_TITLE_POS.x + left.x,
  title->position.z = SHOWROOM_TITLE_POS.z + left.z;
  name->position = SHOWROOM_NAME_POS + left;
}

void Showroom::update_idle_animation(double dt) {
  // Every value but the flash timer and the wheel angles is set outright from the clock.
  const double t = m_.now();
  // The rate is in radians per second: 2.8 repeats about every 2.2 s. The sine is taken in double,
  // so a long-running clock keeps its precision.
  auto wave = [t](double amp, double rate) { return static_cast<float>(amp * std::sin(rate * t)); };
  double& flash = m_.tuning._refit_flash_timer;
  if (flash > 0.0) flash = std::max(0.0, flash - dt);
  // With 0.4 s left the outer ring gains 1.8 and the inner 1.35 times that, 2.43; both fade to
  // nothing with the timer.
  const float f = static_cast<float>(4.5 * flash);
  if (_showroom_ring_outer_mat)
    _showroom_ring_outer_mat->emission_energy = 2.1f + wave(0.55, 2.8) + f;
  if (_showroom_ring_inner_mat)
    _showroom_ring_inner_mat->emission_energy =
        1.9f + static_cast<float>(0.55 * std::cos(3.2 * t)) + 1.35f * f;
  if (gfx::Label3D* title = _showroom_title_lbl.get(); title && title->visible) {
    // Runs from 0 to 0.36, so the title is never darker than its base colour.
    const float k = 0.18f + wave(0.18, 4.2);
    title->modulate = _showroom_title_base_col.lightened(k);
    title->position.y = 1.48f + wave(0.025, 2.4);
  }
  keep_tag_clear_of_panel();
  if (!_showroom_kart_rig.wheels.empty() || _showroom_kart_rig.steer_fl ||
      _showroom_kart_rig.steer_fr || _showroom_kart_rig.steer_wheel) {
    // The front wheels swing by up to 0.22 rad each way and the steering wheel by 1.4 times as
    // much, all in step.
    const float s = wave(0.22, 1.15);
    if (auto* n = _showroom_kart_rig.steer_fl.get()) n->rotation.y = s;
    if (auto* n = _showroom_kart_rig.steer_fr.get()) n->rotation.y = s;
    if (auto* n = _showroom_kart_rig.steer_wheel.get()) n->rotation.z = 1.4f * s;
    // Added up frame by frame, at about 3.8 s a turn, so it depends on dt and not on the clock.
    for (const auto& w : _showroom_kart_rig.wheels)
      if (auto* n = w.get()) n->rotation.x -= static_cast<float>(1.65 * dt);
  }
  // Overwrites the scale every frame, so 0.76 has to match the one in refresh_racer; changing it
  // there alone would not last. The pet's height of 0.78 below is tied to refresh_pet in the same
  // way.
  if (auto* racer = preview_racer_node.get())
    racer->scale = {0.76f, 0.76f + wave(0.006, 2.2), 0.76f};
  if (auto* head = _showroom_head_node.get()) {
    head->rotation.y = wave(0.14, 1.25);
    head->rotation.x = wave(0.045, 2.2);
  }
  if (auto* pet = preview_pet_node.get()) {
    pet->position.y = 0.78f + wave(0.06, 4.5);
    pet->rotation.z = wave(0.09, 3.4);
    pet->rotation.x = static_cast<float>(0.06 * std::cos(4.5 * t));
  }
  if (auto* balloon = _showroom_balloon_node.get()) {
    balloon->position.y = KartCosmetics::BALLOON_BASE_Y + wave(0.055, 3.6);
    balloon->rotation.z = wave(0.10, 2.5);
  }
  if (auto* wing = _showroom_wing_node.get()) {
    wing->scale = {0.86f + wave(0.035, 3.2), 0.86f, 0.86f};
    wing->rotation.x = wave(0.05, 2.4);
  }
  // Width and length share one factor, from 0.965 to 1.035, so the glow breathes without changing
  // its outline; its height stays fixed.
  if (auto* glow = _showroom_underglow_node.get()) {
    const float u = 1.0f + wave(0.035, 3.8);
    glow->scale = {0.84f * u, 0.18f, 1.16f * u};
  }
}

}  // namespace zv
