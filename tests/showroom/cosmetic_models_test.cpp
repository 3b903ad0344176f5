// The cosmetic builders: the underglow ring's colour choice and shape, the two tail balloons, the
// wing on a racer, and the procedural face and glasses on made-up and generated racer models.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/gfx/primitives.h"
#include "presentation/kart_cosmetics.h"
#include "presentation/racer_face.h"
#include "support/game_rig.h"

namespace zv {
namespace {

using gfx::MeshInstance3D;
using gfx::Node3D;

// Each row pairs a kart and an underpan with the expected ring. An equipped underpan decides the
// colour; without one the kart's own aura is used, and with neither no ring is built.
TEST(Underglow, ColourFromUnderpanElseSignatureAura) {
  const struct {
    int64_t kart, underpan;
    bool built;
    Color color;
  } cases[] = {
      {26144, 0, true, {1.0f, 0.80f, 0.16f, 0.36f}},      // gold set, own aura
      {26144, 11817, true, {1.0f, 0.20f, 0.32f, 0.40f}},  // the underpan replaces the aura
      {10020, 0, false, {}},                              // no set, no underpan: no ring
      {10020, 11814, true, {0.12f, 0.94f, 1.0f, 0.38f}},  // the underpan alone
      {10020, 99999, false, {}},                          // unknown underpan counts as none
  };
  for (const auto& c : cases) {
    auto ring = KartCosmetics::_build_kart_underglow_3d(c.kart, c.underpan);
    // A null result is valid where no ring is expected, so the loop moves on before touching the
    // mesh.
    ASSERT_EQ(ring != nullptr, c.built) << c.kart << "/" << c.underpan;
    if (!ring) continue;
    EXPECT_EQ(ring->name, "SClassUnderglow3D");
    const gfx::Material& mat = *ring->mesh->surfaces.at(0).material;
    EXPECT_EQ(mat.albedo, c.color);
    // Unlit, transparent and additive, the ring brightens what lies behind it whatever the scene's
    // lighting; with culling off it is drawn from both sides.
    EXPECT_EQ(mat.shading, gfx::Shading::unshaded);
    EXPECT_EQ(mat.transparency, gfx::Transparency::alpha);
    EXPECT_EQ(mat.blend, gfx::BlendMode::add);
    EXPECT_EQ(mat.cull, gfx::CullMode::disabled);
  }
}

TEST(Underglow, FlatOvalRingWithItsOwnMaterial) {
  auto a = KartCosmetics::_build_kart_underglow_3d(26144);
  auto b = KartCosmetics::_build_kart_underglow_3d(26144);
  // Two rings for the same kart must not share a material, or changing one kart's glow would
  // change the other's.
  EXPECT_NE(a->mesh->surfaces[0].material, b->mesh->surfaces[0].material);
  EXPECT_EQ(a->scale, (gfx::Vec3{0.84f, 0.18f, 1.16f}));
  EXPECT_EQ(a->position, (gfx::Vec3{0, 0.025f, 0.04f}));
  // The box belongs to the mesh, before the node's scale. With the scale the outer radius of 0.69
  // becomes about 0.58 across and 0.80 along the kart, which makes the round ring an oval.
  const gfx::Aabb box = a->mesh->aabb();
  EXPECT_NEAR(box.max.x, 0.69f, 1e-3f);                                   // outer radius
  EXPECT_NEAR(box.max.y, 0.03f, 1e-3f);                                   // tube radius: lying flat
  // Both directions repeat their first row of vertices to close the surface: 24 segments need 25
  // and 8 need 9, so 225 in all.
  EXPECT_EQ(a->mesh->surfaces[0].arrays.vertex_count(), size_t(25 * 9));  // 24 x 8 segments
}

TEST(TailBalloon, OnlyTheTwoBalloonIds) {
  // Includes the ids directly below and above the two balloons, so a range that is one too wide
  // would be caught.
  for (int64_t id : {0, -1, 10007, 10010, 12044})
    EXPECT_EQ(KartCosmetics::_build_tail_balloon_3d(id), nullptr) << id;
  for (int64_t id : {10008, 10009}) {
    auto anchor = KartCosmetics::_build_tail_balloon_3d(id);
    ASSERT_TRUE(anchor) << id;
    EXPECT_EQ(anchor->name, "TailBalloon3D");
    EXPECT_EQ(anchor->position, (gfx::Vec3{-0.44f, 0.32f, 0.48f}));
    Node3D* tether = anchor->find_descendant("Tether");
    ASSERT_TRUE(tether);
    EXPECT_GT(tether->rotation.x, 0.0f) << "the top leans backward, toward +z";
    Node3D* head = anchor->find_descendant("BalloonHead");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->position, (gfx::Vec3{0, 0.72f, 0.08f}));
    // The message lists the parts in the order of the head's children. The material checks below
    // pick them by that index.
    EXPECT_EQ(head->child_count(), id == 10008 ? 3u : 6u)
        << "orb, band, knot / body, belly, scarf, beak, 2 eyes";
  }
  // Each balloon has materials of its own; the figure's eyes share the belly's.
  auto a = KartCosmetics::_build_tail_balloon_3d(10009),
       b = KartCosmetics::_build_tail_balloon_3d(10009);
  // Fetches the material of the head's i-th part: for 10009, part 0 is the body, 1 the belly, and
  // 4 and 5 are the eyes.
  auto mat = [](Node3D* head, size_t i) {
    return head->child(i)->as<MeshInstance3D>()->mesh->surfaces[0].material;
  };
  Node3D* ha = a->find_descendant("BalloonHead");
  // Compares the bodies of two separately built balloons, which must not share a material.
  EXPECT_NE(mat(ha, 0), mat(b->find_descendant("BalloonHead"), 0));
  EXPECT_EQ(mat(ha, 1), mat(ha, 4));
  EXPECT_EQ(mat(ha, 1), mat(ha, 5));
}

// A racer model as the face step sees it: a root with a head group holding hair, or a detailed
// head of `surfaces` surfaces.
std::unique_ptr<Node3D> made_up_racer(size_t surfaces, bool head_is_mesh = false) {
  // The surfaces go either onto the head group itself or onto a Hair mesh beneath it, the two
  // layouts the face step has to recognise. Their shape is irrelevant; what matters is their
  // number, where three make a detailed head and two do not.
  auto root = gfx::make_node<Node3D>("Racer");
  auto mesh = std::make_shared<gfx::Mesh>();
  for (size_t i = 0; i < surfaces; ++i) mesh->add_surface(gfx::build_box({0.1f, 0.1f, 0.1f}));
  if (head_is_mesh) {
    auto* head = root->add_child(gfx::make_node<MeshInstance3D>("HeadGroup"));
    head->mesh = mesh;
  } else {
    auto* head = root->add_child(gfx::make_node<Node3D>("HeadGroup"));
    head->add_child(gfx::make_node<MeshInstance3D>("Hair"))->mesh = mesh;
  }
  return root;
}

size_t children_named(const Node3D& n, const std::string& name) {
  // Looks at direct children and no deeper, so a part attached at the wrong level is not counted.
  // Each comparison adds 0 or 1.
  size_t k = 0;
  for (size_t i = 0; i < n.child_count(); ++i) k += n.child(i)->name == name;
  return k;
}

TEST(RacerFace, DetailedHeadKeepsItsOwnFaceButTakesGlasses) {
  for (bool head_is_mesh : {false, true}) {
    auto racer = made_up_racer(3, head_is_mesh);
    // Attaching glasses also runs the face step, so this one call tests both: the face must be
    // skipped and the glasses added.
    RacerFace::_attach_sunglasses_3d(racer.get(), 10038, "boy_1");
    Node3D* head = racer->find_descendant("HeadGroup");
    EXPECT_EQ(children_named(*head, "AnimeHeadFace3D"), 0u);
    EXPECT_EQ(children_named(*head, "Glasses3D"), 1u);
  }
}

TEST(RacerFace, PlainHeadGetsOneFaceAndGlassesOnlyForTheTwoIds) {
  auto racer = made_up_racer(2);  // two surfaces: not a detailed head
  // Id 0 means no glasses, but the face is still built.
  RacerFace::_attach_sunglasses_3d(racer.get(), 0, "boy_3");
  Node3D* head = racer->find_descendant("HeadGroup");
  EXPECT_EQ(children_named(*head, "AnimeHeadFace3D"), 1u);
  EXPECT_EQ(children_named(*head, "Glasses3D"), 0u);
  RacerFace::_attach_character_face_3d(racer.get(), "boy_3");
  EXPECT_EQ(children_named(*head, "AnimeHeadFace3D"), 1u) << "never two faces";
  // The neighbours of the two valid ids, 10038 and 10039, and a negated one, which shows that the
  // sign is not dropped.
  for (int64_t id : {10037, 10040, -10038})
    RacerFace::_attach_sunglasses_3d(racer.get(), id, "boy_3");
  EXPECT_EQ(children_named(*head, "Glasses3D"), 0u);
  RacerFace::_attach_sunglasses_3d(racer.get(), 10039, "boy_3");
  Node3D* glasses = head->find_descendant("Glasses3D");
  ASSERT_TRUE(glasses);
  EXPECT_EQ(glasses->child_count(), 7u) << "2 lenses, 2 rims, 2 temples, a bridge";
  // The search returns the first lens, which the checks below expect to be the left one.
  const auto* lens = glasses->find_descendant("Lens")->as<MeshInstance3D>();
  const gfx::Material& m = *lens->mesh->surfaces[0].material;
  EXPECT_EQ(m.albedo, (Color{1.0f, 0.48f, 0.08f, 0.88f}));
  EXPECT_EQ(m.emission_energy, 1.45f);
  EXPECT_EQ(m.transparency, gfx::Transparency::alpha);
  // The left lens (x < 0) turns its outer edge back: a positive yaw.
  EXPECT_LT(lens->position.x, 0.0f);
  EXPECT_GT(lens->rotation.y, 0.0f);
}

// The girl proportions depend on how the key begins: "girl" alone qualifies, "xgirl_1" does not,
// and an empty key gets the same face as a boy.
TEST(RacerFace, ProportionsByVariantKey) {
  const struct {
    const char* key;
    float head_r, eye_z;
    size_t parts;  // head, 2 eyes, 2 catchlights, [2 blushes], mouth
  } cases[] = {{"", 0.108f, -0.126f, 6},
               {"boy_3", 0.108f, -0.126f, 6},
               {"girl_2", 0.096f, -0.104f, 8},
               {"girl", 0.096f, -0.104f, 8},
               {"xgirl_1", 0.108f, -0.126f, 6}};
  for (const auto& c : cases) {
    auto racer = made_up_racer(1);
    RacerFace::_attach_character_face_3d(racer.get(), c.key);
    Node3D* face = racer->find_descendant("AnimeHeadFace3D");
    ASSERT_TRUE(face) << c.key;
    EXPECT_EQ(face->child_count(), c.parts) << c.key;
    const auto* head = face->find_descendant("Head")->as<MeshInstance3D>();
    EXPECT_NEAR(head->mesh->aabb().max.x, c.head_r, 1e-3f) << c.key;
    // The head is slightly taller than wide: a radius of 0.108 gives a half-height of about
    // 0.1145.
    EXPECT_NEAR(head->mesh->aabb().max.y, 1.06f * c.head_r, 1e-3f) << c.key;
    EXPECT_FLOAT_EQ(face->find_descendant("Eye")->position.z, c.eye_z) << c.key;
    // Both catchlights sit toward +x of their eyes.
    size_t seen = 0;
    for (size_t i = 0; i < face->child_count(); ++i)
      if (face->child(i)->name == "Catchlight") {
        // Relies on build order: each catchlight directly follows its eye, so the child before it
        // is the one to compare with.
        EXPECT_GT(face->child(i)->position.x, face->child(i - 1)->position.x) << c.key;
        ++seen;
      }
    // Without this count the loop would also pass on a face that has no catchlights.
    EXPECT_EQ(seen, 2u);
  }
}

TEST(RacerFace, ModelWithoutHeadGroupIsLeftAlone) {
  auto racer = gfx::make_node<Node3D>("Racer");
  // Named "Head", not "HeadGroup". The face step goes by the exact name, so this node must not
  // receive any parts.
  racer->add_child(gfx::make_node<Node3D>("Head"));
  RacerFace::_attach_sunglasses_3d(racer.get(), 10038, "girl_3");
  EXPECT_EQ(racer->child_count(), 1u);
  EXPECT_EQ(racer->child(0)->child_count(), 0u);
  RacerFace::_attach_sunglasses_3d(nullptr, 10038, "girl_3");  // no model: nothing, no crash
}

class GeneratedCosmetics : public ::testing::Test {
 protected:
  // Declared before m, which is bound to the rig's Main when the fixture is built; members
  // initialise in this order.
  testrig::GameRig rig;
  Main& m = *rig.main;
};

TEST_F(GeneratedCosmetics, WingReplacesTheLastAndSkipsNonPositiveIds) {
  auto racer = m.assets.instantiate_3d("assets/models/chars/racer_boy_1.glb");
  ASSERT_TRUE(racer);
  // The count before any wing, against which the replacement is measured further down.
  const size_t bare = racer->child_count();
  EXPECT_EQ(m.kart_cosmetics._attach_wing_3d(racer.get(), 0), nullptr);
  EXPECT_EQ(m.kart_cosmetics._attach_wing_3d(nullptr, 12044), nullptr);
  Node3D* w1 = m.kart_cosmetics._attach_wing_3d(racer.get(), 12044);
  ASSERT_TRUE(w1);
  EXPECT_EQ(w1->name, "Wing3D");
  EXPECT_EQ(w1->position, (gfx::Vec3{0, 1.06f, 0.14f}));
  EXPECT_FLOAT_EQ(w1->scale.x, 0.86f);
  // An id of zero or less returns null early and leaves the wing already worn in place; it does
  // not act as a way to take it off.
  EXPECT_EQ(m.kart_cosmetics._attach_wing_3d(racer.get(), -5), nullptr);
  EXPECT_EQ(children_named(*racer, "Wing3D"), 1u) << "a non-positive id removes none";
  // The new wing replaces the old one, so w1 must not be used from here on. The driving pose sits
  // lower, further back and smaller than the standing one.
  Node3D* w2 = m.kart_cosmetics._attach_wing_3d(racer.get(), 12046, /*driving=*/true);
  ASSERT_TRUE(w2);
  EXPECT_EQ(children_named(*racer, "Wing3D"), 1u);
  // One child more than the bare racer, so the old wing was removed and not merely renamed or
  // hidden.
  EXPECT_EQ(racer->child_count(), bare + 1);
  EXPECT_EQ(w2->position, (gfx::Vec3{0, 1.02f, 0.16f}));
  EXPECT_FLOAT_EQ(w2->scale.y, 0.80f);
  // A wing whose model is missing leaves the racer without one.
  EXPECT_EQ(m.kart_cosmetics._attach_wing_3d(racer.get(), 777), nullptr);
}

TEST_F(GeneratedCosmetics, GeneratedRacersFaceAndGlasses) {
  // Variants 1 and 2 carry a detailed head; 3 and 4 get the built face.
  for (const char* v : {"boy_1", "boy_2", "boy_3", "boy_4", "girl_1", "girl_2", "girl_3", "girl_4"})
    for (const char* suffix : {"", "_drive"}) {
      auto racer =
          m.assets.instantiate_3d(std::string("assets/models/chars/racer_") + v + suffix + ".glb");
      ASSERT_TRUE(racer) << v << suffix;
      RacerFace::_attach_sunglasses_3d(racer.get(), 10038, v);
      Node3D* head = racer->find_descendant("HeadGroup");
      ASSERT_TRUE(head) << v;
      // Reads the variant's number from the last character: "boy_2" ends in '2' and counts as
      // detailed, "girl_3" does not.
      const bool detailed = v[std::strlen(v) - 1] <= '2';
      EXPECT_EQ(RacerFace::has_detailed_head(*head), detailed) << v << suffix;
      EXPECT_EQ(children_named(*head, "AnimeHeadFace3D"), detailed ? 0u : 1u) << v << suffix;
      // The glasses go on in either case, whether the face was built or came with the model.
      EXPECT_EQ(children_named(*head, "Glasses3D"), 1u) << v << suffix;
    }
}

}  // namespace
}  // namespace zv
