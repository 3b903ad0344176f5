// Pictures of the store dialogs over the lobby, rendered by the real renderers under a display
// (xvfb-run); skipped without one: the quick top-up, each garage tab and each shop item tab with
// its inspector at 1280 x 720 in both languages, and the shop at a compact 900 x 480. Look at
// each: labels fit their cards, icons show, the inspector sits beside the tiles.
#include <gtest/gtest.h>

#include "core/main_render.h"
#include "engine/gfx/image.h"
#include "store/garage.h"
#include "store/shop.h"
#include "store/store_fixture.h"
#include "store/topup.h"
#include "support/picture_checks.h"

namespace zv::storetest {
namespace {

using testrig::spread;

struct Shot {
  std::string name;
  std::function<void(Main&)> open;
  std::string key;  // a widget that must show with something drawn in it
};

struct ShotCase {
  int w, h;
  const char* lang;
  bool full;  // every dialog, or the shop alone
};

class StoreShots : public ::testing::TestWithParam<ShotCase> {};

TEST_P(StoreShots, Dialogs) {
  const ShotCase c = GetParam();
  StoreRig r(c.lang, nullptr, c.w, c.h, true);
  if (!r.rig.window || !r.rig.window->has_gl()) GTEST_SKIP() << "no GL display";
  auto renderer = MainRenderer::create();
  ASSERT_TRUE(renderer);
  Json p = store_profile();
  p["equipped"] = {{"kartId", 10590}, {"petId", 13710}, {"glassId", 10038}};
  p["inventory"].push_back(
      {{"itemId", 11371}, {"category", "kart"}, {"expiresAt", rig_now(r.rig) + 5 * 3600000}});
  p["inventory"].push_back({{"itemId", 12046}, {"category", "outfit"}, {"expired", true}});
  p["events"] = {
      {"trialKartWarning",
       {{"nameEn", "Fire Phoenix"}, {"nameVi", "Phượng Hoàng Lửa"}, {"remainHours", 5}}}};
  p["globalShopStock"] = {{"19298", {{"remaining", 0}, {"max", 5}}},
                          {"20761", {{"remaining", 2}, {"max", 5}}}};
  p["petLevels"] = {{"13710", 8}};
  r.enter_lobby(p);
  r.rig.step(1.0);

  std::vector<Shot> shots;
  if (c.full) {
    shots.push_back(
        {"quick_topup", [](Main& m) { m.topup._open_quick_topup_modal(); }, "topup_card_pack_1m"});
    for (const char* tab : {"all", "kart", "pet", "outfit"})
      shots.push_back({std::string("garage_") + tab,
                       [tab](Main& m) { m.garage._open_garage_modal(tab); }, "garage_cell_0"});
  }
  for (const char* tab : {"karts", "pets", "outfits", "refitItems"}) {
    if (!c.full && std::string(tab) != "karts") continue;
    shots.push_back({std::string("shop_") + tab, [tab](Main& m) { m.shop._open_shop_modal(tab); },
                     "shop_inspector"});
  }
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.name);
    s.open(r.m);
    r.settle();
    r.rig.step(0.5);
    if (s.name == "shop_karts") {
      // The inspector on a limited kart.
      ASSERT_TRUE(r.press("shop_tile_4"));
      r.rig.step(0.2);
    }
    const std::string path = std::string(ZV_SCREENSHOT_DIR) + "/store_" + s.name + "_" + c.lang +
                             "_" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png";
    gfx::Image img = renderer->screenshot(r.m, c.w, c.h);
    ASSERT_TRUE(gfx::write_png_file(path, img));
    ui::Control* w = r.w(s.key);
    ASSERT_TRUE(w) << s.key;
    const ui::Rect2 rect = w->global_rect();
    EXPECT_GT(rect.size.x, 40.0f);
    EXPECT_LE(rect.pos.x + rect.size.x, static_cast<float>(c.w) + 0.5f);
    EXPECT_GT(spread(img, rect), 0.5f) << s.key;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, StoreShots,
                         ::testing::Values(ShotCase{1280, 720, "vi", true},
                                           ShotCase{1280, 720, "en", true},
                                           ShotCase{900, 480, "vi", false},
                                           ShotCase{900, 480, "en", false}));

}  // namespace
}  // namespace zv::storetest
