// presentation/finish_rules.h: the finish screen's and the podium's arithmetic as pure functions
// over the standings and the clock: who stands on which pedestal, the bobbing and the confetti at
// a time, the camera's sway, the card colours and the texts built from the payload.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/gfx/math.h"
#include "engine/util/color.h"
#include "engine/util/json.h"

namespace zv {

// Index into `standings` of the racer on places 1, 2 and 3 (in that order), -1 for an empty
// pedestal. A place takes the first standing with that rank (exact ranks placed first), else the
// first standing no pedestal holds yet: every racer stands once, and a pedestal stays empty only
// when no racer is left.
std::array<int, 3> podium_occupants(const Json& standings);

// Where an actor's parts stand at game time t (s) for its rank: heights in m, angles in rad.
struct PodiumPose {
  float racer_y, racer_roll;
  float head_yaw, head_pitch;
  float pet_y, pet_roll;
  float balloon_y, balloon_roll;
};
PodiumPose podium_actor_pose(double t, int rank);

// One confetti ribbon's movement over dt at time t: falls at vy, drifts in x by its phase, and
// jumps back to 3.5 m once below 0.08 m.
gfx::Vec3 step_confetti(gfx::Vec3 pos, double vy, double phase, double t, double dt);
constexpr float CONFETTI_FLOOR_Y = 0.08f, CONFETTI_TOP_Y = 3.5f;

gfx::Vec3 podium_camera_pos(double t);  // the slow sideways sway; it looks at (0, aim, 0)
// The height the podium camera looks at: 1.56 while the reward cards show, which frames the
// pedestals low under the cards; once the finish panel covers the lower part of the screen, it
// eases down to -0.1, which lifts the pedestals with their plaques above the panel.
inline constexpr float PODIUM_AIM_CARDS = 1.56f, PODIUM_AIM_PANEL = -0.1f;
float ease_podium_aim(float aim, bool panel_shown, double dt);

// The player's own line of the standings (the first with uid == me), with the defaults of a
// player missing from them.
struct MyFinish {
  int64_t time_ms = 0;  // 0: no time
  int64_t rank = 1;
  int64_t kart_id = 10020;
};
MyFinish my_finish(const Json& standings, int64_t me, int64_t equipped_kart);

// " • [RED +25%]" and its kind for a co-op win; "" otherwise.
std::string finish_team_tag(const std::string& mode, const std::string& winning_team, bool en);
// The tag's colour, its own beside the gold title: blue for "blue", red for any other team.
inline constexpr Color FINISH_TAG_BLUE{0.36f, 0.72f, 1.0f, 1},
    FINISH_TAG_RED{1.0f, 0.38f, 0.34f, 1};
inline Color finish_team_tag_color(const std::string& winning_team) {
  return winning_team == "blue" ? FINISH_TAG_BLUE : FINISH_TAG_RED;
}
// A standings name cut to its first 15 code points.
std::string finish_card_name(const std::string& display_name, bool team_bonus);
Color finish_card_accent(int64_t rank);  // gold, silver, bronze, else blue
Color finish_rank_pill_color(int64_t rank);
// The back button: "◄ ROOM (s)" with the seconds left rounded up.
std::string finish_back_text(double left_sec, bool en);

// The RaceShareCard record for the page.
struct ShareInputs {
  int64_t rank = 1, time_ms = 0, uid = 0;
  std::string nickname{}, title{}, track{}, kart{}, lang{}, origin{};
};
Json make_race_share_card(const ShareInputs& in);

}  // namespace zv
