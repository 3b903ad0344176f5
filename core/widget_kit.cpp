/*
 * Builds the UI layer and makes the standard buttons, pills, dots and toasts that go on it.
 * _setup_ui has to run first, because press feedback and toasts do nothing until the canvas
 * exists. The factories hand back unplaced widgets owned by the caller, and they route their
 * buttons through _wire_btn_feedback, whose animation handlers reach the widgets by weak
 * reference. A toast reuses one label: its place is worked out from what is on screen at that
 * moment, and its single tween is replaced by each new message.
 */
#include "core/widget_kit.h"

#include "core/asset_mgr.h"
#include "core/format.h"
#include "core/host_bridge.h"
#include "core/login_screen.h"
#include "core/main.h"
#include "core/modal_window.h"
#include "core/palette.h"
#include "core/panel_styles.h"
#include "core/screen_states.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "lobby/chat.h"
#include "lobby/lobby_screen.h"
#include "lobby/top_bar.h"
#include "presentation/finish_screen.h"
#include "presentation/race_hud.h"
#include "progression/settings.h"
#include "store/topup.h"

namespace zv {
namespace {

// Picks only the curve; the direction is set to ease out by the caller. An ease without a case of
// its own runs as sine.
ui::Trans trans_of(PressFeelStep::Ease e) {
  switch (e) {
    case PressFeelStep::Ease::quad_out: return ui::Trans::quad;
    case PressFeelStep::Ease::back_out: return ui::Trans::back;
    default: return ui::Trans::sine;
  }
}

// The pivot is in the control's own pixels, so a 96 by 38 button scales about (48, 19). It goes
// stale when the size changes and must then be set again.
void center_pivot(ui::Control& c) { c.set_pivot_offset(c.size() * 0.5f); }

}  // namespace

std::string WidgetKit::_fmt_num(int64_t n) { return fmt_num(n); }
std::string WidgetKit::_fmt_compact(int64_t n) { return fmt_compact(n); }

std::shared_ptr<ui::StyleBoxFlat> WidgetKit::_make_panel_style(Color bg, Color border, int radius,
                                                               int margin_h, int margin_v) {
  return make_panel_style_box(panel_style(bg, border, radius, margin_h, margin_v));
}

ui::TextureRef WidgetKit::ui_texture(const std::string& path) {
  gfx::TextureId id = m_.assets.load_tex(path);
  // A failed load gives an empty reference whose valid() is false; callers test that and leave the
  // picture out or use another face.
  if (!gfx::is_valid(id)) return {};
  return {id.index, id.gen, gfx::texture_width(id), gfx::texture_height(id)};
}

ui::StyleBoxPtr WidgetKit::_make_tex_btn_style(const std::string& path, Color tint, int margin_h,
                                               int margin_v) {
  ui::TextureRef tex = ui_texture(path);
  // The fallback panel takes over the margins but not the tint, so a coloured variant loses its
  // colour when its image is absent.
  if (!tex.valid()) return make_panel_style_box(tex_btn_fallback_style(margin_h, margin_v));
  return make_tex_style_box(tex, tint, margin_h, margin_v);
}

void WidgetKit::_setup_ui() {
  // On a mobile device the layer is drawn 1.24 times larger, so a window 1240 pixels wide offers
  // 1000 UI pixels to lay out in.
  const float scale = m_.device.is_mobile_device() ? 1.24f : 1.0f;
  canvas = std::make_unique<ui::UiScreen>(
      ui::Vec2{float(m_.window.width()), float(m_.window.height())}, scale);
  clipboard_ = std::make_unique<ui::WindowClipboard>(m_.window);
  // The canvas gets a bare pointer; ownership stays with the kit.
  canvas->set_clipboard(clipboard_.get());
  canvas->text_input_handler = [this](bool on) {
    if (on)
      m_.window.start_text_input();
    else
      m_.window.stop_text_input();
  };
  canvas->cursor_handler = [this](ui::CursorShape c) { m_.window.set_cursor(c); };
  auto root = std::make_unique<ui::Control>();
  root->name = "root_ctrl";
  root->set_anchors_and_offsets_preset(ui::LayoutPreset::full_rect);
  root->set_mouse_filter(ui::MouseFilter::ignore);
  // The tree takes ownership and root_ctrl only refers to the root. It is set before the screen
  // builders run, so they can already reach it.
  root_ctrl = canvas->root().add_child(std::move(root));
  ui::Control& r = *root_ctrl;

  m_.login._build_login_ui();
  m_.bars._build_top_and_bottom_bars();
  m_.lobby_screen._build_lobby_and_room_ui();
  m_.hud._build_race_hud();
  m_.modal._build_modal_window();

  toast_lbl = r.add<ui::Label>({.size = 17,
                                .color = {1.0f, 0.94f, 0.30f},
                                .outline = {6, {0.02f, 0.04f, 0.10f, 0.98f}},
                                .h_align = ui::HAlign::center,
                                .z_index = TOAST_Z,
                                .name = "toast_lbl"});
  // Anchored to the top edge over the full width, 36 px high (56 to 92). These are starting
  // values: _show_toast sets anchors and offsets anew for each message.
  toast_lbl->set_anchors(0, 0, 1, 0);
  toast_lbl->set_offsets(0, 56, 0, 92);

  _lbl_fps_hud = r.add<ui::Label>({.size = 10,
                                   .color = {0.45f, 1.0f, 0.68f, 0.85f},
                                   .outline = {3, {0, 0, 0, 0.85f}},
                                   .z_index = 50,
                                   .visible = m_.settings._show_fps_hud,
                                   .name = "_lbl_fps_hud"});
  // All four anchors sit at the bottom left corner, so the offsets alone give the box: 400 px wide
  // and 16 px high, ending 2 px above the bottom edge.
  _lbl_fps_hud->set_anchors(0, 1, 0, 1);
  // The left edge keeps the margin in force at build time.
  _lbl_fps_hud->set_offsets(m_.device.safe_x(), -18, m_.device.safe_x() + 400, -2);
}

// Handlers are connected for the life of the button, and each call adds another set with a tween
// of its own, so a button should be wired once. The animation may be shown on a different control
// than the one that is pressed.
void WidgetKit::_wire_btn_feedback(ui::Button& btn, ui::Control* visual_target, std::string haptic,
                                   bool click_sound) {
  ui::WeakRef<ui::Control> target(visual_target ? visual_target : &btn);
  ui::WeakRef<ui::Button> button(&btn);
  btn.cursor = ui::CursorShape::pointing_hand;
  // Layout can size the target after the wiring, and a pivot from the old size would make the
  // press scale drift to one side.
  target->resized.connect([target] {
    if (auto* t = target.get()) center_pivot(*t);
  });
  // One feedback tween per wiring: a new event takes over from the last one.
  auto last = std::make_shared<ui::TweenPtr>();
  // Returns true only when an animation was started, which the press handler uses to decide on the
  // haptic. Each handler holds its own copy of this lambda, but the copies share the one tween
  // slot through the shared pointer.
  auto run = [this, target, button, last](PressEvent e) {
    ui::Control* t = target.get();
    ui::Button* b = button.get();
    if (!t || !b || !canvas) return false;
    PressFeelStep st = press_feel_step(e);
    // Whether a disabled button reacts depends on the step. Returning false here also keeps the
    // haptic silent.
    if (st.skip_when_disabled && b->disabled()) return false;
    center_pivot(*t);
    // Without this, a quick enter, press and release would leave several tweens writing the same
    // scale and colour at once.
    if (*last) (*last)->kill();
    ui::TweenPtr tw = canvas->tweens().create(target);
    // Scale and colour run side by side, each for its own duration, instead of one after the
    // other.
    tw->set_parallel(true);
    ui::tween_scale(*tw, *t, {st.scale, st.scale}, st.scale_sec)
        .trans(trans_of(st.scale_ease))
        .ease(ui::Ease::out);
    ui::tween_modulate(*tw, *t, st.modulate, st.modulate_sec)
        .trans(trans_of(st.modulate_ease))
        .ease(ui::Ease::out);
    *last = tw;
    return true;
  };
  btn.mouse_entered.connect([run] { run(PressEvent::enter); });
  btn.mouse_exited.connect([run] { run(PressEvent::leave); });
  btn.button_down.connect([this, run, haptic] {
    // run must stay on the left of the test: it starts the animation even when no haptic is
    // wanted.
    if (run(PressEvent::down) && !haptic.empty()) m_.text_helpers._haptic(haptic);
  });
  btn.button_up.connect([run] { run(PressEvent::up); });
  // The sound follows the completed click, not the button going down, and does not depend on
  // whether an animation ran.
  if (click_sound)
    btn.pressed.connect([this] { m_.assets.play_sfx("sfx_item_get.ogg", 1.72f, 0.22f); });
}

std::unique_ptr<ui::Button> WidgetKit::_make_btn(const std::string& label, Color fill, float min_w,
                                                 float min_h, int font_size) {
  // The four faces and the haptic all come from the fill colour through this one look, so a button
  // of another colour needs no other settings.
  const ButtonLook look = standard_button_look(fill);
  auto face = make_button_face_box;
  auto btn = std::make_unique<ui::Button>(ui::ButtonOptions{
      .text = label,
      .size = static_cast<float>(kit_font_size(font_size, m_.device.is_mobile_device())),
      .color = {0.98f, 0.99f, 1.0f},
      .disabled_color = {0.60f, 0.66f, 0.76f, 0.68f},
      .styles = {face(look.normal), face(look.hover), face(look.pressed), face(look.disabled)},
      .shadow = {{0, 0, 0, 0.45f}, {0, 1}},
      .min_size = {min_w, min_h}});
  _wire_btn_feedback(*btn, btn.get(), look.haptic, true);
  return btn;
}

std::unique_ptr<ui::Button> WidgetKit::_make_round_icon_badge(const std::string& text,
                                                              const std::string& icon_path,
                                                              float min_w, Color fill, Color border,
                                                              std::function<void()> on_click) {
  // Only the normal, hover and pressed faces are given here. The minimum width never falls below
  // 40, so min_w 0 gives 40 and min_w 120 stays 120.
  auto btn = std::make_unique<ui::Button>(ui::ButtonOptions{
      .text = text,
      .size = 13,
      .color = WHITE,
      .styles = {_make_panel_style(fill, border, 999, 8, 5),
                 _make_panel_style(fill.lightened(0.18f), palette::GOLD_RIM, 999, 8, 5),
                 _make_panel_style(fill.darkened(0.16f), WHITE, 999, 8, 5)},
      .icon = icon_path.empty() ? ui::TextureRef{} : ui_texture(icon_path),
      .expand_icon = true,
      .min_size = {std::max(min_w, 40.0f), 38}});
  _wire_btn_feedback(*btn, btn.get(), "light", true);
  // An empty callback is not connected, because calling an empty std::function throws.
  if (on_click) btn->pressed.connect(std::move(on_click));
  return btn;
}

CurrencyPill WidgetKit::_make_currency_pill(const std::string& icon_path, Color border,
                                            Color value_col, bool with_plus) {
  ValueChip chip = make_value_chip(icon_path, {.border = border,
                                               .value_color = value_col,
                                               .min_height = 34,
                                               .value_min_width = 46,
                                               .outline = {3, {0, 0, 0, 0.9f}}});
  // Moving the panel out leaves chip.value and chip.row usable, since they refer to widgets inside
  // the panel, which stay where they are.
  CurrencyPill out{std::move(chip.chip), chip.value, {}};
  // Both conditions must hold; otherwise out.plus stays empty, so callers have to test it before
  // use.
  if (with_plus && Main::PAYMENTS_ENABLED) {
    // Appended to the chip's own row, which puts it after the value label.
    auto* plus = chip.row->add<ui::Button>(
        {.text = "+",
         .size = 14,
         .color = WHITE,
         .styles = {_make_panel_style(palette::ACTION, {1.0f, 0.88f, 0.35f}, 999, 0, 0),
                    _make_panel_style({0.95f, 0.58f, 0.08f}, WHITE, 999, 0, 0),
                    _make_panel_style({0.08f, 0.42f, 0.78f}, WHITE, 999, 0, 0)},
         .min_size = {24, 24}});
    _wire_btn_feedback(*plus, plus, "light", true);
    plus->pressed.connect([this] { m_.topup._open_quick_topup_modal(); });
    out.plus = plus;
  }
  return out;
}

std::unique_ptr<ui::Panel> WidgetKit::_make_red_dot() {
  // A flat style of its own: fully round, not the capped panel radius.
  auto style = std::make_shared<ui::StyleBoxFlat>();
  style->bg_color = {1.0f, 0.14f, 0.22f, 1.0f};
  style->set_border_width_all(1);
  style->border_color = {1.0f, 0.94f, 0.94f, 0.95f};
  style->set_corner_radius_all(999);
  style->shadow_color = {1.0f, 0.12f, 0.20f, 0.72f};
  style->shadow_size = 3;
  auto dot = std::make_unique<ui::Panel>(ui::PanelOptions{.style = style,
                                                          .min_size = {12, 12},
                                                          .mouse_filter = ui::MouseFilter::ignore,
                                                          .visible = false});
  dot->set_size({12, 12});
  // The pivot is the middle of the 12 by 12 box, so scaling the dot keeps its centre in place.
  dot->set_pivot_offset({6, 6});
  return dot;
}

// The cases are tried in order and the first match wins: finish popup, news strip, then the
// standard band. It reads live visibility, so the answer holds only for the moment of the call.
ToastBand WidgetKit::toast_band_now() const {
  const ui::Control* hud = m_.hud.race_hud.get();
  const bool hud_shown = hud && hud->visible();
  // An anchor of 0 means the popup's bottom offset is measured from the top of its parent, so it
  // can serve directly as the height to go below. A popup anchored otherwise falls through to the
  // next case.
  if (const ui::Control* popup = m_.finish._finish_card_popup.get();
      hud_shown && popup && popup->visible() && popup->anchor(ui::SIDE_BOTTOM) == 0)
    return toast_band_under_popup(popup->offset(ui::SIDE_BOTTOM));
  const LayoutPlacement& strip = m_.screens.last_layout.news_strip;
  // The strip's sides are optional in the layout and are dereferenced below, so all three must be
  // present. As with the popup, only a bottom edge anchored to the top gives a usable height.
  if (const ui::Control* s = m_.chat.world_marquee_panel.get();
      s && s->visible() && strip.left && strip.right && strip.bottom && strip.bottom->anchor == 0)
    return toast_band_under_strip(*strip.left, *strip.right, strip.bottom->offset);
  const ui::Control* pill = m_.hud.auto_status_pill.get();
  return toast_band(hud_shown, pill && pill->visible());
}

void WidgetKit::_show_toast(const std::string& message) {
  ui::Label* lbl = toast_lbl.get();
  if (!lbl || !canvas) return;
  // The filtered text is used both for the label and for the signal at the end, so listeners see
  // exactly what is displayed.
  const std::string text = strip_unsupported_glyphs(message);
  lbl->set_text(text);
  lbl->set_z_index(toast_z_index(m_.screens.ui_state == UiState::racing));
  lbl->set_anchors(0, 0, 1, 0);
  // The band depends on the current screen, so it is asked for with every toast. Offsets are
  // measured from the anchors, which is why both are set together from the same band.
  const ToastBand band = toast_band_now();
  lbl->set_anchor(ui::SIDE_LEFT, band.anchor_left),
      lbl->set_anchor(ui::SIDE_RIGHT, band.anchor_right);
  lbl->set_offsets(band.offset_left, band.top, band.offset_right, band.bottom);
  lbl->move_to_front();
  lbl->show();
  // A previous toast may have faded the label to alpha 0; without this the new text would be set
  // but invisible. Only the alpha is reset.
  lbl->set_modulate(lbl->modulate().with_alpha(1.0f));
  // An old fade left running would go on lowering the alpha of the new message.
  if (_toast_tween) _toast_tween->kill();
  _toast_tween = canvas->tweens().create(ui::WeakRef<ui::Control>(lbl));
  // This tween is not parallel, so the hold comes first and the fade after it, 3.4 s and then 0.7
  // s. Afterwards the label is still shown, only with alpha 0.
  _toast_tween->interval(TOAST_HOLD_SEC);
  ui::tween_alpha(*_toast_tween, *lbl, 0.0f, TOAST_FADE_SEC);
  toast_shown.emit(text);
}

}  // namespace zv
