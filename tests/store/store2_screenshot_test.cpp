// Pictures of the lottery tab mid-roulette, the tuning dialog on two branches and the VIP dialog
// over the lobby, rendered by the real renderers under a display (xvfb-run); skipped without
// one; at 1280 x 720 in both languages. Look at each: the stage's icon and name mid-spin, the
// cards beside the inspector with their bars, the plan cards side by side under the strip.
#include <gtest/gtest.h>

#include "core/main_render.h"
#include "engine/gfx/image.h"
#include "store/lottery.h"
#include "store/shop.h"
#include "store/store_fixture.h"
#include "store/tuning.h"
#include "store/vip.h"
#include "support/picture_checks.h"

namespace zv::storetest {
namespace {

using testrig::spread;

struct Shot {
  std::string name;
  std::function<void(StoreRig&)> open;
  std::string key;  // a widget that must show with something drawn in it
};

class Store2Shots : public ::testing::TestWithParam<const char*> {};

TEST_P(Store2Shots, Dialogs) {
  const std::string lang = GetParam();
  StoreRig r(lang, nullptr, 1280, 720, true);
  if (!r.rig.window || !r.rig.window->has_gl()) GTEST_SKIP() << "no GL display";
  auto renderer = MainRenderer::create();
  ASSERT_TRUE(renderer);
  Json p = store_profile();
  p["equipped"] = {{"kartId", 10590}, {"petId", 13710}};
  p["kartRefit"] = {{"speed", 12}, {"jet", 29}, {"accu", 5}, {"wjet", 21}, {"sjet", 0}};
  p["vipRefitDiscountPct"] = 10;
  p["freeRoyalOrbs"] = 2;
  p["royalPityProgress"] = 6;
  p["vipPlan"] = "vip_month";
  p["vipDaysLeft"] = 23;
  p["vipTier"] = 2;
  p["vipBadgeEn"] = "MONTHLY VIP";
  p["vipBadgeVi"] = "VIP THÁNG";
  p["vipCanClaimToday"] = true;
  p["vipBonusPct"] = 30;
  r.enter_lobby(p);
  r.rig.step(1.0);

  const Json pool = Json::array({{{"iconPath", "assets/icons/items/11371.png"},
                                  {"nameEn", "Fire Phoenix"},
                                  {"nameVi", "Phượng Hoàng Lửa"}},
                                 {{"iconPath", "assets/icons/items/12258.png"},
                                  {"nameEn", "Silver Wolf"},
                                  {"nameVi", "Sói Bạc"}},
                                 {{"iconPath", "assets/icons/items/14337.png"},
                                  {"nameEn", "Baby Dragon"},
                                  {"nameVi", "Rồng Con"}}});
  const std::vector<Shot> shots = {
      {"lottery_spin",
       [&pool](StoreRig& s) {
         s.m.shop._open_shop_modal("lottery");
         s.settle();
         s.feed("S2C_TREASURE_RESULT", {{"ok", true},
                                        {"message", "You won Silver Wolf!"},
                                        {"iconPath", "assets/icons/items/12258.png"},
                                        {"itemNameEn", "Silver Wolf"},
                                        {"itemNameVi", "Sói Bạc"},
                                        {"isRare", true},
                                        {"roulettePool", pool}});
         s.rig.step(0.2);  // three steps in: the third pick shows
       },
       "lottery_icon_box"},
      {"tuning_speed", [](StoreRig& s) { s.m.tuning.select_refit_part("speed"); },
       "refit_inspector"},
      {"tuning_jet_max", [](StoreRig& s) { s.m.tuning.select_refit_part("jet"); },
       "refit_inspector"},
      {"vip", [](StoreRig& s) { s.m.vip._open_vip_modal(); }, "vip_plan_1"},
  };
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.name);
    s.open(r);
    r.settle();
    if (s.name != "lottery_spin") r.rig.step(0.5);
    const std::string path =
        std::string(ZV_SCREENSHOT_DIR) + "/store_" + s.name + "_" + lang + "_1280x720.png";
    gfx::Image img = renderer->screenshot(r.m, 1280, 720);
    ASSERT_TRUE(gfx::write_png_file(path, img));
    ui::Control* w = r.w(s.key);
    ASSERT_TRUE(w) << s.key;
    const ui::Rect2 rect = w->global_rect();
    EXPECT_GT(rect.size.x, 40.0f);
    EXPECT_LE(rect.pos.x + rect.size.x, 1280.5f);
    EXPECT_LE(rect.pos.y + rect.size.y, 720.5f);
    EXPECT_GT(spread(img, rect), 0.5f) << s.key;
    if (s.name == "lottery_spin") {
      EXPECT_TRUE(r.m.lottery._roulette_animating);
      r.rig.step(4.2);  // the roulette ends and its toast fades before the next picture
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Langs, Store2Shots, ::testing::Values("vi", "en"));

}  // namespace
}  // namespace zv::storetest
