// Kart models: nose to -z, axles at y 0, with the rig nodes the game animates (steering pivots,
// wheels, steering wheel, rear booster) and the anchors of the cosmetics the game adds at fixed
// places: "UnderglowAnchor", the centre of the flat glow ring at axle height, and "BalloonMount",
// the foot of the tail balloon's tether. The body keeps clear of both: at axle height it stays
// inside the ring's oval (semi-axes 0.55 across, 0.77 along, centred 0.04 back), and nothing stands
// at the left rear corner where the tether rises.
#include <cmath>

#include "tools/assetgen/model_kit.h"
#include "tools/assetgen/models.h"

namespace zv::assetgen {

namespace {

constexpr float HALF_PI = 1.5707963f;

void wheel(ModelKit& k, int parent, const char* name, float r, float w, const Mat& rubber,
           const Mat& rim, const Mat& hub) {
  int g = k.group(name, parent);
  // Cylinders stand along y: turned about z they lie along the axle (x), so the wheel spins
  // about its own x axis.
  k.part(std::string(name) + "Tire", g, cyl(r, r, w, 22), rubber, {}, {0, 0, HALF_PI});
  k.part(std::string(name) + "Rim", g, cyl(r * 0.62f, r * 0.62f, w + 0.01f, 16), rim, {},
         {0, 0, HALF_PI});
  k.part(std::string(name) + "Hub", g, cyl(r * 0.22f, r * 0.22f, w + 0.03f, 10), hub, {},
         {0, 0, HALF_PI});
  for (int s = 0; s < 3; ++s)
    k.part(std::string(name) + "Spoke", g, box(w * 0.5f, r * 1.15f, 0.03f), hub, {},
           {s * 1.047f, 0, 0});
}

}  // namespace

bool write_kart(const std::string& path, int64_t id) {
  const KartStyle st = kart_style(id);
  ModelKit k("Kart_" + std::to_string(id));
  const Mat paint{.color = st.body, .metallic = 0.45f, .roughness = 0.32f, .clearcoat = true};
  const Mat accent{.color = st.accent, .metallic = 0.3f, .roughness = 0.4f};
  const Mat dark{.color = {0.07f, 0.08f, 0.1f}, .metallic = 0.2f, .roughness = 0.7f};
  const Mat metal{.color = {0.72f, 0.74f, 0.78f}, .metallic = 0.9f, .roughness = 0.25f};
  const Mat rubber{.color = {0.05f, 0.05f, 0.06f}, .roughness = 0.92f};
  const Mat seat{.color = {0.12f, 0.12f, 0.14f}, .roughness = 0.6f};
  const Mat glow{.color = st.glow, .emission = st.glow, .emission_energy = 1.6f};
  const Mat lamp{.color = {1, 0.97f, 0.85f}, .emission = {1, 0.95f, 0.8f}, .emission_energy = 2.0f};
  const Mat tail{
      .color = {0.9f, 0.1f, 0.12f}, .emission = {1, 0.1f, 0.1f}, .emission_energy = 1.5f};

  const int root = k.root();
  const int body = k.group("Body", root);
  const bool racer = st.shape == 2, wedge = st.shape == 1;
  const float width = racer ? 0.62f : 0.9f;
  // Floor pan and the tub (bottoms stay above the wheels' lowest point).
  k.part("FloorPan", body, box(width, 0.07f, 1.5f), dark, {0, -0.05f, 0.02f});
  k.part("Tub", body, box(width - 0.08f, 0.16f, 0.8f), paint, {0, 0.06f, 0.0f});
  if (racer) {
    // Open-wheel racer: narrow tub, long raised nose, wide front wing, side pods and an airbox.
    k.part("Nose", body, cyl(0.06f, 0.2f, 0.7f, 16), paint, {0, 0.155f, -0.78f}, {-HALF_PI, 0, 0},
           {1, 1, 0.6f});
    k.part("FrontWing", body, box(1.16f, 0.035f, 0.18f), accent, {0, -0.05f, -1.02f});
    for (int s : {-1, 1}) {
      k.part("Endplate", body, box(0.03f, 0.12f, 0.22f), paint, {s * 0.58f, -0.01f, -1.02f});
      k.part("SidePod", body, box(0.2f, 0.17f, 0.62f), paint, {s * 0.35f, 0.06f, 0.08f});
      k.part("PodGlow", body, box(0.012f, 0.03f, 0.5f), glow, {s * 0.455f, 0.08f, 0.08f});
    }
    k.part("Airbox", body, cyl(0.06f, 0.14f, 0.42f, 14), paint, {0, 0.34f, 0.38f}, {0.35f, 0, 0});
  } else {
    const float nose_tilt = wedge ? 0.22f : 0.1f;
    // Nose, cowl and side pods stand above the glow ring's plane where they reach beyond it.
    k.part("Nose", body, box(width * 0.78f, 0.14f, 0.52f), paint,
           {0, 0.105f + 0.26f * std::sin(nose_tilt), -0.66f}, {nose_tilt, 0, 0});
    k.part("Bumper", body, box(width + 0.22f, 0.07f, 0.14f), accent, {0, -0.03f, -0.92f});
    k.part("Cowl", body, ball(0.3f, -1, 20, 10), paint, {0, 0.17f, -0.34f}, {}, {1, 0.45f, 1.25f});
    for (int s : {-1, 1}) {
      const float pod_h = wedge ? 0.14f : 0.2f;
      k.part("SidePod", body, box(0.22f, pod_h, 0.78f), paint,
             {s * (width * 0.5f), 0.04f + pod_h * 0.5f, 0.08f});
      k.part("PodGlow", body, box(0.012f, 0.03f, 0.7f), glow,
             {s * (width * 0.5f + 0.115f), 0.04f + pod_h * 0.6f, 0.08f});
      k.part("Headlight", body, box(0.14f, 0.06f, 0.02f), lamp, {s * 0.24f, 0.07f, -0.93f});
    }
    if (wedge)
      for (int s : {-1, 1})
        k.part("Fin", body, box(0.03f, 0.22f, 0.34f), accent, {s * 0.3f, 0.28f, 0.5f},
               {-0.3f, 0, 0});
  }
  k.part("Stripe", body, box(0.12f, 0.01f, 1.4f), accent, {0, 0.15f, -0.1f});
  // Seat and engine.
  k.part("SeatBase", body, box(0.4f, 0.06f, 0.32f), seat, {0, 0.06f, 0.12f});
  k.part("SeatBack", body, box(0.42f, 0.38f, 0.08f), seat, {0, 0.26f, 0.3f}, {-0.25f, 0, 0});
  k.part("Engine", body, box(0.5f, 0.2f, 0.3f), dark, {0, 0.12f, 0.55f});
  for (int s : {-1, 1}) {
    k.part("Exhaust", body, cyl(0.045f, 0.05f, 0.32f, 12), metal, {s * 0.16f, 0.21f, 0.68f},
           {HALF_PI, 0, 0});
    k.part("TailLight", body, box(0.14f, 0.05f, 0.02f), tail, {s * 0.3f, 0.18f, 0.71f});
    k.part("SpoilerStrut", body, box(0.03f, 0.24f, 0.06f), dark, {s * 0.34f, 0.3f, 0.64f});
  }
  k.part("Spoiler", body, box(racer ? 0.86f : 1.0f, 0.04f, 0.22f), accent, {0, 0.43f, 0.68f},
         {-0.12f, 0, 0});
  // Rig: the booster pushes out behind the engine while boosting.
  int booster = k.group("RearBooster", root, {0, 0.16f, 0.7f});
  k.part("BoosterNozzle", booster, cyl(0.07f, 0.09f, 0.16f, 14), metal, {}, {HALF_PI, 0, 0});
  k.part("BoosterCore", booster, cyl(0.05f, 0.05f, 0.02f, 14), glow, {0, 0, 0.08f},
         {HALF_PI, 0, 0});
  int column = k.group("SteeringColumn", root, {0, 0.3f, -0.12f}, {-0.5f, 0, 0});
  int sw = k.group("SteeringWheel", column);
  k.part("WheelRim", sw, ring(0.085f, 0.105f, 20, 8), dark, {}, {HALF_PI, 0, 0});
  k.part("WheelSpoke", sw, box(0.19f, 0.02f, 0.015f), metal);
  k.part("WheelBadge", sw, cyl(0.03f, 0.03f, 0.02f, 12), accent, {}, {HALF_PI, 0, 0});
  const float front_r = 0.17f, rear_r = 0.2f;
  const float track_w = racer ? 0.52f : 0.56f;
  for (int s : {-1, 1}) {
    const char* pivot = s < 0 ? "SteerFL" : "SteerFR";
    const char* fw = s < 0 ? "WheelFL" : "WheelFR";
    const char* rw = s < 0 ? "WheelRL" : "WheelRR";
    // Front axle a little lower than the rear so both wheel sizes touch the ground.
    int p = k.group(pivot, root, {s * track_w, front_r - rear_r, -0.55f});
    wheel(k, p, fw, front_r, 0.16f, rubber, metal, accent);
    int rg = k.group(std::string(rw) + "Mount", root, {s * (track_w + 0.02f), 0, 0.5f});
    wheel(k, rg, rw, rear_r, 0.2f, rubber, metal, accent);
  }
  k.group("UnderglowAnchor", root, {0, 0.025f, 0.04f});
  k.group("BalloonMount", root, {-0.44f, 0.32f, 0.48f});
  return k.save(path);
}

}  // namespace zv::assetgen
