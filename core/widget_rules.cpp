/*
 * Turns plain inputs (a colour, an event, elapsed seconds, a strip's edges) into ready style,
 * motion and placement values. Results depend on arguments and constants alone, so calls need no
 * order. The image button's fallback passes through panel_style and obeys its clamps, while
 * standard_button_look sorts its fill with is_call_to_action and derives states from the result.
 */
#include "core/widget_rules.h"

#include <algorithm>

namespace zv {

PanelStyle panel_style(Color bg, Color border, int radius, int margin_h, int margin_v) {
  PanelStyle s;
  s.bg = {0.80f * bg.r, 0.84f * bg.g, 0.90f * bg.b, std::clamp(bg.a, 0.68f, 0.92f)};
  const Color rim{0.85f, 0.96f, 1.0f, 0.38f};
  auto mix = [](float a, float b) { return a + 0.42f * (b - a); };
  s.border = {mix(border.r, rim.r), mix(border.g, rim.g), mix(border.b, rim.b),
              std::clamp(mix(border.a, rim.a), 0.28f, 0.68f)};
  s.corner_radius = std::clamp(radius, 10, 22);
  s.margin_h = margin_h;
  s.margin_v = margin_v;
  return s;
}

// The alphas passed here exceed panel_style's limits: the background's 0.96 ends as 0.92, and the
// border's 0.95 mixes to about 0.71, then clamps to 0.68.
PanelStyle tex_btn_fallback_style(int margin_h, int margin_v) {
  return panel_style({0.92f, 0.54f, 0.04f, 0.96f}, {1.0f, 0.92f, 0.50f, 0.95f}, 14, margin_h,
                     margin_v);
}

bool is_call_to_action(Color f) {
  return (f.r > 0.65f && f.g > 0.28f) || (f.g > 0.55f && f.r < 0.25f);
}

ButtonLook standard_button_look(Color fill) {
  ButtonLook s;
  s.call_to_action = is_call_to_action(fill);
  // Other fills are muted, so {0.2, 0.4, 0.8} becomes about {0.18, 0.33, 0.67} at alpha 0.84.
  // Hover and pressed shift this toned colour, not the caller's.
  const Color normal_fill = s.call_to_action ? fill
                                             : Color{0.68f * fill.r + 0.04f, 0.70f * fill.g + 0.05f,
                                                     0.74f * fill.b + 0.08f, 0.84f};
  const Color normal_border =
      s.call_to_action ? Color{1.0f, 0.95f, 0.78f, 0.58f} : Color{1.0f, 1.0f, 1.0f, 0.22f};
  s.normal = {normal_fill, normal_border, s.call_to_action ? 8 : 4, s.call_to_action ? 3.0f : 2.0f};
  s.hover = {normal_fill.lightened(0.14f), {1.0f, 1.0f, 1.0f, 0.58f}, 10, 3.0f};
  s.pressed = {normal_fill.darkened(0.16f), {1.0f, 1.0f, 1.0f, 0.45f}, 2, 3.0f};
  s.disabled = {{0.10f, 0.13f, 0.20f, 0.56f}, {1.0f, 1.0f, 1.0f, 0.12f}, 0, 3.0f};
  s.haptic = s.call_to_action ? "medium" : "light";
  return s;
}

int kit_font_size(int asked, bool is_mobile) { return asked + (is_mobile ? 1 : 0); }

PressFeelStep press_feel_step(PressEvent e) {
  using Ease = PressFeelStep::Ease;
  switch (e) {
    case PressEvent::enter:
      return {1.035f,         0.08f, {1.08f, 1.08f, 1.08f, 1.0f}, 0.08f, Ease::sine_out,
              Ease::sine_out, true};
    // The skip flag stays false on the rows that return to rest, so a button disabled in mid-press
    // is not left shrunken.
    case PressEvent::leave:
      return {1.0f, 0.09f, {1, 1, 1, 1}, 0.09f, Ease::sine_out, Ease::sine_out, false};
    case PressEvent::down:
      return {0.94f,          0.055f, {0.92f, 0.92f, 0.94f, 1.0f}, 0.055f, Ease::quad_out,
              Ease::quad_out, true};
    case PressEvent::up:
    default: return {1.0f, 0.11f, {1, 1, 1, 1}, 0.10f, Ease::back_out, Ease::sine_out, false};
  }
}

float toast_alpha(double t) {
  if (t <= TOAST_HOLD_SEC) return 1.0f;
  if (t >= TOAST_HOLD_SEC + TOAST_FADE_SEC) return 0.0f;
  // Halfway through the fade, at t = 3.75, this gives 1 - 0.35 / 0.7 = 0.5.
  return static_cast<float>(1.0 - (t - TOAST_HOLD_SEC) / TOAST_FADE_SEC);
}

ToastBand toast_band(bool race_hud_visible, bool auto_pill_visible) {
  if (race_hud_visible && auto_pill_visible) return {98, 132};
  return {56, 90};
}

ToastBand toast_band_under_strip(LayoutEdge strip_left, LayoutEdge strip_right,
                                 float strip_bottom) {
  const float top = strip_bottom + 6;
  return {
      top, top + 34, strip_left.anchor, strip_left.offset, strip_right.anchor, strip_right.offset};
}

ToastBand toast_band_under_popup(float popup_bottom) {
  const float top = popup_bottom + 6;
  return {top, top + 34};
}

Color auction_status_color(std::string_view text) {
  // The match is by exact bytes and case, so a refusal worded otherwise comes out green until its
  // phrase is listed here.
  for (const char* bad : {"Không đủ", "phải cao hơn", "Không tìm thấy", "Not enough"})
    if (text.find(bad) != std::string_view::npos) return {1.0f, 0.42f, 0.36f, 1.0f};
  return {0.42f, 1.0f, 0.68f, 1.0f};
}

}  // namespace zv
