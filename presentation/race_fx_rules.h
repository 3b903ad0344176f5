// presentation/race_fx_rules.h: the arithmetic of the race's particles and marks, pure functions
// over plain values: the caps of the two live lists, where a piece sits on a kart, the sparks'
// launch, one frame of a particle's motion and a mark's shrink. The effects feature reads the
// kart node, calls these and writes its pooled nodes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/gfx/math.h"

namespace zv {

// Caps on the live lists; a spawner adds nothing once its list is this long.
constexpr size_t puff_cap(bool mobile) { return mobile ? 16 : 48; }   // smoke and sparks
constexpr size_t skid_cap(bool mobile) { return mobile ? 16 : 40; }   // skid pairs
constexpr size_t trail_cap(bool mobile) { return mobile ? 18 : 48; }  // nitro-trail pairs
constexpr size_t MISSILE_SMOKE_CAP = 40;  // missile smoke only while fewer particles live

// A kart's own frame in world space: right is its x axis, back its z axis, yaw about y.
struct KartFrame {
  gfx::Vec3 origin;
  gfx::Vec3 right{1, 0, 0}, back{0, 0, 1};
  float yaw = 0.0f;  // rad; 0 faces -z
};
// The frame of a node's world transform (scale taken out of the axes).
KartFrame kart_frame(const gfx::Mat4& global);
// A point `right` along the kart's right, `back` along its back and `up` along the world's up.
gfx::Vec3 kart_point(const KartFrame& k, float right, float back, float up);

// Uniform draws for the effects (a small generator of its own, so runs are repeatable).
class FxRandom {
 public:
  explicit FxRandom(uint32_t seed = 0x2f6b1u) : state_(seed ? seed : 1u) {}
  float range(float lo, float hi);  // in [lo, hi]
  bool coin();                      // even odds

 private:
  uint32_t state_;
};

// A spark burst's numbers: where each spark sits, how it turns and how it flies.
struct SparkEmitter {
  float side, back, up;                  // m: right ± side
  float yaw_jitter;                      // rad added either way to the kart's yaw
  float back_speed_min, back_speed_max;  // m/s along the kart's back
  float spread;                          // m/s added either way on x and z
  float up_min, up_max;                  // m/s on y
  float grav, grow;                      // m/s², scale/s
  double life;                           // s
};
constexpr SparkEmitter WALL_SPARKS{0.38f, 0.0f, 0.22f, 0.4f,  3.5f,  7.0f,
                                   2.0f,  1.6f, 3.8f,  14.0f, -0.5f, 0.22};
constexpr SparkEmitter DRIFT_SPARKS{0.30f, 0.46f, 0.08f, 0.35f, 2.8f,   5.2f,
                                    1.3f,  0.9f,  2.2f,  11.0f, -0.45f, 0.18};
// One spark's launch velocity: back times a drawn speed, plus drawn x, y and z.
gfx::Vec3 spark_velocity(const SparkEmitter& s, const gfx::Vec3& back, FxRandom& rnd);

// One frame of a particle: gravity off the velocity, the move, the uniform scale grown or shrunk
// but never below 0.12.
struct PuffMotion {
  gfx::Vec3 pos, vel;
  float scale = 1.0f;
};
PuffMotion advance_puff(const PuffMotion& p, float grav, float grow, double dt);
constexpr float MIN_PUFF_SCALE = 0.12f;

// A mark's width and length factor: its life share, kept between 15 % and 100 %.
float mark_ratio(double life, double max_life);

}  // namespace zv
