// race/kart_anim_rules.h: the arithmetic of a placed kart's animation, pure functions over plain
// values: body pitch, the invulnerability blink, the contact shadow, wheel spin and steering,
// driver lean, pet and balloon bob, exhaust pulse, the booster offset and the magnet beam. The
// placement feature reads each racer's entry, calls these and writes its nodes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/math.h"
#include "engine/util/json.h"

namespace zv {

// "NITRO", "TEAM_NITRO" and "CWW": the boosts that lift the nose, stretch the camera and trail.
bool is_nitro_boost(const std::string& boost);
// The body pitch to ease toward: nose up while rising, down while falling fast, up under nitro
// (or the own start boost, `rocket`).
float body_pitch_target(float road_pitch, bool airborne, float vy, const std::string& boost,
                        bool rocket);
// The chassis is shown 75 ms and hidden 75 ms while invulnerable.
bool blink_visible(bool invuln, int64_t ms);

// The contact shadow under the root, flat on the road.
struct ShadowPose {
  float local_y = 0.0f;  // under the root
  float pitch = 0.0f;
  float size = 1.0f;  // ground-plane scale
  float alpha = 0.95f;
};
ShadowPose contact_shadow(float root_y, float ground_y, float road_pitch);

// One frame's wheel turn about the axle for a speed in km/h (radius 0.14 units).
float wheel_spin_step(float speed_kmh, double dt);
// The steering shown: own karts show the gathered steer plus 0.45 × slip; clamped to -1..1.
float steer_display(bool own, float last_local_steer, float slip, float steer_vis);

// Targets of the eased rig and driver angles for a steering display and slip.
struct RigTargets {
  float front_yaw = 0.0f;   // steering pivots
  float wheel_roll = 0.0f;  // steering wheel
  float driver_roll = 0.0f;
  float head_yaw = 0.0f;
};
RigTargets rig_targets(float svis, float slip);
// The rear booster's offset from its rest position for a BoostMode.
gfx::Vec3 booster_offset(const std::string& boost);

// The pet's and the balloon's bob on the game clock.
struct BobPose {
  float pet_y = 0.0f, pet_roll = 0.0f, pet_pitch = 0.0f;
  float balloon_y = 0.0f, balloon_roll = 0.0f, balloon_pitch = 0.0f;
};
BobPose pet_and_balloon(int64_t uid, double now, float svis, float speed_kmh);

// The exhaust flame's scale (across, across, along) and the exhaust light's energy.
struct ExhaustLook {
  gfx::Vec3 scale;
  float light_energy = 0.0f;
};
ExhaustLook exhaust_look(const std::string& boost, double now, int64_t uid);

// The blend toward white of a title label: 0.16 + 0.16 × sin(now × 4.5 + (uid & 7)).
float title_glow(double now, int64_t uid);

// Name and title tags keep their size on screen, so far ones would pile into one unreadable
// cluster. The own tags always show; of the others, the NAME_TAG_NEAREST nearest the camera show,
// fading out between NAME_TAG_FADE_START and NAME_TAG_FADE_END units away; the rest hide.
inline constexpr int NAME_TAG_NEAREST = 5;
inline constexpr float NAME_TAG_FADE_START = 24.0f, NAME_TAG_FADE_END = 36.0f;  // world units
struct TagPlace {
  float distance = 0.0f;  // from the camera, world units (non-finite: hidden)
  bool own = false;
};
// One alpha, 0..1, per tag place, in the order given.
std::vector<float> name_tag_alphas(const std::vector<TagPlace>& tags);

// A magnet beam between two karts (each end 0.38 above its root).
struct BeamPose {
  bool shown = false;   // the ends are more than 0.25 apart
  gfx::Vec3 mid, axis;  // unit axis from the racer to its target
  gfx::Vec3 rotation;   // Euler angles that lay a y-axis cylinder along the axis
  float length = 0.0f, radial = 1.0f;
};
BeamPose magnet_beam(const gfx::Vec3& from_root, const gfx::Vec3& to_root, double now);

}  // namespace zv
