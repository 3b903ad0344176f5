// The colour and timing rules behind the widget kit: panel and image-button style values, the
// standard button's state styles, the press-feel table and the toast's timing and placement.
// Pure data; the kit turns it into toolkit styles and tweens.
#pragma once

#include <string>
#include <string_view>

#include "core/layout_rules.h"
#include "engine/util/color.h"

namespace zv {

// A flat panel style as the client's standard dark-glass panel sets it.
struct PanelStyle {
  Color bg, border;
  int border_width = 1;
  int corner_radius = 16;
  Color shadow_color{0.0f, 0.02f, 0.08f, 0.44f};
  int shadow_size = 10;
  float shadow_offset_x = 0, shadow_offset_y = 3;
  bool anti_aliased = true;
  float aa_size = 1.5f;
  int margin_h = 14, margin_v = 9;  // content margins
};
// Tones the background (blue cast, alpha 0.68..0.92), mixes the border toward a light rim
// (alpha 0.28..0.68) and bounds the radius to 10..22.
PanelStyle panel_style(Color bg, Color border, int radius = 16, int margin_h = 14,
                       int margin_v = 9);
// The orange face an image button falls back to when its image cannot be had.
PanelStyle tex_btn_fallback_style(int margin_h, int margin_v);

// The standard button's four state styles, before the panel-style toning.
struct ButtonStateLook {
  Color fill, border;
  int shadow_size = 0;
  float shadow_offset_y = 3;  // the panel style's own unless set
};
struct ButtonLook {
  bool call_to_action = false;
  ButtonStateLook normal, hover, pressed, disabled;
  const char* haptic = "light";  // "medium" for a call to action
};
bool is_call_to_action(Color fill);
ButtonLook standard_button_look(Color fill);
int kit_font_size(int asked, bool is_mobile);  // one point larger on a mobile device

// One row of the press-feel table.
struct PressFeelStep {
  float scale = 1.0f;
  float scale_sec = 0.1f;
  Color modulate{1, 1, 1, 1};
  float modulate_sec = 0.1f;
  enum class Ease {
    sine_out,
    quad_out,
    back_out
  } scale_ease = Ease::sine_out,
    modulate_ease = Ease::sine_out;
  bool skip_when_disabled = false;
};
enum class PressEvent { enter, leave, down, up };
PressFeelStep press_feel_step(PressEvent e);

// Toast timing: full opacity for 3.4 s, then a 0.7 s fade; it stays, transparent, afterwards.
inline constexpr double TOAST_HOLD_SEC = 3.4;
inline constexpr double TOAST_FADE_SEC = 0.7;
float toast_alpha(double since_shown_sec);
struct ToastBand {
  float top = 56, bottom = 90;  // px from the top of the screen
  // The span across: each edge at anchor × view width + offset; the whole width by default.
  float anchor_left = 0, offset_left = 0, anchor_right = 1, offset_right = 0;
};
// The toast's drawing order: above everything, except in a race, where it lies just under the
// modal window (order 40) and above the HUD, so a dialog stays above every race callout.
inline constexpr int TOAST_Z = 250, TOAST_Z_IN_RACE = 39;
inline int toast_z_index(bool racing) { return racing ? TOAST_Z_IN_RACE : TOAST_Z; }
// Lower while the race HUD and its auto-drive pill both show, so the two do not overlap.
ToastBand toast_band(bool race_hud_visible, bool auto_pill_visible);
// While the news strip shows (lobby, room): just under the strip and across its span, so the
// toast never covers the ticker. `strip_bottom` is px from the top.
ToastBand toast_band_under_strip(LayoutEdge strip_left, LayoutEdge strip_right, float strip_bottom);
// While the finish screen's reward cards show: just under their popup, whose first line (the
// pick prompt, then the reward) the toast would cover. `popup_bottom` is px from the top.
ToastBand toast_band_under_popup(float popup_bottom);
// The auction status line's colour for a toast text: red for a refusal, green otherwise.
Color auction_status_color(std::string_view text);

}  // namespace zv
