// The race callout: it pops in at 1.18, settles, holds and fades out in 1.46 s; a new callout
// cancels the older one's animation, so an old fade never cuts it short; nothing before the HUD.
#include <gtest/gtest.h>

#include "effects/fx_core_fixture.h"
#include "engine/ui/widgets.h"
#include "presentation/race_hud.h"
#include "presentation/race_vfx.h"

namespace zv::fxtest {
namespace {

TEST(Callout, PopsSettlesHoldsAndFades) {
  LoadedRace race;
  ui::Label* lbl = race.m().hud.lbl_callout.get();
  ASSERT_NE(lbl, nullptr);
  EXPECT_EQ(lbl->modulate().a, 0.0f);  // transparent until the first callout
  race.vfx()._flash_callout("DRIFT!", {1.0f, 0.5f, 0.2f, 1});
  EXPECT_EQ(lbl->text(), "DRIFT!");
  EXPECT_EQ(lbl->font_color(), (Color{1.0f, 0.5f, 0.2f, 1}));
  EXPECT_EQ(lbl->modulate().a, 1.0f);
  EXPECT_EQ(lbl->scale(), (Vec2{1.18f, 1.18f}));
  EXPECT_EQ(lbl->pivot_offset(), lbl->size() * 0.5f);
  race.r.step(0.25);
  EXPECT_NEAR(lbl->scale().x, 1.0f, 1e-4);
  EXPECT_EQ(lbl->modulate().a, 1.0f);
  race.r.step(0.8);  // 1.05 s: still holding
  EXPECT_EQ(lbl->modulate().a, 1.0f);
  race.r.step(0.25);  // 1.30 s: fading
  EXPECT_GT(lbl->modulate().a, 0.0f);
  EXPECT_LT(lbl->modulate().a, 1.0f);
  race.r.step(0.25);
  EXPECT_EQ(lbl->modulate().a, 0.0f);
  // The default colour.
  race.vfx()._flash_callout("GO");
  EXPECT_EQ(lbl->font_color(), (Color{0.25f, 0.96f, 1.0f, 1}));
}

TEST(Callout, ANewCalloutIsNotCutShortByTheOlderFade) {
  LoadedRace race;
  ui::Label* lbl = race.m().hud.lbl_callout.get();
  ASSERT_NE(lbl, nullptr);
  race.vfx()._flash_callout("FINAL LAP!");
  race.r.step(1.2);  // the first one has started to fade
  ASSERT_LT(lbl->modulate().a, 1.0f);
  race.vfx()._flash_callout("FINISH!", {1.0f, 0.84f, 0.18f, 1});
  EXPECT_EQ(lbl->modulate().a, 1.0f);
  EXPECT_EQ(lbl->scale().x, 1.18f);
  // Past the end of the first one's fade: the second still shows whole and has settled.
  race.r.step(0.5);
  EXPECT_EQ(lbl->text(), "FINISH!");
  EXPECT_EQ(lbl->modulate().a, 1.0f);
  EXPECT_NEAR(lbl->scale().x, 1.0f, 1e-4);
  race.r.step(1.0);
  EXPECT_EQ(lbl->modulate().a, 0.0f);
}

TEST(Callout, NothingBeforeTheHudExists) {
  testrig::GameRig rig;
  ASSERT_TRUE(rig.main);
  EXPECT_FALSE(rig.main->hud.lbl_callout.get());
  rig.main->vfx._flash_callout("EARLY");
  rig.step(2.0);
}

}  // namespace
}  // namespace zv::fxtest
