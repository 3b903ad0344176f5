// The HUD's arithmetic: group placement at both profiles' margins, the pad and quick-chat tables,
// the texts written onto the HUD, and the alerts' pulses at their edges.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/util/utf8.h"
#include "presentation/race_hud_rules.h"

namespace zv {
namespace {

// Calls the HUD's pure functions and constant tables directly, with no rig, widgets or frames, and
// compares the results with literal values. Most tests walk a table of cases in a loop, and many
// stream the case's key into the failure message, so one run can report several bad rows.
// Functions that animate take the clock as an argument, which lets a test pick the exact phase of
// a pulse. The tests share no state and can run in any order.
void expect_rect(const AnchorRect& r, std::array<float, 8> want, const char* what) {
  // Every expected list uses this order, so an index of 0 to 3 in a failure is an anchor and 4 to
  // 7 an offset, each as left, top, right, bottom.
  const std::array<float, 8> got = {r.anchor_left, r.anchor_top, r.anchor_right, r.anchor_bottom,
                                    r.offset_left, r.offset_top, r.offset_right, r.offset_bottom};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << what << " [" << i << "]";
}

TEST(HudLayout, GroupsSitByTheBuildMarginsOnBothProfiles) {
  struct Profile {
    float sx, sb;
  } profiles[] = {{16, 8}, {30, 10}};  // desktop, mobile
  for (const Profile& p : profiles) {
    const RaceHudLayout l = compute_race_hud_layout(p.sx, p.sb);
    // On desktop the left offset is -(16 + 452) = -468 and the right one -16: the margin moves the
    // box but keeps it 452 wide. The bottom margin plays no part.
    expect_rect(l.top_right_stack, {1, 0, 1, 0, -(p.sx + 452), 10, -p.sx, 205}, "top right");
    expect_rect(l.bottom_center_stack, {0.5f, 1, 0.5f, 1, -150, -(178 + p.sb), 150, -(6 + p.sb)},
                "bottom centre");
    // The offsets span 300 x 168 here and 278 x 222 for the right pads at either margin; the pad
    // table is checked against the same sizes, so the two must change together.
    expect_rect(l.left_touch_pad, {0, 1, 0, 1, p.sx, -(176 + p.sb), p.sx + 300, -(8 + p.sb)},
                "left pads");
    expect_rect(l.right_touch_pad, {1, 1, 1, 1, -(p.sx + 278), -(232 + p.sb), -p.sx, -(10 + p.sb)},
                "right pads");
    EXPECT_FLOAT_EQ(l.top_left_stack.offset_left, p.sx);
    EXPECT_FLOAT_EQ(l.top_left_stack.offset_top, 10);
  }
  // The fixed boxes do not depend on the margins.
  const RaceHudLayout l = compute_race_hud_layout(16, 8);
  expect_rect(l.mode_banner, {0.5f, 0, 0.5f, 0, -220, 48, 220, 80}, "banner");
  expect_rect(l.quick_chat_bar, {0.5f, 0, 0.5f, 0, -280, 54, 280, 98}, "quick chat");
  expect_rect(l.countdown, {0.5f, 0.5f, 0.5f, 0.5f, -260, -80, 260, 40}, "countdown");
  expect_rect(l.callout, {0.5f, 0, 0.5f, 0, -260, 148, 260, 192}, "callout");
  expect_rect(l.turn_warn, {0.5f, 0, 0.5f, 0, -200, 74, 200, 120}, "turn");
  expect_rect(l.wrong_way, {0.5f, 0, 0.5f, 0, -280, 82, 280, 122}, "wrong way");
  expect_rect(l.hazard_warn, {0.5f, 0, 0.5f, 0, -300, 206, 300, 242}, "hazard");
  expect_rect(l.finish_countdown, {0.5f, 0.5f, 0.5f, 0.5f, -160, -140, 160, -56}, "finish count");
  expect_rect(l.auto_status_pill, {0.5f, 0, 0.5f, 0, -185, 58, 185, 86}, "auto pill");
  expect_rect(l.coach_panel, {0.5f, 0, 0.5f, 0, -255, 8, 255, 86}, "coach");
  // Unlike the boxes above, this one has differing anchors and zero offsets, so it stretches with
  // its parent instead of keeping a fixed size.
  expect_rect(l.finish_panel, {0.06f, 0.58f, 0.94f, 0.965f, 0, 0, 0, 0}, "finish");
}

TEST(HudPads, FlagTable) {
  struct Row {
    const char* action;
    // Release does not simply mirror press: latch_gas is in no release set, and nitro and wjet
    // release nothing.
    PadFlags press, release;
    const char* haptic;
    bool repeat;
  } rows[] = {
      {"left", {.left = true, .latch_gas = true}, {.left = true}, "", false},
      {"right", {.right = true, .latch_gas = true}, {.right = true}, "", false},
      {"reverse", {.reverse = true, .brake = true}, {.reverse = true, .brake = true}, "", false},
      {"drift", {.drift = true, .latch_gas = true}, {.drift = true}, "light", false},
      {"nitro", {.nitro = true, .latch_gas = true}, {}, "medium", true},
      {"wjet", {.wjet = true, .latch_gas = true}, {}, "medium", true},
      {"brake", {.brake = true}, {.brake = true}, "light", false},
  };
  // Compares field by field, so a flag added to PadFlags goes unnoticed by the table until it is
  // added here too.
  auto same = [](const PadFlags& a, const PadFlags& b) {
    return a.left == b.left && a.right == b.right && a.reverse == b.reverse && a.drift == b.drift &&
           a.nitro == b.nitro && a.wjet == b.wjet && a.brake == b.brake &&
           a.latch_gas == b.latch_gas;
  };
  for (const Row& r : rows) {
    const TouchPad* p = find_touch_pad(r.action);
    // Fatal on purpose: the lines below dereference the pointer.
    ASSERT_NE(p, nullptr) << r.action;
    EXPECT_TRUE(same(p->press, r.press)) << r.action;
    EXPECT_TRUE(same(p->release, r.release)) << r.action;
    EXPECT_STREQ(p->haptic, r.haptic) << r.action;
    EXPECT_EQ(p->repeat_on_click, r.repeat) << r.action;
  }
  // An action outside the table gives null, and gas has no pad of its own.
  EXPECT_EQ(find_touch_pad("gas"), nullptr);
  // Every pad lies inside its cluster (300 x 168 left, 278 x 222 right), but the reverse pad,
  // which sits above and between the steering pads.
  for (const TouchPad& p : TOUCH_PADS) {
    const float w = p.right_cluster ? 278 : 300, h = p.right_cluster ? 222 : 168;
    EXPECT_LE(p.pos.x + p.diameter, w) << p.action;
    EXPECT_LE(p.pos.y + p.diameter, h) << p.action;
    // Wrapped in a string_view to compare the letters, not the pointers. The reverse pad is
    // excused from the top edge only; its right and bottom edges are checked above.
    if (std::string_view(p.action) != "reverse") {
      EXPECT_GE(p.pos.y, 0) << p.action;
    }
  }
}

TEST(HudTexts, BadgeCoopRankAndSpeed) {
  struct Badge {
    const char* mode;
    const char* en;
    const char* vi;
  } badges[] = {{"CWW", "WCW SUPER!", "WCW SUPER!"},
                {"TEAM_NITRO", "CO-OP N2O!", "HỢP LỰC N2O!"},
                {"NITRO", "NITRO N2O!", "NITRO N2O!"},
                {"MINI", "MINI BOOST!", "MINI BOOST!"},
                {"", "KM/H", "KM/H"},
                {"TURBO", "KM/H", "KM/H"}};
  // An empty mode and an unknown one both fall back to the plain unit, in either language.
  for (const Badge& b : badges) {
    EXPECT_EQ(boost_badge_text(b.mode, true), b.en);
    EXPECT_EQ(boost_badge_text(b.mode, false), b.vi);
  }
  // The first argument picks the blue team, the last one English.
  EXPECT_EQ(cooper_bar_text(true, 42, true), "♦ BLUE TEAM N2O: 42%");
  EXPECT_EQ(cooper_bar_text(false, 7, true), "♦ RED TEAM N2O: 7%");
  EXPECT_EQ(cooper_bar_text(true, 0, false), "♦ HỢP LỰC ĐỘI XANH: 0%");
  EXPECT_EQ(cooper_bar_text(false, 100, false), "♦ HỢP LỰC ĐỘI ĐỎ: 100%");

  EXPECT_EQ(rank_row_text(1, "Racer"), "1  Racer");
  // Thirteen letters, not thirteen bytes: a Vietnamese name is never cut inside a letter.
  const std::string row = rank_row_text(3, "Nguyễn Đức Việt Anh");
  // Six letters, a space, three letters, a space and "Vi" make thirteen, so the cut may fall
  // inside a word.
  EXPECT_EQ(row, "3  Nguyễn Đức Vi");
  std::u32string cps;
  // Decoding must succeed as well, which a cut in the middle of a multi-byte letter would prevent.
  // The 3 counted below is the rank digit and two spaces.
  EXPECT_TRUE(utf8_decode(row, cps));
  EXPECT_EQ(cps.size(), 3u + 13u);

  struct Speed {
    double kmh;
    const char* text;
  } speeds[] = {{0, "000"},  {87.9, "087"}, {245, "245"},     {1234, "1234"},
                {-3, "000"}, {NAN, "000"},  {INFINITY, "000"}};
  // Fractions are dropped, not rounded (87.9 gives 087). Short numbers are padded to three digits,
  // longer ones kept whole, and negative or non-finite speeds read as zero.
  for (const Speed& s : speeds) EXPECT_EQ(speed_digits(s.kmh), s.text) << s.kmh;
}

TEST(HudAlertRules, PulsesAndPrecedence) {
  const double pi = 3.14159265358979;
  // The rocket-start window gives the faster, larger pulse, with or without ready boosts.
  EXPECT_NEAR(wjet_pulse_scale(true, 1, (pi / 2) / 0.022), 1.14f, 1e-5f);
  // The clock is a quarter turn divided by the pulse's rate, about 71.4 at 0.022, which puts the
  // wave at its crest.
  EXPECT_NEAR(wjet_pulse_scale(true, 0, (pi / 2) / 0.022), 1.14f, 1e-5f);
  EXPECT_NEAR(wjet_pulse_scale(false, 2, (pi / 2) / 0.015), 1.10f, 1e-5f);
  EXPECT_FLOAT_EQ(wjet_pulse_scale(false, 0, 1234), 1.0f);
  // A negative count of ready boosts is treated like none: no pulse.
  EXPECT_FLOAT_EQ(wjet_pulse_scale(false, -1, 1234), 1.0f);

  EXPECT_NEAR(wrong_way_alpha(0), 0.45f, 1e-6f);
  EXPECT_NEAR(wrong_way_alpha(pi / 20), 1.0f, 1e-6f);
  const Color orange = turn_warn_tint(0), yellow = turn_warn_tint(pi / 24);
  EXPECT_NEAR(orange.g, 0.775f, 1e-5f);
  EXPECT_NEAR(orange.a, 0.825f, 1e-5f);
  EXPECT_NEAR(yellow.g, 1.0f, 1e-5f);
  EXPECT_NEAR(yellow.a, 1.0f, 1e-5f);

  struct Hazard {
    double timer;
    bool cursed;
    bool visible;
    const char* key;
  } hazards[] = {{0.65, true, true, "warn_missile"},
                 {0.01, false, true, "warn_missile"},
                 {0, true, true, "warn_devil"},
                 {0, false, false, ""}};
  // A missile outranks the curse, and any time above zero counts, even 0.01; the curse shows only
  // once the timer is at 0.
  for (const Hazard& h : hazards) {
    const HazardAlert a = hazard_alert(h.timer, h.cursed, pi / 36);
    EXPECT_EQ(a.visible, h.visible);
    EXPECT_STREQ(a.text_key, h.key);
  }
  EXPECT_EQ(hazard_alert(0.3, true, 0).color, (Color{1.0f, 0.20f, 0.20f}));
  EXPECT_EQ(hazard_alert(0, true, 0).color, (Color{0.92f, 0.32f, 1.0f}));
  EXPECT_NEAR(hazard_alert(0.3, false, pi / 36).alpha, 1.0f, 1e-5f);

  struct Count {
    bool can_move;
    int64_t sec;
    bool finished;
    bool visible;
  } counts[] = {{false, 5, false, false}, {true, 5, false, true},   {true, 5, true, false},
                {true, 0, false, false},  {true, -2, false, false}, {true, 99, false, true}};
  // The count shows only while the kart can move, seconds remain and the racer has not finished.
  // Large values such as 99 are not capped.
  for (const Count& c : counts)
    EXPECT_EQ(finish_countdown_view(c.can_move, c.sec, c.finished, 0).visible, c.visible)
        << c.can_move << c.sec << c.finished;
  const FinishCountdownView v = finish_countdown_view(true, 3, false, pi / 16);
  EXPECT_NEAR(v.scale, 1.14f, 1e-5f);
  // Alpha runs on its own wave: |sin(9 pi / 16)| is about 0.981, so alpha is about 0.993 at the
  // moment the scale is 1.14.
  EXPECT_NEAR(v.alpha, 0.65f + 0.35f * std::fabs(std::sin(9 * pi / 16)), 1e-5f);
}

TEST(HudQuickChat, SixLinesInBothLanguages) {
  // Fatal, because the lines below index up to 5.
  ASSERT_EQ(QUICK_CHAT_LINES.size(), 6u);
  EXPECT_STREQ(QUICK_CHAT_LINES[0].en, "Nice!");
  EXPECT_STREQ(QUICK_CHAT_LINES[3].vi, "Cua gắt!");
  EXPECT_STREQ(QUICK_CHAT_LINES[5].vi, "GG!");
}

TEST(RankList, TiedRanksKeepTheServersOrder) {
  // Enough racers that the library's plain sort leaves its stable insertion pass (above 16), so
  // only a stable sort keeps ties in order; missing ranks stand as 9.
  std::vector<RacerSnap> racers(48);
  for (size_t i = 0; i < racers.size(); ++i) {
    // The uid records the input position, so rising uids within a tie prove the order was kept.
    racers[i].uid = static_cast<int64_t>(i);
    // Ranks run down from 12 to 1 in each dozen, so the input is far from sorted. Racer 10 would
    // have had rank 2 but gets none, so it stands as 9 and must land between racers 3 and 15.
    if (i % 7 != 3) racers[i].rank = {static_cast<int64_t>(12 - i % 12), true};
  }
  // The result holds pointers, so the racers must outlive it.
  std::vector<const RacerSnap*> order;
  rank_list_order(racers, order);
  ASSERT_EQ(order.size(), racers.size());
  for (size_t k = 1; k < order.size(); ++k) {
    const int64_t a = order[k - 1]->rank.or_(9), b = order[k]->rank.or_(9);
    ASSERT_LE(a, b) << k;
    // Once ranks ascend, tied racers are adjacent, so comparing neighbours covers each whole tie.
    if (a == b) {
      EXPECT_LT(order[k - 1]->uid, order[k]->uid) << "rank " << a << " at " << k;
    }
  }
}

}  // namespace
}  // namespace zv
