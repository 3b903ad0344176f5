// Racer, pet, wing and item-box models. Racers face -z with their feet at y 0 and carry a
// "HeadGroup" node; half of the variants carry a detailed head (one mesh of head, face and hair
// surfaces, which the game takes for a face of its own), the others only hair, so the game builds
// their face there. "WingAnchor" marks the back where the game hangs a wing (standing or seated).
#include <cmath>

#include "tools/assetgen/model_kit.h"
#include "tools/assetgen/models.h"

namespace zv::assetgen {

namespace {

constexpr float HALF_PI = 1.5707963f;

// outfit_of fills this by position, so the order of the fields, the three flags included, must
// match its initialiser lists.
struct Outfit {
  Col3 top, bottom, hair, shoes;
  bool girl, detailed_head, long_hair;
};

// The prefix gives the sex and the last character the look: "girl_3" is a girl with look 3. An
// empty name, or an ending other than 2, 3 or 4, gets the default look.
Outfit outfit_of(const std::string& v) {
  const bool girl = v.rfind("girl", 0) == 0;
  const char n = v.empty() ? '1' : v.back();
  Outfit o{};
  o.girl = girl;
  o.detailed_head = n == '1' || n == '2';
  o.long_hair = girl;
  // Each case assigns the whole Outfit for a boy, then a girl's colours replace some of it, so the
  // girl's line must come second.
  switch (n) {
    case '2':
      o = {{0.2f, 0.5f, 0.95f},
           {0.15f, 0.18f, 0.3f},
           {0.95f, 0.78f, 0.3f},
           {0.95f, 0.95f, 0.95f},
           girl,
           true,
           girl};
      // The comma keeps both assignments under the if; a semicolon in its place would give boys
      // the second colour as well. The hair stays as set above.
      if (girl) o.top = {1.0f, 0.5f, 0.72f}, o.bottom = {1.0f, 0.7f, 0.82f};
      break;
    case '3':
      o = {{0.9f, 0.14f, 0.16f},
           {0.12f, 0.12f, 0.14f},
           {0.85f, 0.25f, 0.1f},
           {0.15f, 0.15f, 0.15f},
           girl,
           false,
           girl};
      if (girl)
        o.top = {0.15f, 0.3f, 0.7f}, o.bottom = {0.95f, 0.95f, 1.0f},
        o.hair = {0.45f, 0.28f, 0.16f};
      break;
    case '4':
      o = {{0.78f, 0.8f, 0.86f},
           {0.5f, 0.52f, 0.6f},
           {0.3f, 0.8f, 0.95f},
           {0.25f, 0.3f, 0.4f},
           girl,
           false,
           girl};
      if (girl)
        o.top = {0.98f, 0.9f, 0.96f}, o.bottom = {0.9f, 0.7f, 1.0f}, o.hair = {0.96f, 0.94f, 0.86f};
      break;
    default:
      o = {{0.95f, 0.3f, 0.18f},
           {0.2f, 0.32f, 0.62f},
           {0.16f, 0.1f, 0.08f},
           {0.96f, 0.96f, 0.96f},
           girl,
           true,
           girl};
      if (girl)
        o.top = {0.55f, 0.3f, 0.9f}, o.bottom = {0.3f, 0.2f, 0.5f}, o.hair = {0.25f, 0.12f, 0.1f};
      break;
  }
  return o;
}

// A limb from a to b: a cylinder with rounded ends, baked into one surface.
gfx::SurfaceArrays limb(gfx::Vec3 a, gfx::Vec3 b, float r) {
  gfx::Vec3 d = b - a;
  float len = gfx::length(d);
  gfx::Vec3 mid = (a + b) * 0.5f;
  // Euler angles that turn +y onto d: pitch about x, then yaw about y.
  float yaw = std::atan2(d.x, d.z);
  // Rounding can push the ratio just past 1, where acos gives NaN, hence the clamp. The 1e-6
  // avoids a division by zero when a equals b. For d = (0, 0, -0.36) the yaw is pi and the pitch
  // half pi: +y tips to +z, then turns round to -z.
  float pitch = std::acos(std::fmax(-1.0f, std::fmin(1.0f, d.y / std::fmax(1e-6f, len))));
  gfx::SurfaceArrays s = placed(cyl(r, r, len, 12), mid, {pitch, yaw, 0});
  // The balls have the cylinder's radius and sit on the end points, so limbs that share a joint
  // meet without a gap, and each limb reaches r beyond a and b.
  append(s, placed(ball(r, -1, 12, 6), a));
  append(s, placed(ball(r, -1, 12, 6), b));
  return s;
}

// Positions are relative to the head group, with the face toward -z. The hair is built first
// because both kinds of head use it.
void head(ModelKit& k, int head_grp, const Outfit& o) {
  const Mat skin{.color = {0.98f, 0.82f, 0.7f}, .roughness = 0.6f};
  const Mat hair{.color = o.hair, .roughness = 0.55f};
  const Mat face{.color = {0.08f, 0.08f, 0.12f}, .roughness = 0.3f};
  // Hair cap behind and above the face (the same place for a built face).
  gfx::SurfaceArrays h = placed(ball(0.122f, -1, 18, 10), {0, 0.145f, 0.02f});
  append(h,
         placed(ball(0.07f, -1, 10, 6), {0.0f, 0.2f, -0.06f}, {}, {1.6f, 0.6f, 1.0f}));  // fringe
  if (o.long_hair) {
    append(h, placed(ball(0.11f, -1, 14, 8), {0, 0.06f, 0.07f}, {}, {1.0f, 1.3f, 0.7f}));
    for (int s : {-1, 1})
      append(h, placed(ball(0.05f, -1, 10, 6), {s * 0.13f, 0.08f, 0.04f}, {}, {0.8f, 1.8f, 0.8f}));
  } else {
    // Short spiky hair: a few cones swept back over the crown.
    for (int i = 0; i < 4; ++i) {
      // The spikes stand at x -0.06, -0.02, 0.02 and 0.06, with every second one set 0.012 further
      // back. The roll of -3x leans the outer ones away from the middle, 0.18 radians at each end.
      float x = -0.06f + 0.04f * i;
      append(h, placed(cyl(0.0f, 0.045f, 0.11f, 8), {x, 0.235f, 0.01f + 0.012f * (i % 2)},
                       {0.6f, 0, -x * 3.0f}));
    }
  }
  if (!o.detailed_head) {
    k.part("Hair", head_grp, h, hair);
    return;
  }
  // A detailed head: skin, face features and hair as three surfaces of one mesh, sized like the
  // face the game builds (a girl's head smaller and set back), so glasses sit on either alike.
  const float r = o.girl ? 0.096f : 0.108f;
  // The eye positions above and below are tuned to this centre and radius, so they have to change
  // together.
  const gfx::Vec3 centre = o.girl ? gfx::Vec3{0, 0.096f, -0.012f} : gfx::Vec3{0, 0.11f, -0.022f};
  const float eye_y = o.girl ? 0.102f : 0.116f, eye_z = o.girl ? -0.104f : -0.124f;
  const float eye_dx = o.girl ? 0.036f : 0.042f;
  // A height of 2.1 r instead of 2 r makes the skull slightly taller than wide.
  gfx::SurfaceArrays s = placed(ball(r, r * 2.1f, 20, 12), centre);
  // Starts empty; append collects eyes, brows and mouth here so that they share one surface and
  // material.
  gfx::SurfaceArrays f;
  for (int side : {-1, 1}) {
    // Flattened to 0.45 in depth. A boy's eye centre at z -0.124 lies just in front of the skull,
    // whose surface there is near -0.12, so the eye shows as a shallow bump instead of sinking in.
    append(f, placed(ball(o.girl ? 0.02f : 0.017f, -1, 12, 8), {side * eye_dx, eye_y, eye_z}, {},
                     {1, 1.3f, 0.45f}));
    append(f,
           placed(ball(0.02f, -1, 8, 4), {side * (eye_dx + 0.018f), eye_y + 0.047f, eye_z + 0.006f},
                  {}, {1.2f, 0.25f, 0.3f}));
  }
  append(f, placed(box(0.03f, 0.008f, 0.01f), {0, eye_y - 0.046f, eye_z - 0.002f}));
  k.multi_part("Head", head_grp, {{s, skin}, {f, face}, {h, hair}});
}

}  // namespace

// Both poses use the same parts, and the driving flag only moves joints and swaps the skirt for
// hips. Parts hang under "Body", while the head group and wing anchor are children of the root.
bool write_racer(const std::string& path, const std::string& variant, bool driving) {
  const Outfit o = outfit_of(variant);
  ModelKit k("Racer_" + variant + (driving ? "_drive" : ""));
  const Mat top{.color = o.top, .roughness = 0.7f};
  const Mat bottom{.color = o.bottom, .roughness = 0.75f};
  const Mat skin{.color = {0.98f, 0.82f, 0.7f}, .roughness = 0.6f};
  const Mat shoe{.color = o.shoes, .roughness = 0.5f};
  const Mat trim{.color = {1, 1, 1}, .roughness = 0.5f};
  const int root = k.root();
  const int body = k.group("Body", root);
  // The rest of the figure is placed from these three values. Sitting lowers the hips by 0.18 but
  // the neck by only 0.04, and shifts the trunk back by 0.06.
  const float neck_y = driving ? 1.0f : 1.04f;
  const float hip_y = driving ? 0.42f : 0.6f;
  const float z0 = driving ? 0.06f : 0.0f;
  // Torso, belt and collar.
  k.part("Torso", body, ball(0.2f, -1, 18, 10), top, {0, hip_y + 0.24f, z0}, {},
         {1.0f, 1.45f, 0.75f});
  k.part("Collar", body, ring(0.07f, 0.1f, 16, 6), trim, {0, neck_y - 0.03f, z0});
  k.part("Neck", body, cyl(0.05f, 0.05f, 0.08f, 10), skin, {0, neck_y - 0.02f, z0});
  // The skirt is an upright cone, which would not follow thighs that point forward, so a seated
  // girl gets the hips shape.
  if (o.girl && !driving) {
    k.part("Skirt", body, cyl(0.17f, 0.27f, 0.26f, 18), bottom, {0, hip_y - 0.04f, 0});
  } else {
    k.part("Hips", body, ball(0.19f, -1, 16, 8), bottom, {0, hip_y, z0}, {}, {1.0f, 0.6f, 0.8f});
  }
  for (int s : {-1, 1}) {
    const float x = s * 0.095f;
    gfx::Vec3 hip{x, hip_y, z0}, knee, foot;
    if (driving) {
      // Seated, the thigh runs forward almost level and the shin drops from it: the knee is at y
      // 0.44, z -0.30 and the foot at y 0.22, z -0.40.
      knee = {x * 1.2f, hip_y + 0.02f, z0 - 0.36f};
      foot = {x * 1.2f, hip_y - 0.2f, z0 - 0.46f};
    } else {
      knee = {x, 0.32f, -0.01f};
      foot = {x, 0.08f, 0.0f};
    }
    // Must use the same condition as the skirt: bare legs belong under it, and in every other case
    // the legs continue the trousers.
    const Mat& leg = (o.girl && !driving) ? skin : bottom;
    k.part("Leg", body, limb(hip, knee, 0.065f), leg);
    k.part("Shin", body, limb(knee, foot, 0.058f), leg);
    // The offset moves the shoe forward of the ankle. Standing, its centre is at y 0.06 and its
    // half height is 0.075 * 0.6 = 0.045, so the sole ends at 0.015, just above the ground.
    k.part("Shoe", body, ball(0.075f, -1, 12, 8), shoe, foot + gfx::Vec3{0, -0.02f, -0.05f}, {},
           {0.9f, 0.6f, 1.5f});
    gfx::Vec3 shoulder{s * 0.2f, neck_y - 0.08f, z0};
    gfx::Vec3 elbow = driving ? gfx::Vec3{s * 0.26f, neck_y - 0.3f, z0 - 0.2f}
                              : gfx::Vec3{s * 0.27f, neck_y - 0.3f, 0.02f};
    gfx::Vec3 hand =
        driving ? gfx::Vec3{s * 0.14f, 0.62f, -0.36f} : gfx::Vec3{s * 0.3f, neck_y - 0.52f, -0.02f};
    // Both arm limbs use the same elbow point, so their rounded ends close the joint in either
    // pose.
    k.part("UpperArm", body, limb(shoulder, elbow, 0.055f), top);
    k.part("Forearm", body, limb(elbow, hand, 0.048f), skin);
    k.part("Hand", body, ball(0.055f, -1, 10, 6), skin, hand);
  }
  // The head sits on a larger node so the racers read well at kart scale.
  int hg = k.group("HeadGroup", root, {0, neck_y, z0}, {}, {1.5f, 1.5f, 1.5f});
  // The group's scale applies to all that head adds: a boy's skull radius of 0.108 becomes 0.162.
  // The wing anchor is outside the group and keeps its plain position.
  head(k, hg, o);
  k.group("WingAnchor", root, driving ? gfx::Vec3{0, 1.02f, 0.16f} : gfx::Vec3{0, 1.06f, 0.14f});
  return k.save(path);
}

// The origin lies in the body, not at the feet as for racers: the paws reach down to y -0.27. Ids
// without a fixed colour get one from id_color.
bool write_pet(const std::string& path, int64_t id) {
  Col3 fur = id_color(id, 0.5f, 0.95f);
  if (id == 13710) fur = {0.95f, 0.62f, 0.28f};
  if (id == 13711) fur = {0.98f, 0.80f, 0.40f};
  if (id == 14336) fur = {0.96f, 0.40f, 0.14f};
  if (id == 14337) fur = {0.36f, 0.80f, 0.42f};
  if (id == 14338) fur = {0.97f, 0.95f, 1.0f};
  const bool dragon = id == 14337, unicorn = id == 14338, fox = id == 14336;
  ModelKit k("Pet_" + std::to_string(id));
  const Mat coat{.color = fur, .roughness = 0.7f};
  // Halfway from the fur colour to white, so a channel of 0.36 becomes 0.68.
  const Mat light{.color = {fur.r * 0.5f + 0.5f, fur.g * 0.5f + 0.5f, fur.b * 0.5f + 0.5f},
                  .roughness = 0.7f};
  const Mat eye{.color = {0.05f, 0.05f, 0.08f}, .roughness = 0.2f};
  const Mat shine{.color = {1, 1, 1}, .unshaded = true};
  const Mat nose{.color = {0.3f, 0.12f, 0.12f}, .roughness = 0.4f};
  const int root = k.root();
  k.part("PetBody", root, ball(0.24f, -1, 18, 10), coat, {0, 0, 0.06f}, {}, {1.0f, 0.9f, 1.2f});
  k.part("Belly", root, ball(0.17f, -1, 14, 8), light, {0, -0.04f, -0.08f}, {}, {1, 0.9f, 0.8f});
  // Face parts, ears and horns are children of this group and placed relative to it, so moving the
  // group moves the whole head.
  int head = k.group("PetHead", root, {0, 0.26f, -0.14f});
  k.part("Skull", head, ball(0.22f, -1, 20, 12), coat);
  k.part("Muzzle", head, ball(0.1f, -1, 12, 8), light, {0, -0.06f, -0.17f}, {}, {1.2f, 0.8f, 0.8f});
  k.part("Nose", head, ball(0.035f, -1, 8, 6), nose, {0, -0.03f, -0.26f});
  // Each pass builds one side. Multiplying x and the roll angle by s mirrors a part; parts on the
  // centre line stay outside the loop, or they would be added twice.
  for (int s : {-1, 1}) {
    k.part("Eye", head, ball(0.045f, -1, 12, 8), eye, {s * 0.085f, 0.04f, -0.18f}, {},
           {1, 1.25f, 0.6f});
    // The extra 0.012 is not multiplied by s, so both highlights sit on the same side of their
    // eye.
    k.part("EyeShine", head, ball(0.014f, -1, 6, 4), shine, {s * 0.085f + 0.012f, 0.065f, -0.21f});
    if (dragon) {
      k.part("Horn", head, cyl(0.0f, 0.035f, 0.16f, 10), light, {s * 0.1f, 0.22f, 0.04f},
             {-0.4f, 0, s * -0.3f});
      k.part("WingFlap", root, ball(0.2f, -1, 12, 6), coat, {s * 0.26f, 0.16f, 0.16f},
             {0, 0, s * 0.6f}, {1.0f, 0.12f, 0.7f});
    } else if (!unicorn) {
      k.part("Ear", head, cyl(0.0f, 0.08f, 0.18f, 12), coat, {s * 0.13f, 0.2f, 0.02f},
             {0, 0, s * -0.35f}, {1, 1, fox ? 0.5f : 0.45f});
    } else {
      k.part("Ear", head, cyl(0.0f, 0.05f, 0.1f, 10), coat, {s * 0.12f, 0.2f, 0.04f},
             {0, 0, s * -0.3f});
    }
    k.part("Paw", root, ball(0.07f, -1, 10, 6), light, {s * 0.13f, -0.2f, -0.08f});
    k.part("Paw", root, ball(0.07f, -1, 10, 6), light, {s * 0.13f, -0.2f, 0.2f});
  }
  if (unicorn) {
    const Mat gold{.color = {1, 0.82f, 0.3f},
                   .metallic = 0.6f,
                   .roughness = 0.3f,
                   .emission = {1, 0.7f, 0.2f},
                   .emission_energy = 0.4f};
    k.part("Horn", head, cyl(0.0f, 0.04f, 0.22f, 12), gold, {0, 0.24f, -0.08f}, {-0.35f, 0, 0});
    const Mat mane{.color = {0.75f, 0.5f, 1.0f}, .roughness = 0.5f};
    k.part("Mane", head, ball(0.1f, -1, 12, 8), mane, {0, 0.16f, 0.1f}, {}, {0.6f, 1.2f, 1.6f});
  }
  // The limb's end points are already in root coordinates, so no position is passed.
  k.part("Tail", root, limb({0, 0.02f, 0.3f}, {0, 0.18f, 0.46f}, dragon ? 0.05f : 0.045f),
         dragon ? light : coat);
  return k.save(path);
}

bool write_wing(const std::string& path, int64_t id) {
  ModelKit k("Wing_" + std::to_string(id));
  const int root = k.root();
  Mat m{.color = {0.98f, 0.98f, 1.0f},
        .roughness = 0.5f,
        .emission = {0.6f, 0.8f, 1.0f},
        .emission_energy = 0.25f,
        .two_sided = true};
  // This and the next assignment replace the whole Mat, and fields they leave out return to their
  // defaults. That is why two_sided is repeated: without it the thin feathers would lose their
  // back faces.
  if (id == 12045)
    m = {.color = {0.45f, 0.7f, 1.0f},
         .roughness = 0.3f,
         .emission = {0.3f, 0.6f, 1.0f},
         .emission_energy = 0.6f,
         .alpha = 0.85f,
         .two_sided = true};
  if (id == 12046)
    m = {.color = {0.45f, 0.05f, 0.12f},
         .metallic = 0.2f,
         .roughness = 0.4f,
         .emission = {0.8f, 0.05f, 0.15f},
         .emission_energy = 0.5f,
         .two_sided = true};
  const Mat bone{.color = {0.2f, 0.2f, 0.25f}, .roughness = 0.5f};
  k.part("WingMount", root, box(0.12f, 0.12f, 0.06f), bone, {0, 0, 0.04f});
  for (int s : {-1, 1}) {
    // Feathers (or panels) fanned from the mount outward and up.
    const int n = id == 12045 ? 2 : 5;
    for (int i = 0; i < n; ++i) {
      // Feathers rise from 0.12 to 0.92 radians while their length falls from 0.72 to 0.40. The
      // two panels point to 0.5 and -0.4 radians, one up and one down.
      float a = id == 12045 ? 0.5f - 0.9f * i : 0.12f + 0.2f * i;  // angle from horizontal
      float len = id == 12045 ? 0.5f - 0.14f * i : 0.72f - 0.08f * i;
      // The centre lies half a length out along the angle, so the inner end stays near the mount
      // whatever the length. The first feather on the right has its centre near x 0.42, y 0.09.
      float cx = s * (0.06f + std::cos(a) * len * 0.5f), cy = std::sin(a) * len * 0.5f + 0.05f;
      gfx::Vec3 sc = id == 12045 ? gfx::Vec3{1.0f, 0.7f, 0.05f} : gfx::Vec3{1.0f, 0.2f, 0.06f};
      // Each feather is 0.012 further back than the one before, so overlapping ones do not share a
      // plane and flicker. The roll of s * a mirrors the fan.
      k.part("Feather", root, ball(len * 0.5f, -1, 14, 8), m, {cx, cy, 0.1f + 0.012f * i},
             {0, 0, s * a}, sc);
    }
    if (id == 12046)
      k.part("Spar", root, limb({0, 0, 0.06f}, {s * 0.42f, 0.34f, 0.08f}, 0.015f), bone);
  }
  return k.save(path);
}

// The three parts share the centre y 0.6, so a change of height has to be made in each.
bool write_prop_box(const std::string& path) {
  ModelKit k("PropBox");
  const int root = k.root();
  const Mat shell{.color = {0.35f, 0.8f, 1.0f},
                  .roughness = 0.15f,
                  .emission = {0.2f, 0.6f, 1.0f},
                  .emission_energy = 0.6f,
                  .alpha = 0.55f};
  const Mat core{.color = {1, 0.85f, 0.2f}, .emission = {1, 0.75f, 0.1f}, .emission_energy = 1.8f};
  const Mat edge{.color = {1, 1, 1}, .emission = {0.8f, 0.95f, 1.0f}, .emission_energy = 1.2f};
  k.part("BoxShell", root, box(0.8f, 0.8f, 0.8f), shell, {0, 0.6f, 0}, {0.6f, 0.785f, 0});
  // Half the diagonal of the core is about 0.28, less than the shell's half side of 0.4, so it
  // stays inside at any rotation. It is visible because the shell is alpha blended.
  k.part("BoxCore", root, box(0.32f, 0.32f, 0.32f), core, {0, 0.6f, 0}, {0.2f, 0.3f, 0.5f});
  k.part("BoxRing", root, ring(0.5f, 0.54f, 32, 6), edge, {0, 0.6f, 0});
  return k.save(path);
}

}  // namespace zv::assetgen
