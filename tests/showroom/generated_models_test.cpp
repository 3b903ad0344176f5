// The generated models carry what the cosmetics dress, and keep it visible: every kart has the
// underglow anchor where the ring is placed, with no body part across the ring's line, and the
// balloon mount where the tail balloon stands, with its tether and head clear of the body; every
// racer has the head group and the wing anchor where the wing is hung.
#include <gtest/gtest.h>

#include <cmath>

#include "presentation/kart_cosmetics.h"
#include "support/game_rig.h"

namespace zv {
namespace {

using gfx::Node3D;
using gfx::Vec3;

bool under_wheel(const Node3D* n, const Node3D* root) {
  for (; n && n != root; n = n->parent())
    if (n->name.rfind("Steer", 0) == 0 || n->name.rfind("Wheel", 0) == 0) return true;
  return false;
}

// The boxes of the kart's body parts (wheels and their pivots left out), in the kart's frame.
std::vector<gfx::Aabb> body_boxes(const Node3D& root) {
  std::vector<gfx::Aabb> out;
  std::vector<const Node3D*> stack{&root};
  while (!stack.empty()) {
    const Node3D* n = stack.back();
    stack.pop_back();
    for (size_t i = 0; i < n->child_count(); ++i) stack.push_back(n->child(i));
    const auto* mi = n->as<gfx::MeshInstance3D>();
    if (!mi || !mi->mesh || under_wheel(n, &root)) continue;
    out.push_back(gfx::transform_aabb(n->global_transform(), mi->mesh->aabb()));
  }
  return out;
}

bool inside(const gfx::Aabb& b, Vec3 p, Vec3 pad) {
  return p.x > b.min.x - pad.x && p.x < b.max.x + pad.x && p.y > b.min.y - pad.y &&
         p.y < b.max.y + pad.y && p.z > b.min.z - pad.z && p.z < b.max.z + pad.z;
}

class GeneratedModels : public ::testing::Test {
 protected:
  std::vector<std::pair<int64_t, std::string>> karts() {
    std::vector<std::pair<int64_t, std::string>> out;
    for (const Json& k : jarr(m.assets.catalog, "karts"))
      out.emplace_back(jint(k, "id"), jstr(k, "modelPath"));
    out.emplace_back(10020, jstr(AssetMgr::starter_kart(), "modelPath"));
    return out;
  }
  testrig::GameRig rig;
  Main& m = *rig.main;
};

TEST_F(GeneratedModels, UnderglowRingRunsClearOfTheBody) {
  auto ring = KartCosmetics::_build_kart_underglow_3d(26144);
  const float major = 0.66f, tube = 0.03f;  // the torus's ring and tube radii
  for (const auto& [id, path] : karts()) {
    auto kart = m.assets.instantiate_3d(path);
    ASSERT_TRUE(kart) << id;
    Node3D* anchor = kart->find_descendant("UnderglowAnchor");
    ASSERT_TRUE(anchor) << id;
    EXPECT_EQ(anchor->position, ring->position) << id;
    const std::vector<gfx::Aabb> boxes = body_boxes(*kart);
    ASSERT_GT(boxes.size(), 10u);
    // Points along the ring's line, each padded by the flattened tube, against every body box.
    int covered = 0;
    for (int i = 0; i < 36; ++i) {
      const float a = 2 * gfx::PI * i / 36;
      const Vec3 p = ring->position + Vec3{major * ring->scale.x * std::sin(a), 0,
                                           major * ring->scale.z * std::cos(a)};
      const Vec3 pad{tube * ring->scale.x, tube * ring->scale.y, tube * ring->scale.z};
      for (const gfx::Aabb& b : boxes)
        if (inside(b, p, pad)) {
          ++covered;
          break;
        }
    }
    EXPECT_EQ(covered, 0) << "kart " << id;
  }
}

TEST_F(GeneratedModels, TailBalloonStandsClearOfTheBody) {
  auto balloon = KartCosmetics::_build_tail_balloon_3d(10008);
  const Node3D* tether = balloon->find_descendant("Tether");
  const Node3D* head = balloon->find_descendant("BalloonHead");
  for (const auto& [id, path] : karts()) {
    auto kart = m.assets.instantiate_3d(path);
    ASSERT_TRUE(kart) << id;
    Node3D* mount = kart->find_descendant("BalloonMount");
    ASSERT_TRUE(mount) << id;
    EXPECT_EQ(mount->position, balloon->position) << id;
    const std::vector<gfx::Aabb> boxes = body_boxes(*kart);
    // Along the tether, from its foot to its top, and the balloon's centre.
    const gfx::Mat4 t = mount->local_transform() * tether->local_transform();
    for (int i = 0; i <= 10; ++i) {
      const Vec3 p = gfx::transform_point(t, {0, -0.29f + 0.058f * i, 0});
      for (const gfx::Aabb& b : boxes)
        EXPECT_FALSE(inside(b, p, {0.007f, 0, 0.007f})) << id << " " << i;
    }
    const Vec3 c = gfx::transform_point(mount->local_transform(), head->position);
    for (const gfx::Aabb& b : boxes) EXPECT_FALSE(inside(b, c, {0.17f, 0.2f, 0.17f})) << id;
  }
}

TEST_F(GeneratedModels, RacersCarryTheHeadAndTheWingAnchor) {
  for (const char* v : {"boy_1", "boy_2", "boy_3", "boy_4", "girl_1", "girl_2", "girl_3", "girl_4"})
    for (bool driving : {false, true}) {
      auto racer = m.assets.instantiate_3d(std::string("assets/models/chars/racer_") + v +
                                           (driving ? "_drive" : "") + ".glb");
      ASSERT_TRUE(racer) << v;
      ASSERT_TRUE(racer->find_descendant("HeadGroup")) << v;
      Node3D* anchor = racer->find_descendant("WingAnchor");
      ASSERT_TRUE(anchor) << v;
      Node3D* wing = m.kart_cosmetics._attach_wing_3d(racer.get(), 12044, driving);
      ASSERT_TRUE(wing) << v;
      EXPECT_EQ(wing->position, anchor->position) << v << driving;
      // The wing hangs behind the racer's back: its mount lies behind the torso's centre.
      const Node3D* torso = racer->find_descendant("Torso");
      ASSERT_TRUE(torso);
      EXPECT_GT(wing->position.z, torso->position.z) << v;
    }
}

}  // namespace
}  // namespace zv
