// Boost pads: what one pad is built of and where, the chevron wave from the game clock, and the
// pads going with the race's effects.
#include "presentation/boost_pads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/screen_states.h"
#include "support/race_rig.h"

namespace zv::racetest {
namespace {

// Looks at direct children only and keeps their order, which the chevron checks depend on when
// they pair up legs by index. The pointers are borrowed from root and end with it.
std::vector<const gfx::MeshInstance3D*> parts_named(const gfx::Node3D& root, const char* name) {
  std::vector<const gfx::MeshInstance3D*> out;
  for (size_t i = 0; i < root.child_count(); ++i)
    if (const auto* m = root.child(i)->as<gfx::MeshInstance3D>(); m && m->name == name)
      out.push_back(m);
  return out;
}

Json load_with_pads(Json pads) {
  Json load = race_load();
  load["boostPads"] = std::move(pads);
  return load;
}

TEST(BoostPads, OnePadPerRecordPlacedOnTheRoadUnderTheRaceRoot) {
  RaceRig r;
  r.load(load_with_pads(Json::array({{{"x", 5.0}, {"y", 1.0}, {"z", -3.0}, {"yaw", 0.5}},
                                     Json::object(),
                                     "not a record",
                                     7,
                                     nullptr,
                                     {{"x", "bad"}, {"yaw", true}}})));
  const auto& pads = r.m().boost_pads.boost_pad_nodes;
  // Six entries give three pads: the full record, the empty object and the one with bad field
  // types. The string, the number and the null are not records and are skipped without using up a
  // place in the list.
  ASSERT_EQ(pads.size(), 3u);
  const gfx::Node3D* a = pads[0].root.get();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->parent(), r.m().race_root.get());
  EXPECT_FLOAT_EQ(a->position.x, 5.0f);
  // The pad floats 0.12 above the record's height: 1.0 + 0.12 = 1.12. The records without a usable
  // y show the lift alone, 0.12.
  EXPECT_FLOAT_EQ(a->position.y, 1.12f);
  EXPECT_FLOAT_EQ(a->position.z, -3.0f);
  EXPECT_FLOAT_EQ(a->rotation.y, 0.5f);
  // A record without fields, or with fields of the wrong type, stands at the origin.
  for (size_t k : {1u, 2u}) {
    const gfx::Node3D* b = pads[k].root.get();
    ASSERT_TRUE(b);
    EXPECT_FLOAT_EQ(b->position.x, 0.0f);
    EXPECT_FLOAT_EQ(b->position.y, 0.12f);
    EXPECT_FLOAT_EQ(b->position.z, 0.0f);
    EXPECT_FLOAT_EQ(b->rotation.y, 0.0f);
  }
}

TEST(BoostPads, ThirteenPartsSevenMaterialsAndChevronsPointingToMinusZ) {
  RaceRig r;
  r.load(load_with_pads(Json::array({Json::object(), Json::object()})));
  const auto& pads = r.m().boost_pads.boost_pad_nodes;
  ASSERT_EQ(pads.size(), 2u);
  const gfx::Node3D& root = *pads[0].root.get();
  // One base, two rails, two pillars and four chevrons of two legs each: 1 + 2 + 2 + 8 = 13.
  ASSERT_EQ(root.child_count(), 13u);
  // Counts materials by address, not by look, so two chevrons of the same colour still count as
  // two. One for the base, one for both rails, one for both pillars and four for the chevrons make
  // 7.
  std::set<const gfx::Material*> mats;
  for (size_t i = 0; i < root.child_count(); ++i) {
    const auto* m = root.child(i)->as<gfx::MeshInstance3D>();
    ASSERT_TRUE(m && m->material_override);
    mats.insert(m->material_override.get());
    EXPECT_EQ(m->material_override->shading, gfx::Shading::unshaded);
    EXPECT_EQ(m->material_override->transparency, gfx::Transparency::alpha);
  }
  EXPECT_EQ(mats.size(), 7u);

  const auto base = parts_named(root, "PadBase");
  ASSERT_EQ(base.size(), 1u);
  EXPECT_NEAR(base[0]->mesh->aabb().size().x, 4.4f, 1e-4f);
  EXPECT_NEAR(base[0]->mesh->aabb().size().z, 6.0f, 1e-4f);
  EXPECT_EQ(base[0]->material_override->blend, gfx::BlendMode::mix);
  for (const char* side : {"PadRail", "PadPillar"}) {
    const auto two = parts_named(root, side);
    ASSERT_EQ(two.size(), 2u) << side;
    EXPECT_FLOAT_EQ(std::fabs(two[0]->position.x), 2.22f) << side;
    EXPECT_FLOAT_EQ(two[0]->position.x, -two[1]->position.x) << side;
    EXPECT_EQ(two[0]->material_override, two[1]->material_override) << side;  // one shared
    EXPECT_EQ(two[0]->material_override->blend, gfx::BlendMode::add) << side;
  }
  const auto pillars = parts_named(root, "PadPillar");
  EXPECT_FLOAT_EQ(pillars[0]->position.y, 1.30f);
  // The mesh is centred on its own node, so its lowest point plus the node's height of 1.30 has to
  // come out at 0, the pad's own ground level.
  EXPECT_NEAR(pillars[0]->mesh->aabb().min.y + pillars[0]->position.y, 0.0f, 1e-4f);  // stands
  EXPECT_EQ(pillars[0]->material_override->cull, gfx::CullMode::disabled);

  const auto legs = parts_named(root, "PadChevron");
  ASSERT_EQ(legs.size(), 8u);
  const Color cyan{0.18f, 0.98f, 1.0f, 0.98f}, gold{1.0f, 0.88f, 0.20f, 0.98f};
  for (int i = 0; i < 4; ++i) {
    // The legs come in pairs, chevron by chevron: chevron i owns legs 2i and 2i + 1, and both use
    // the pad's mats[i], so one alpha change fades the whole chevron.
    const gfx::MeshInstance3D* l = legs[2 * i];
    const gfx::MeshInstance3D* rgt = legs[2 * i + 1];
    // Chevrons run toward -z in steps of 1.36: 2.05, 0.69, -0.67 and -2.03, all within the base,
    // which is 6.0 long.
    EXPECT_NEAR(l->position.z, 2.05f - 1.36f * static_cast<float>(i), 1e-5f) << i;
    EXPECT_EQ(l->material_override, pads[0].mats[i]) << i;
    EXPECT_EQ(rgt->material_override, pads[0].mats[i]) << i;
    // The wave has run since the load: its alpha is the wave's.
    EXPECT_EQ(pads[0].mats[i]->albedo.with_alpha(0.98f), i % 2 == 0 ? cyan : gold) << i;
    EXPECT_EQ(pads[0].mats[i]->cull, gfx::CullMode::disabled) << i;
    // Each leg's inner end (toward x = 0) lies on the -z side of its outer end: the tip is at -z.
    for (const gfx::MeshInstance3D* leg : {l, rgt}) {
      const gfx::Mat4 t = leg->local_transform();
      // The points 0.93 to either side along the leg's own x axis stand for its ends. For a leg at
      // x = 0.78 the inner end is the one at -0.93, and the transform should bring it close to x =
      // 0, where the two legs meet.
      const gfx::Vec3 inner = gfx::transform_point(t, {leg->position.x > 0 ? -0.93f : 0.93f, 0, 0});
      const gfx::Vec3 outer = gfx::transform_point(t, {leg->position.x > 0 ? 0.93f : -0.93f, 0, 0});
      EXPECT_LT(inner.z, outer.z - 0.4f) << i;
      EXPECT_NEAR(inner.x, 0.0f, 0.05f) << i;
      EXPECT_FLOAT_EQ(leg->position.y, 0.055f);
      EXPECT_FLOAT_EQ(std::fabs(leg->position.x), 0.78f);
    }
  }
  // The chevron materials are each pad's own; the rest are shared between pads.
  const BoostPadNode& other = pads[1];
  // Were these shared, spawning or fading one pad would write to the chevrons of another.
  for (int i = 0; i < 4; ++i) EXPECT_NE(other.mats[i], pads[0].mats[i]);
  // Before any wave, the chevrons start at alpha 0.98.
  r.m().boost_pads._spawn_boost_pad_3d(Json::object());
  for (int i = 0; i < 4; ++i)
    EXPECT_FLOAT_EQ(r.m().boost_pads.boost_pad_nodes.back().mats[i]->albedo.a, 0.98f);
}

TEST(BoostPads, ChevronAlphasRunAsAWaveFromTheGameClock) {
  // At t = 0 the chevrons stand at these alphas, 0 to 3.
  const float at_zero[] = {0.55f, 0.12f, 0.32f, 0.86f};
  // The expected values are written to two decimals, so the tolerance of 0.006 just covers their
  // rounding.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(chevron_alpha(0.0, i), at_zero[i], 0.006f) << i;
  // Bounded by 0.10 and 1.0, one pulse every 2 pi / 9 s, each chevron 1.3 rad after the last.
  const double period = 2.0 * gfx::PI / 9.0;
  for (double t : {0.1, 1.7, 12.25}) {
    for (int i = 0; i < 4; ++i) {
      EXPECT_GE(chevron_alpha(t, i), 0.0999f);
      EXPECT_LE(chevron_alpha(t, i), 1.0001f);
      EXPECT_NEAR(chevron_alpha(t + period, i), chevron_alpha(t, i), 1e-4f);
    }
    // Chevron 1 repeats what chevron 0 showed 1.3 / 9, about 0.144 s, earlier. With chevron 0 at
    // the +z end, the pulse travels toward -z, the way the tips point.
    EXPECT_NEAR(chevron_alpha(t + 1.3 / 9.0, 1), chevron_alpha(t, 0), 1e-4f);
  }

  RaceRig r;
  r.load(load_with_pads(Json::array({Json::object(), Json::object()})));
  for (int frame = 0; frame < 3; ++frame) {
    r.step(0.037);
    // Read after the step, because the alphas must match the clock as it stands at the end of the
    // frame. Both pads are held to the same value, so they pulse together.
    const double t = r.m().now();
    for (const BoostPadNode& pad : r.m().boost_pads.boost_pad_nodes)
      for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(pad.mats[i]->albedo.a, chevron_alpha(t, i));
  }
}

TEST(BoostPads, ClearingFreesEveryPadAndTwiceDoesNothing) {
  RaceRig r;
  r.load(load_with_pads(Json::array({Json::object(), {{"z", 9.0}}})));
  // Copies of the node handles outlive the pad list, so the test can still ask whether the nodes
  // were freed once the list is empty.
  std::vector<gfx::NodeRef<>> roots;
  for (const BoostPadNode& p : r.m().boost_pads.boost_pad_nodes) roots.push_back(p.root);
  r.m().boost_pads.boost_pad_nodes[1].root->free();  // gone by another path: skipped
  r.m().boost_pads._clear_race_objects();
  EXPECT_TRUE(r.m().boost_pads.boost_pad_nodes.empty());
  for (const auto& root : roots) EXPECT_FALSE(root.is_valid());
  // A second clear finds an empty list and must leave it so.
  r.m().boost_pads._clear_race_objects();
  EXPECT_TRUE(r.m().boost_pads.boost_pad_nodes.empty());
  r.step(0.02);  // the wave over no pads
}

TEST(BoostPads, ANewRaceLoadTakesTheOldPadsAndMissilesAway) {
  RaceRig r;
  r.load(load_with_pads(Json::array({Json::object(), {{"z", 9.0}}})));
  std::vector<gfx::NodeRef<>> old;
  for (const BoostPadNode& p : r.m().boost_pads.boost_pad_nodes) old.push_back(p.root);
  r.m().boost_pads._spawn_flying_missile(ME, 202);
  // The missile's handle joins those of the pads, so one loop checks that the new load freed them
  // all.
  old.push_back(r.m().boost_pads.flying_missiles.at(0).node);
  r.load(load_with_pads(Json::array({{{"x", 3.0}}})));
  for (const auto& n : old) EXPECT_FALSE(n.is_valid());
  ASSERT_EQ(r.m().boost_pads.boost_pad_nodes.size(), 1u);
  EXPECT_FLOAT_EQ(r.m().boost_pads.boost_pad_nodes[0].root->position.x, 3.0f);
  EXPECT_TRUE(r.m().boost_pads.flying_missiles.empty());
  // Counts nodes in the tree, not list entries: a pad dropped from the list but left under the
  // race root would make this 2 or more.
  EXPECT_EQ(count_named(r.m().race_root.get(), "BoostPad"), 1);
  // Leaving the race takes them too.
  r.m().screens._set_ui_state(UiState::lobby);
  EXPECT_TRUE(r.m().boost_pads.boost_pad_nodes.empty());
  // The race root itself is still there in the lobby; only the pads under it are gone.
  EXPECT_EQ(count_named(r.m().race_root.get(), "BoostPad"), 0);
}

}  // namespace
}  // namespace zv::racetest
