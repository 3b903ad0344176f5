// The build's generated content loads: every model the catalog names (with the kart rig nodes),
// every racer variant, every sound the game plays, every item icon and the named UI art.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/ogg_decode.h"
#include "engine/gfx/scene_nodes.h"
#include "tests/assets/asset_test_util.h"

namespace zv {
namespace {

using testing_assets::AssetRig;

class GeneratedAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.use_generated = true;
    mgr = rig.make();
    // Without this check an unreadable catalog would let the loops over karts pass without testing
    // anything. A fatal failure in SetUp also keeps the test body from running.
    ASSERT_FALSE(jarr(mgr->catalog, "karts").empty()) << "the packaged catalog loads";
  }
  AssetRig rig;
  std::unique_ptr<AssetMgr> mgr;
};

// The lowest mesh bottom as the game measures it: mesh-space box plus the node's own y.
float lowest_bottom(const gfx::Node3D& n, float low = 1e9f) {
  // Only the node's own height is added; offsets of its parents, rotation and scale are left out.
  // A box reaching down to -0.30 on a node at y 0.12 gives -0.18. Nodes without a mesh leave the
  // value as it is.
  if (const auto* mi = n.as<gfx::MeshInstance3D>(); mi && mi->mesh)
    low = std::min(low, mi->mesh->aabb().min.y + n.position.y);
  // The lowest value so far is passed down and returned, so one number runs through the whole
  // tree. A model without meshes keeps 1e9 and fails the range check on the lift.
  for (size_t i = 0; i < n.child_count(); ++i) low = lowest_bottom(*n.child(i), low);
  return low;
}

TEST_F(GeneratedAssets, EveryKartCarriesTheRigAndSitsOnItsWheels) {
  for (const Json& k : jarr(mgr->catalog, "karts")) {
    const std::string path = jstr(k, "modelPath");
    SCOPED_TRACE(path);
    auto kart = mgr->instantiate_3d(path);
    ASSERT_TRUE(kart);
    for (const char* name : {"SteerFL", "SteerFR", "WheelFL", "WheelFR", "WheelRL", "WheelRR",
                             "SteeringWheel", "RearBooster"})
      EXPECT_NE(kart->find_descendant(name), nullptr) << name;
    // Nose to -z: the front wheels are ahead of the rear ones.
    EXPECT_LT(kart->find_descendant("WheelFL")->global_position().z,
              kart->find_descendant("WheelRL")->global_position().z);
    EXPECT_LT(kart->find_descendant("WheelFL")->global_position().x, 0.0f) << "left is -x";
    // The lift is how far the kart must be raised for its lowest point to touch y = 0. It has to
    // lie between 0.11 and 0.26.
    float lift = -lowest_bottom(*kart);
    EXPECT_GT(lift, 0.11f);
    EXPECT_LT(lift, 0.26f);
  }
  // The built-in starter stands in for any unknown kart, so its model must load whether or not the
  // catalog names it.
  EXPECT_NE(mgr->instantiate_3d(jstr(AssetMgr::starter_kart(), "modelPath")), nullptr);
}

TEST_F(GeneratedAssets, EveryOtherNamedModelLoads) {
  std::vector<std::string> paths = {"assets/models/props/prop_box.glb",
                                    jstr(AssetMgr::default_track(), "modelPath")};
  for (const Json& p : jarr(mgr->catalog, "pets")) paths.push_back(jstr(p, "modelPath"));
  // Outfits are not read for a model path: a wing's path is built from its id, and other slots are
  // skipped.
  for (const Json& o : jarr(mgr->catalog, "outfits"))
    if (jstr(o, "slot") == "wing")
      paths.push_back("assets/models/wings/wing_" + std::to_string(jint(o, "id")) + ".glb");
  // Tracks that name a pack are left out, since their model may not be among the packaged files;
  // the pack test below covers them.
  for (const Json& t : jarr(mgr->catalog, "tracks"))
    if (jstr(t, "packName").empty()) paths.push_back(jstr(t, "modelPath"));
  for (const std::string& p : paths) {
    SCOPED_TRACE(p);
    EXPECT_NE(mgr->instantiate_3d(p), nullptr);
  }
  // Eight variants in two forms each make sixteen files, and every one needs a HeadGroup node.
  for (const char* v : {"boy_1", "boy_2", "boy_3", "boy_4", "girl_1", "girl_2", "girl_3", "girl_4"})
    for (const char* suffix : {".glb", "_drive.glb"}) {
      std::string p = std::string("assets/models/chars/racer_") + v + suffix;
      SCOPED_TRACE(p);
      auto racer = mgr->instantiate_3d(p);
      ASSERT_TRUE(racer);
      EXPECT_NE(racer->find_descendant("HeadGroup"), nullptr);
    }
  // Boy 1 carries its own detailed head (three surfaces); boy 3 leaves the face to the game.
  auto detailed = mgr->instantiate_3d("assets/models/chars/racer_boy_1.glb");
  auto* head = detailed->find_descendant("Head")->as<gfx::MeshInstance3D>();
  ASSERT_TRUE(head && head->mesh);
  EXPECT_GE(head->mesh->surface_count(), 3u);
  auto plain = mgr->instantiate_3d("assets/models/chars/racer_boy_3.glb");
  EXPECT_EQ(plain->find_descendant("Head"), nullptr);
}

// Every pack must be in the served folder, packaged or not. The packaged ones must also load as a
// model through the manager.
TEST_F(GeneratedAssets, EveryTrackPackIsPackagedOrServed) {
  const std::string served = std::string(ZV_BUILD_DIR) + "/served_packs/";
  int packaged = 0, served_only = 0;
  for (const Json& t : jarr(mgr->catalog, "tracks")) {
    const std::string pack = jstr(t, "packName");
    if (pack.empty()) continue;
    const std::string file = AssetMgr::pack_file_name(pack);
    SCOPED_TRACE(file);
    // The model path is compared with the name built from the pack, so the two fields of a catalog
    // entry cannot drift apart.
    EXPECT_EQ(jstr(t, "modelPath"), "assets/tracks_pack/" + file) << "model path and pack agree";
    EXPECT_TRUE(std::filesystem::exists(served + file));
    auto bytes = platform::read_file(served + file);
    ASSERT_TRUE(bytes);
    // The size must be strictly above the minimum; a pack of exactly MIN_PACK_BYTES fails here.
    EXPECT_GT(bytes->size(), AssetMgr::MIN_PACK_BYTES);
    if (mgr->has_asset(jstr(t, "modelPath"))) {
      ++packaged;
      EXPECT_NE(mgr->instantiate_3d(jstr(t, "modelPath")), nullptr);
    } else {
      ++served_only;
    }
  }
  // Both kinds have to occur, or one branch of the loop would go untested without anyone noticing.
  EXPECT_GE(packaged, 2);
  EXPECT_GE(served_only, 1);
}

TEST_F(GeneratedAssets, EverySoundDecodes) {
  std::vector<std::string> files = {"bgm_lobby_1.ogg", "bgm_race_1.ogg",    "sfx_hit.ogg",
                                    "sfx_win.ogg",     "sfx_item_get.ogg",  "sfx_nitro.ogg",
                                    "sfx_missile.ogg", "sfx_finish.ogg",    "sfx_drift.ogg",
                                    "sfx_cww.ogg",     "sfx_countdown.ogg", "sfx_cheer_f.ogg",
                                    "sfx_cheer_m.ogg", "sfx_engine.ogg"};
  // A track without music of its own counts as using the race track. Repeated names do no harm;
  // the file is just decoded again.
  for (const Json& t : jarr(mgr->catalog, "tracks"))
    files.push_back(jstr(t, "bgm", "bgm_race_1.ogg"));
  for (const std::string& f : files) {
    SCOPED_TRACE(f);
    // The bytes are read and decoded without the manager, so a failure points at the file or the
    // decoder and not at playback.
    auto bytes = platform::read_asset("assets/audio/" + f);
    ASSERT_TRUE(bytes);
    audio::DecodedSound d;
    ASSERT_TRUE(audio::decode_ogg(*bytes, d, false));
    EXPECT_GT(d.info.length_sec(), 0.3);
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    if (f.rfind("bgm_", 0) == 0) {
      EXPECT_GT(d.info.length_sec(), 8.0) << "a musical loop";
    }
  }
}

TEST_F(GeneratedAssets, EveryIconAndNamedImageExists) {
  size_t icons = 0;
  for (const char* list : {"karts", "pets", "outfits", "refitItems"})
    for (const Json& item : jarr(mgr->catalog, list)) {
      const std::string p = jstr(item, "iconPath");
      SCOPED_TRACE(p);
      // The icon path must follow from the id: item 10020 has to name
      // assets/icons/items/10020.png.
      EXPECT_EQ(p, "assets/icons/items/" + std::to_string(jint(item, "id")) + ".png");
      EXPECT_TRUE(gfx::is_valid(mgr->load_tex(p)));
      ++icons;
    }
  // Guards against lists that are missing or nearly empty, for which the loops above would pass
  // with little or nothing checked.
  EXPECT_GT(icons, 50u);
  // These images are listed by hand because no catalog entry is read for them here.
  for (const char* p : {"assets/icons/items/10020.png", "assets/ui/apple_art/hero_zorvik.jpg",
                        "assets/ui/apple_art/showroom_hangar_bg.jpg", "assets/ui/boot_splash.png",
                        "assets/ui/loader/hero-slide-0.png", "assets/ui/mappreview.png",
                        "assets/ui/apple_art/logo_zorvik.png", "assets/ui/pro_icons/ic_gold.png",
                        "assets/ui/pro_icons/ic_gem.png", "assets/ui/pro_icons/chest_5_supreme.png",
                        "assets/ui/pro_icons/ic_hud_spk_off.png", "assets/ui/hud/flame_blue.png"}) {
    SCOPED_TRACE(p);
    EXPECT_TRUE(gfx::is_valid(mgr->load_tex(p)));
  }
  for (const Json& t : jarr(mgr->catalog, "tracks"))
    EXPECT_TRUE(gfx::is_valid(mgr->load_tex(jstr(t, "thumbPath")))) << jstr(t, "thumbPath");
}

}  // namespace
}  // namespace zv
