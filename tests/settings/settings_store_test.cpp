// The settings that last: stored on each change, read back by the next start with the same data
// folder (or page), defaults for anything absent or unreadable.
#include "progression/settings_store.h"

#include <gtest/gtest.h>

#include "core/asset_mgr.h"
#include "core/gfx_profile.h"
#include "core/widget_kit.h"
#include "engine/ui/label.h"
#include "progression/settings.h"
#include "race/race_controls.h"
#include "settings/settings_fixture.h"

namespace zv::settingstest {
namespace {

// The state any unusable text must fall back to. touch_pads is expected empty rather than false:
// an absent choice has to stay distinct from a stored "off", so that the device's own default can
// still apply.
void expect_defaults(const StoredSettings& s) {
  EXPECT_EQ(s.gfx_profile, "quality");
  EXPECT_FLOAT_EQ(s.bgm_volume, 0.65f);
  EXPECT_FLOAT_EQ(s.sfx_volume, 0.85f);
  EXPECT_TRUE(s.show_fps_hud);
  EXPECT_FALSE(s.touch_pads.has_value());
  EXPECT_FALSE(s.tilt_steer);
  EXPECT_FLOAT_EQ(s.tilt_sensitivity, 1.0f);
}

// One unusable stored text. The name becomes the test's suffix through the lambda at the end of
// the suite, so it must be unique and made of letters, digits and underscores.
struct BadText {
  const char* name;
  const char* text;
};
class SettingsStoreBad : public ::testing::TestWithParam<BadText> {};

// Text that is not JSON and valid JSON of the wrong shape or types are treated alike: the parser
// must return the defaults, not throw or pass on a half-read value.
TEST_P(SettingsStoreBad, ReadsAsDefaults) {
  expect_defaults(parse_stored_settings(GetParam().text));
}
// In the last case a sensitivity of 3.0 becomes the default 1.0, not the nearest step 1.45. An odd
// sensitivity is dropped, while an odd volume is clamped.
INSTANTIATE_TEST_SUITE_P(
    Texts, SettingsStoreBad,
    ::testing::Values(BadText{"empty", ""}, BadText{"truncated", R"({"gfxProfile":"perf","bgmVol)"},
                      BadText{"binary", "\x01\xff\xfe\x00garbage"}, BadText{"array", "[1,2,3]"},
                      BadText{"null", "null"},
                      BadText{
                          "wrong_types",
                          R"({"gfxProfile":7,"bgmVolume":"loud","sfxVolume":null,"showFps":"no",)"
                          R"("touchPads":1,"tiltSteer":[],"tiltSensitivity":"max"})"},
                      BadText{"unknown_profile_and_odd_sensitivity",
                              R"({"gfxProfile":"ultra","tiltSensitivity":3.0})"}),
    [](const auto& i) { return std::string(i.param.name); });

// Out-of-range volumes go to the nearest bound, not to the default: -4 gives 0 and 1e308 gives 1.
// The second number fits a double but not a float, so the bound must hold even for values the
// field itself could not carry.
TEST(SettingsStore, VolumesAreHeldToTheirRange) {
  const StoredSettings s = parse_stored_settings(R"({"bgmVolume":-4,"sfxVolume":1e308})");
  EXPECT_FLOAT_EQ(s.bgm_volume, 0.0f);
  EXPECT_FLOAT_EQ(s.sfx_volume, 1.0f);
}

// Each field is set to something other than its default. A field that the writer or the reader
// forgot would come back as the default and fail here.
TEST(SettingsStore, TextRoundTrips) {
  StoredSettings s;
  s.gfx_profile = "balanced";
  s.bgm_volume = 0.2f;
  s.sfx_volume = 0.0f;
  s.show_fps_hud = false;
  s.touch_pads = false;
  s.tilt_steer = true;
  s.tilt_sensitivity = 1.45f;
  const StoredSettings back = parse_stored_settings(stored_settings_text(s));
  EXPECT_EQ(back.gfx_profile, "balanced");
  EXPECT_FLOAT_EQ(back.bgm_volume, 0.2f);
  EXPECT_FLOAT_EQ(back.sfx_volume, 0.0f);
  EXPECT_FALSE(back.show_fps_hud);
  // Compared as an optional, because a lost value would read as empty, and empty is not equal to a
  // stored false.
  EXPECT_EQ(back.touch_pads, std::optional<bool>(false));
  EXPECT_TRUE(back.tilt_steer);
  EXPECT_FLOAT_EQ(back.tilt_sensitivity, 1.45f);
}

// Changes every setting the dialog keeps through its controls.
void change_everything(SettingsRig& r) {
  // The tilt and FPS switches are left out here: a caller has to click both itself before
  // expect_changed can hold. A failed ASSERT leaves just this helper, and the calling test carries
  // on.
  r.enter_lobby();
  r.m.settings._open_settings_modal();
  r.step(0.016);
  ASSERT_TRUE(r.click("settings_gfx_perf"));
  ASSERT_TRUE(r.click("settings_tilt_high"));
  // The graphics and tilt presses above rebuild the dialog, so the sliders are looked up after
  // them; a pointer taken earlier would belong to the old dialog.
  r.w<ui::HSlider>("settings_bgm_slider")->set_value(0.2);
  r.w<ui::HSlider>("settings_sfx_slider")->set_value(0.0);
  // The starting value depends on the device, so it is read, not assumed. If the pads start on,
  // one press turns them off and the helper returns; if they start off, the first press turns them
  // on and the second off again. Either way a choice has been made by hand.
  const bool touch = r.m.controls.show_touch_controls;
  ASSERT_TRUE(r.click("settings_touch_switch"));
  ASSERT_EQ(r.m.controls.show_touch_controls, !touch);
  if (!r.m.controls.show_touch_controls) return;
  ASSERT_TRUE(r.click("settings_touch_switch"));  // ends off whatever the device's default
}

// Expects the result of change_everything plus one press each on the tilt and FPS switches. Both
// restart tests use it on a rig whose dialog has not been opened, so the values must have been
// applied during start-up.
void expect_changed(SettingsRig& r) {
  EXPECT_EQ(r.m.graphics._gfx_profile, "perf");
  EXPECT_FLOAT_EQ(r.m.settings.tilt_sensitivity, 1.45f);
  EXPECT_NEAR(r.rig.assets->bgm_volume_linear, 0.2, 1e-5);
  EXPECT_NEAR(r.rig.assets->sfx_volume_linear, 0.0, 1e-5);
  EXPECT_FALSE(r.m.controls.show_touch_controls);
  EXPECT_TRUE(r.m.controls.tilt_steer_enabled);
  EXPECT_FALSE(r.m.settings._show_fps_hud);
  ASSERT_TRUE(r.m.kit._lbl_fps_hud);
  EXPECT_FALSE(r.m.kit._lbl_fps_hud->visible()) << "the line starts hidden";
}

TEST(SettingsLast, ReadBackAcrossARestartWithTheSameDataFolder) {
  // Lives outside the block because the first rig's storage ends with that rig; the files are
  // copied out just before.
  std::map<std::string, std::string> folder;
  {
    SettingsRig first;
    change_everything(first);
    ASSERT_TRUE(first.click("settings_tilt_switch"));
    ASSERT_TRUE(first.click("settings_fps_switch"));
    for (const auto& [k, v] : first.rig.storage.files) folder[k] = v;
  }
  // Checked first, so that a file never written shows up here and not as a row of default values
  // in the second run.
  ASSERT_TRUE(folder.count(SettingsStore::FILE));
  SettingsRig second({.files = folder});
  expect_changed(second);
  // The dialog opens on the stored values.
  second.enter_lobby();
  // The dialog's own texts are checked as well: a volume of 0.2 must show as "20%", which a dialog
  // built from fixed defaults would not do.
  second.m.settings._open_settings_modal();
  second.step(0.016);
  EXPECT_EQ(second.text("settings_bgm_pct"), "20%");
  EXPECT_EQ(second.text("settings_fps_switch"), "OFF");
  EXPECT_EQ(second.text("settings_tilt_switch"), "ON");
}

TEST(SettingsLast, TheWebKeepsThemInThePageStorage) {
  // Both rigs hold a pointer to this page, so it is declared before them and outlives them. Its
  // storage is what carries the settings from the first rig to the second.
  platform::FakeHostPage page;
  make_web_page(page);
  {
    SettingsRig first({.page = &page});
    change_everything(first);
    ASSERT_TRUE(first.click("settings_tilt_switch"));
    ASSERT_TRUE(first.click("settings_fps_switch"));
    EXPECT_TRUE(first.rig.storage.files.empty()) << "nothing in the native folder";
  }
  ASSERT_TRUE(page.storage.contains(SettingsStore::WEB_KEY));
  // Drops the calls made by the first rig's clicks; otherwise they could satisfy the search below
  // even if the second start sent nothing.
  page.calls.clear();
  SettingsRig second({.page = &page});
  expect_changed(second);
  // The page learns the stored tilt choices at the start.
  bool tilt_on = false, sens = false;
  // The flags gather over all calls, so neither order nor repeats matter. Tilt must arrive with
  // the argument true, while for the sensitivity the call's name is enough.
  for (const auto& c : page.calls) {
    tilt_on |= c.name == "__setTiltControl" && c.args == Json::array({true});
    sens |= c.name == "__setTiltSensitivity";
  }
  EXPECT_TRUE(tilt_on);
  EXPECT_TRUE(sens);
}

TEST(SettingsLast, ACorruptFileReadsAsDefaults) {
  // The first key is well formed and says "perf", but the text breaks after it. The expected
  // "quality" shows that nothing is salvaged from the readable beginning.
  SettingsRig r({.files = {{SettingsStore::FILE, "{\"gfxProfile\":\"perf\",\x01\x02 broken"}}});
  EXPECT_EQ(r.m.graphics._gfx_profile, "quality");
  EXPECT_NEAR(r.rig.assets->bgm_volume_linear, 0.65, 1e-5);
  EXPECT_NEAR(r.rig.assets->sfx_volume_linear, 0.85, 1e-5);
  EXPECT_TRUE(r.m.settings._show_fps_hud);
  EXPECT_FALSE(r.m.controls.tilt_steer_enabled);
  EXPECT_FLOAT_EQ(r.m.settings.tilt_sensitivity, 1.0f);
}

TEST(SettingsLast, NoFileKeepsTheDeviceDefaults) {
  // Two rigs are compared because the touch default varies by device. The second has a file
  // without a touchPads key, so it must agree with the rig that has no file, while its showFps
  // value is still taken.
  SettingsRig plain;
  SettingsRig stored({.files = {{SettingsStore::FILE, R"({"showFps":false})"}}});
  EXPECT_EQ(stored.m.controls.show_touch_controls, plain.m.controls.show_touch_controls);
  EXPECT_FALSE(stored.m.settings._show_fps_hud);
  EXPECT_TRUE(plain.m.settings._show_fps_hud);
}

}  // namespace
}  // namespace zv::settingstest
