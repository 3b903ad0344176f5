/*
 * Turns the standings and the clock into what the podium and the finish panel show. Nothing is
 * remembered between calls: where a movement continues, as with a ribbon or the camera's aim, the
 * caller passes in the last value and stores the result. The functions that search the standings
 * answer with defaults when given something other than a list.
 */
#include "presentation/finish_rules.h"

#include <algorithm>
#include <cmath>

#include "core/text_pair.h"
#include "engine/util/utf8.h"
#include "presentation/race_time.h"

namespace zv {

// Ranks 1, 1, 3 give {0, 1, 2}: the first pass puts index 0 on place 1 and index 2 on place 3,
// then the second pass gives the free place 2 to the other racer with rank 1.
std::array<int, 3> podium_occupants(const Json& standings) {
  std::array<int, 3> at{-1, -1, -1};
  if (!standings.is_array()) return at;
  const int n = static_cast<int>(standings.size());
  auto taken = [&at](int i) { return at[0] == i || at[1] == i || at[2] == i; };
  // Exact ranks first, so that a racer's own place is never taken by another's fallback.
  for (int place = 1; place <= 3; ++place)
    for (int i = 0; i < n && at[place - 1] < 0; ++i)
      if (!taken(i) && jint(standings[i], "rank", 0) == place) at[place - 1] = i;
  // The rest by position: the first racer not yet standing (a tie for a place leaves its
  // second racer for the next free pedestal), so a pedestal stays empty only when no racer is
  // left.
  for (int place = 1; place <= 3; ++place)
    for (int i = 0; i < n && at[place - 1] < 0; ++i)
      if (!taken(i)) at[place - 1] = i;
  return at;
}

// The rank shifts the phase of each sine, so the actors do not move in step. The absolute value
// keeps racer_y between 0.01 and 0.045, a hop that never sinks into the pedestal.
PodiumPose podium_actor_pose(double t, int rank) {
  const double r = rank;
  auto f = [](double v) { return static_cast<float>(v); };
  return {f(0.01 + std::abs(std::sin(3.4 * t + r)) * 0.035),
          f(std::sin(2.2 * t + r) * 0.04),
          f(std::sin(1.8 * t + r) * 0.16),
          f(std::sin(3.4 * t + r) * 0.06),
          f(0.72 + std::sin(4.8 * t + r) * 0.065),
          f(std::sin(3.6 * t + r) * 0.11),
          f(0.32 + std::sin(3.8 * t + r) * 0.055),
          f(std::sin(2.6 * t + r) * 0.10)};
}

gfx::Vec3 step_confetti(gfx::Vec3 pos, double vy, double phase, double t, double dt) {
  pos.y -= static_cast<float>(vy * dt);
  pos.x += static_cast<float>(std::sin(2.4 * t + phase) * 0.35 * dt);
  // Only the height is reset; x keeps its drift, so a ribbon does not fall down the same line
  // again.
  if (pos.y < CONFETTI_FLOOR_Y) pos.y = CONFETTI_TOP_Y;
  return pos;
}

gfx::Vec3 podium_camera_pos(double t) {
  return {static_cast<float>(std::sin(0.55 * t) * 0.34), 2.34f, 5.85f};
}

float ease_podium_aim(float aim, bool panel_shown, double dt) {
  const float target = panel_shown ? PODIUM_AIM_PANEL : PODIUM_AIM_CARDS;
  // The share of the gap closed in this call, held to 0..1 so that a long frame lands on the
  // target and does not overshoot. With dt 0.1 it is 0.35: from 1.56 towards -0.1 the aim moves to
  // 0.979.
  const float k = static_cast<float>(std::min(1.0, 3.5 * std::max(0.0, dt)));
  return aim + (target - aim) * k;
}

MyFinish my_finish(const Json& standings, int64_t me, int64_t equipped_kart) {
  MyFinish out;
  // Set before the list is looked at, so a player missing from the standings still has a kart.
  out.kart_id = equipped_kart;
  if (!standings.is_array()) return out;
  for (const Json& s : standings)
    if (jint(s, "uid", 0) == me) {
      out.time_ms = jint(s, "finishTimeMs", 0);
      out.rank = jint(s, "rank", 1);
      out.kart_id = jint(s, "kartId", equipped_kart);
      break;
    }
  return out;
}

std::string finish_team_tag(const std::string& mode, const std::string& winning_team, bool en) {
  if (mode != "cooper" || winning_team.empty()) return "";
  const bool blue = winning_team == "blue";
  if (en) return blue ? " • [BLUE +25%]" : " • [RED +25%]";
  return blue ? " • [ĐỘI XANH +25%]" : " • [ĐỘI ĐỎ +25%]";
}

std::string finish_card_name(const std::string& display_name, bool team_bonus) {
  // The bonus mark is added after the cut, so a long name cannot push it out.
  return utf8_truncate(display_name, 15) + (team_bonus ? " [+25%]" : "");
}

Color finish_card_accent(int64_t rank) {
  switch (rank) {
    case 1: return {1.0f, 0.82f, 0.20f, 1};
    case 2: return {0.72f, 0.86f, 1.0f, 1};
    case 3: return {0.90f, 0.54f, 0.24f, 1};
    default: return {0.38f, 0.56f, 0.82f, 1};
  }
}

Color finish_rank_pill_color(int64_t rank) {
  switch (rank) {
    case 1: return {0.96f, 0.74f, 0.14f, 1};
    case 2: return {0.68f, 0.80f, 0.96f, 1};
    case 3: return {0.86f, 0.48f, 0.20f, 1};
    default: return {0.24f, 0.46f, 0.76f, 1};
  }
}

std::string finish_back_text(double left_sec, bool en) {
  // Rounds up, so 9.2 s reads 10 and 0 shows only at the end. The tiny subtraction keeps a
  // rounding error just above 3 from reading 4.
  const int s = static_cast<int>(std::ceil(std::max(0.0, left_sec) - 1e-9));
  return en_vi(en, "◄ ROOM (", "◄ PHÒNG (") + std::to_string(s) + "s)";
}

Json make_race_share_card(const ShareInputs& in) {
  const std::string r = std::to_string(in.rank);
  return {{"headline", in.rank == 1 ? "TOP #" + r + " VICTORY!" : "RANK #" + r + " FINISH"},
          {"nickname", in.nickname},
          {"title", in.title},
          {"track", in.track},
          {"kart", in.kart},
          {"timeStr", in.time_ms > 0 ? fmt_ms(in.time_ms) : "--:--.--"},
          {"rank", in.rank},
          {"lang", in.lang},
          {"shareUrl", in.origin + "/?ref=" + std::to_string(in.uid)}};
}

}  // namespace zv
