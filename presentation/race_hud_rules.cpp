/*
 * Turns race state, margins and the clock into plain values that RaceHud copies onto its widgets;
 * nothing here touches a widget or keeps state between calls. The layout and the two constant
 * tables are used while the HUD is built, the text and order functions when a snapshot arrives,
 * and the pulses in each frame. Because a pulse depends only on the time passed in, frames may be
 * skipped or repeated without upsetting it. Results with a visible flag default to hidden, so a
 * case that does not apply returns an empty value.
 */
#include "presentation/race_hud_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/text_filter.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "engine/util/utf8.h"

namespace zv {
namespace {

// A box of width w centred horizontally, from `top` to `bottom` px below the top edge.
AnchorRect top_centre(float w, float top, float bottom) {
  // Both side anchors sit at the middle, so the offsets alone give the width: top_centre(440, 48,
  // 80) runs from -220 to 220 and is 32 px high.
  return {0.5f, 0, 0.5f, 0, -w / 2, top, w / 2, bottom};
}
// A box of width w centred on the screen, from `above` px above to `below` px below the centre.
AnchorRect centre(float w, float above, float below) {
  // A negative `below` lifts the bottom edge over the centre: centre(320, 140, -56) is an 84 px
  // strip that ends 56 px above the middle.
  return {0.5f, 0.5f, 0.5f, 0.5f, -w / 2, -above, w / 2, below};
}

}  // namespace

// sx keeps the side groups off the left and right edges and sb lifts the bottom ones. Groups
// centred at the top take no margin.
RaceHudLayout compute_race_hud_layout(float sx, float sb) {
  RaceHudLayout l;
  // The top-left stack grows down from its corner; its width fits the rank list.
  l.top_left_stack = {0, 0, 0, 0, sx, 10, sx + 190, 10};
  // Offsets from a right anchor are negative: with sx = 20 the stack runs from -472 to -20, so the
  // margin shifts it without changing its 452 px width.
  l.top_right_stack = {1, 0, 1, 0, -(sx + 452), 10, -sx, 205};
  l.bottom_center_stack = {0.5f, 1, 0.5f, 1, -150, -(178 + sb), 150, -(6 + sb)};
  l.left_touch_pad = {0, 1, 0, 1, sx, -(176 + sb), sx + 300, -(8 + sb)};
  l.right_touch_pad = {1, 1, 1, 1, -(sx + 278), -(232 + sb), -sx, -(10 + sb)};
  l.mode_banner = top_centre(440, 48, 80);
  l.quick_chat_bar = top_centre(560, 54, 98);
  l.auto_status_pill = top_centre(370, 58, 86);
  l.coach_panel = top_centre(510, 8, 86);
  l.countdown = centre(520, 80, 40);
  l.callout = top_centre(520, 148, 192);
  l.turn_warn = top_centre(400, 74, 120);
  l.wrong_way = top_centre(560, 82, 122);
  l.hazard_warn = top_centre(600, 206, 242);
  l.finish_countdown = centre(320, 140, -56);
  // Placed by anchors alone, 6% to 94% across and 58% to 96.5% down, so it grows with the screen
  // and ignores the margins.
  l.finish_panel = {0.06f, 0.58f, 0.94f, 0.965f, 0, 0, 0, 0};
  return l;
}

// Positions may leave the cluster's box: reverse sits at y -52, above the two steering pads.
// Steering, drift, nitro and W-Jet also latch the gas on press, while the brake and reverse pads
// do not.
const std::array<TouchPad, 7> TOUCH_PADS = {{
    {"btn_pad_left",
     "left",
     false,
     {0, 34},
     132,
     {0.10f, 0.80f, 1.0f},
     36,
     "left",
     {0.10f, 0.84f, 1.0f},
     {.left = true, .latch_gas = true},
     {.left = true},
     "",
     false},
    {"btn_pad_right",
     "right",
     false,
     {148, 34},
     132,
     {0.10f, 0.80f, 1.0f},
     36,
     "right",
     {0.10f, 0.84f, 1.0f},
     {.right = true, .latch_gas = true},
     {.right = true},
     "",
     false},
    {"btn_pad_reverse",
     "reverse",
     false,
     {85, -52},
     64,
     {0.95f, 0.20f, 0.28f},
     12,
     "",
     {0.16f, 0.88f, 1.0f},
     {.reverse = true, .brake = true},
     {.reverse = true, .brake = true},
     "",
     false},
    {"btn_pad_drift",
     "drift",
     true,
     {158, 104},
     112,
     {1.0f, 0.66f, 0.08f},
     13,
     "drift",
     {1.0f, 0.72f, 0.14f},
     {.drift = true, .latch_gas = true},
     {.drift = true},
     "light",
     false},
    {"btn_pad_nitro",
     "nitro",
     true,
     {58, 60},
     88,
     {0.06f, 0.84f, 1.0f},
     15,
     "",
     {0.16f, 0.88f, 1.0f},
     {.nitro = true, .latch_gas = true},
     {},
     "medium",
     true},
    {"btn_pad_wjet",
     "wjet",
     true,
     {170, 6},
     80,
     {1.0f, 0.44f, 0.10f},
     13,
     "wjet",
     {1.0f, 0.56f, 0.12f},
     {.wjet = true, .latch_gas = true},
     {},
     "medium",
     true},
    {"btn_pad_brake",
     "brake",
     true,
     {4, 154},
     58,
     {0.45f, 0.62f, 0.84f},
     11,
     "brake",
     {0.55f, 0.78f, 1.0f},
     {.brake = true},
     {.brake = true},
     "light",
     false},
}};

// Compares the characters, not the pointers, so an action name built at run time is found too.
const TouchPad* find_touch_pad(std::string_view action) {
  for (const TouchPad& p : TOUCH_PADS)
    if (action == p.action) return &p;
  return nullptr;
}

const std::array<QuickChatLine, 6> QUICK_CHAT_LINES = {{
    {"Nice!", "Đỉnh quá!"},
    {"Wait!", "Chờ với!"},
    {"Pass!", "Nhường!"},
    {"Drift!", "Cua gắt!"},
    {"Beep!", "Bíp bíp!"},
    {"GG!", "GG!"},
}};

// An empty or unknown mode gives the unit, so the badge falls back to "KM/H" when a boost ends.
std::string boost_badge_text(std::string_view mode, bool is_en) {
  if (mode == "CWW") return "WCW SUPER!";
  if (mode == "TEAM_NITRO") return en_vi(is_en, "CO-OP N2O!", "HỢP LỰC N2O!");
  if (mode == "NITRO") return "NITRO N2O!";
  if (mode == "MINI") return "MINI BOOST!";
  return "KM/H";
}

std::string cooper_bar_text(bool blue_team, int64_t value, bool is_en) {
  const char* prefix = is_en ? (blue_team ? "♦ BLUE TEAM N2O: " : "♦ RED TEAM N2O: ")
                             : (blue_team ? "♦ HỢP LỰC ĐỘI XANH: " : "♦ HỢP LỰC ĐỘI ĐỎ: ");
  return prefix + std::to_string(value) + "%";
}

// `out` holds pointers into `racers`, so it must not be used once that vector changes or goes
// away. Clearing first lets the caller reuse one vector for each snapshot.
void rank_list_order(const std::vector<RacerSnap>& racers, std::vector<const RacerSnap*>& out) {
  out.clear();
  for (const RacerSnap& r : racers) out.push_back(&r);
  // The sort must be stable or rows with equal ranks could swap places between snapshots. Ranks 2,
  // missing, 1 come out as 1, 2, missing; a true rank 9 ties with a missing one.
  std::stable_sort(out.begin(), out.end(), [](const RacerSnap* a, const RacerSnap* b) {
    return a->rank.or_(9) < b->rank.or_(9);
  });
}

std::string rank_row_text(int64_t rank, std::string_view name) {
  return std::to_string(rank) + "  " + utf8_truncate(name, 13);
}

int64_t speed_whole(double speed_kmh) {
  // The cap comes before the cast because converting a double too large for the integer is
  // undefined. The fraction is cut, not rounded: 87.9 gives 87.
  return std::isfinite(speed_kmh) && speed_kmh > 0 ? static_cast<int64_t>(std::min(speed_kmh, 1e9))
                                                   : 0;
}

std::string speed_digits(double speed_kmh) {
  char buf[24];
  // Three digits are a minimum, not a limit: 7 gives "007" and 1234 stays "1234". The cap in
  // speed_whole keeps the number to ten digits, well inside the buffer.
  std::snprintf(buf, sizeof buf, "%03lld", static_cast<long long>(speed_whole(speed_kmh)));
  return buf;
}

// Each mode returns its own finished banner. `own` may be null, for instance when the snapshot has
// no record of this racer; the drift banner then reads 0 points and combo x1.
ModeBanner mode_banner(const RaceSnapshot& snap, const RacerSnap* own, bool en) {
  const std::string& mode = snap.mode;
  auto num = [](int64_t n) { return WidgetKit::_fmt_num(n); };
  if (mode == "knockout") {
    const int64_t left = snap.knockout_remain_sec;
    return {true,
            en_vi(en, "KNOCKOUT • ELIMINATION IN: ", "SINH TỒN • LOẠI XE CHÓT SAU: ") +
                std::to_string(left) + "s",
            left <= 5 ? Color{1.0f, 0.28f, 0.22f} : Color{1.0f, 0.86f, 0.26f}};
  }
  if (mode == "drift_king")
    return {true,
            en_vi(en, "DRIFT KING: ", "VUA DRIFT: ") + num(own ? own->drift_score : 0) +
                en_vi(en, " PTS  •  COMBO x", " ĐIỂM  •  COMBO x") +
                std::to_string(own ? own->drift_combo : 1),
            {0.72f, 0.48f, 1.0f}};
  if (mode == "duel") {
    const int64_t stake = snap.stake();
    const bool coupons = snap.stake_currency == "coupons";
    std::string text = "SOLO 1v1";
    // Without a stake the banner stays at "SOLO 1v1". A stake of 1000 adds a win of 1900, that is
    // 1.9 times the stake.
    if (stake > 0) {
      const char* unit = coupons ? en_vi(en, "CP", "Xu") : en_vi(en, "Gold", "Vàng");
      // Half away from zero; a stake beyond any pot stays a stake, never an overflow.
      const int64_t win = static_cast<int64_t>(std::llround(std::min(1e15, stake * 1.9)));
      text += en_vi(en, " • STAKE ", " • CƯỢC ") + num(stake) + " " + unit +
              en_vi(en, " (WIN +", " (THẮNG +") + num(win) + ")";
    }
    return {true, text, coupons ? Color{0.32f, 0.90f, 1.0f} : Color{1.0f, 0.78f, 0.22f}};
  }
  if (mode == "ghost") {
    if (snap.ghost.present) {
      char secs[32];
      // Milliseconds become seconds with two decimals: 83456 reads "83.46".
      std::snprintf(secs, sizeof secs, "%.2f", snap.ghost.best_ms / 1000.0);
      return {true,
              en_vi(en, "TOP 1 GHOST: ", "BÓNG MA TOP 1: ") +
                  strip_unsupported_glyphs(snap.ghost.nickname) + " (" + secs + "s)",
              {0.28f, 0.96f, 1.0f}};
    }
    return {true,
            en_vi(en, "BEAT THE TRACK GHOST (+100 CP)", "ĐUA BÓNG MA PHÁ KỶ LỤC (+100 Xu)"),
            {0.28f, 0.96f, 1.0f}};
  }
  return {};
}

// The start window wins when both states hold. It swings the scale between 0.86 and 1.14, ready
// boosts between 0.90 and 1.10.
float wjet_pulse_scale(bool start_qte, int64_t wjet_ready, double t_ms) {
  if (!start_qte && wjet_ready <= 0) return 1.0f;
  const double a = start_qte ? 0.14 : 0.10, w = start_qte ? 0.022 : 0.015;
  return static_cast<float>(1.0 + a * std::sin(t_ms * w));
}

float wrong_way_alpha(double now) {
  // Taking the absolute sine gives two blinks in each full wave, one about every 0.31 s, and the
  // alpha stays between 0.45 and 1, so the label never vanishes.
  return static_cast<float>(0.45 + 0.55 * std::fabs(std::sin(10.0 * now)));
}

Color turn_warn_tint(double now) {
  // p runs from 0.5 to 1, which keeps green between 0.775 and 1 and alpha between 0.825 and 1.
  const float p = static_cast<float>(0.5 + 0.5 * std::fabs(std::sin(12.0 * now)));
  return {1.0f, 0.55f + 0.45f * p, 0.25f, 0.65f + 0.35f * p};
}

HazardAlert hazard_alert(double missile_warn_timer, bool cursed, double now) {
  // Tested first, so a cursed racer sees the missile text until its timer reaches 0 and then the
  // curse again. The missile blinks faster, at 18 against 12 radians per second.
  if (missile_warn_timer > 0.0)
    return {true,
            "warn_missile",
            {1.0f, 0.20f, 0.20f},
            static_cast<float>(0.55 + 0.45 * std::fabs(std::sin(18.0 * now)))};
  if (cursed)
    return {true,
            "warn_devil",
            {0.92f, 0.32f, 1.0f},
            static_cast<float>(0.55 + 0.45 * std::fabs(std::sin(12.0 * now)))};
  return {};
}

FinishCountdownView finish_countdown_view(bool race_can_move, int64_t countdown_sec, bool finished,
                                          double now) {
  if (!race_can_move || countdown_sec <= 0 || finished) return {};
  // Scale runs from 1 to 1.14 and alpha from 0.65 to 1. Their rates differ, 8 and 9, so the two
  // swings slide in and out of step.
  return {true, static_cast<float>(1.0 + 0.14 * std::fabs(std::sin(8.0 * now))),
          static_cast<float>(0.65 + 0.35 * std::fabs(std::sin(9.0 * now)))};
}

}  // namespace zv
