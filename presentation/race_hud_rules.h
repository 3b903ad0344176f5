// presentation/race_hud_rules.h: the race HUD's arithmetic: where each group sits for the build's
// margins, the touch-pad and quick-chat tables, the texts the race features write onto it, and
// the alerts' pulses on the frame clock. Pure functions; RaceHud reads its members, calls these
// and writes the widgets.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/layout_rules.h"
#include "engine/util/color.h"
#include "engine/util/json.h"
#include "engine/util/vec2.h"
#include "race/snapshot_decode.h"

namespace zv {

// Where the HUD's groups sit: anchors are fractions of the screen, offsets UI pixels from them.
struct RaceHudLayout {
  AnchorRect top_left_stack, top_right_stack, bottom_center_stack;
  AnchorRect left_touch_pad, right_touch_pad;
  AnchorRect mode_banner, quick_chat_bar, auto_status_pill, coach_panel;
  AnchorRect countdown, callout, turn_warn, wrong_way, hazard_warn, finish_countdown;
  AnchorRect finish_panel;
};
// The layout for the margins in force when the HUD is built (the HUD never moves after).
RaceHudLayout compute_race_hud_layout(float safe_x, float safe_bot);

// One touch pad of the two clusters, with what a press and a release set.
struct PadFlags {
  bool left = false, right = false, reverse = false, drift = false, nitro = false, wjet = false,
       brake = false;
  bool latch_gas = false;  // auto_gas_latched becomes true
};
struct TouchPad {
  const char* member;    // the Main member the button is kept in
  const char* action;    // its PadAction
  bool right_cluster;    // in right_touch_pad, else left_touch_pad
  Vec2 pos;              // top-left corner in its cluster, px
  float diameter;        // px
  Color color;           // the pad colour
  int font_size;         // of its label
  const char* overlay;   // CockpitIconOverlay kind; "" for an icon image or nothing
  Color accent;          // of the overlay
  PadFlags press;        // set on press
  PadFlags release;      // cleared on release
  const char* haptic;    // "" for none
  bool repeat_on_click;  // the press flags are raised again when the click completes
};
extern const std::array<TouchPad, 7> TOUCH_PADS;          // left, right, reverse, drift, nitro,
                                                          // wjet, brake
const TouchPad* find_touch_pad(std::string_view action);  // null for another action

// Quick-chat labels by msgIdx 0..5.
struct QuickChatLine {
  const char* en;
  const char* vi;
};
extern const std::array<QuickChatLine, 6> QUICK_CHAT_LINES;

// Texts the race features write onto the HUD
// The boost badge under the speed digits for a BoostMode.
std::string boost_badge_text(std::string_view boost_mode, bool is_en);
// The co-op gauge's line: the team's prefix, the value and "%".
std::string cooper_bar_text(bool blue_team, int64_t value, bool is_en);
// The rank list's order: by rank (missing ranks as 9), equal ranks in the server's order.
void rank_list_order(const std::vector<RacerSnap>& racers, std::vector<const RacerSnap*>& out);
// A rank-list row: the rank, two blanks and the name cut to 13 code points (never mid-letter).
std::string rank_row_text(int64_t rank, std::string_view display_name);
// The speed as a whole number of km/h; negative and non-finite read as 0.
int64_t speed_whole(double speed_kmh);
// The speed digits: the whole number zero-padded to 3 digits.
std::string speed_digits(double speed_kmh);

// The special-mode banner for a snapshot: knockout countdown, drift-king score, duel stake,
// ghost record; hidden in every other mode. own_drift is the own racer's first record, or {}.
struct ModeBanner {
  bool visible = false;
  std::string text;
  Color color{1, 1, 1, 1};
};
ModeBanner mode_banner(const RaceSnapshot& snap, const RacerSnap* own, bool is_en);

// Alerts and pulses, on the frame clock
// The W-Jet pad's scale at t_ms: a pulse while the rocket-start window is open or boosts are
// ready (faster and larger for the window), else 1.
float wjet_pulse_scale(bool start_qte, int64_t wjet_ready, double t_ms);
float wrong_way_alpha(double now);  // the wrong-way label's blink
Color turn_warn_tint(double now);   // orange to yellow, with its alpha
// The hazard label for a frame: the missile warning wins over the reversed controls.
struct HazardAlert {
  bool visible = false;
  const char* text_key = "";  // "warn_missile" or "warn_devil"
  Color color{1, 1, 1, 1};    // font colour
  float alpha = 1.0f;
};
HazardAlert hazard_alert(double missile_warn_timer, bool cursed, double now);
// The finish countdown: shown only between the go and the own finish, for a positive count.
struct FinishCountdownView {
  bool visible = false;
  float scale = 1.0f, alpha = 1.0f;
};
FinishCountdownView finish_countdown_view(bool race_can_move, int64_t countdown_sec, bool finished,
                                          double now);

}  // namespace zv
