// Panel and button style values, the press-feel table and toast timing and placement.
#include "core/widget_rules.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Compares each channel with a 1e-4 tolerance, so expected values can be written as products such
// as 0.92f * 0.80f without matching the last bit. A failure is reported at these lines rather than
// in the calling test.
void expect_rgba(Color got, Color want) {
  EXPECT_NEAR(got.r, want.r, 1e-4);
  EXPECT_NEAR(got.g, want.g, 1e-4);
  EXPECT_NEAR(got.b, want.b, 1e-4);
  EXPECT_NEAR(got.a, want.a, 1e-4);
}

TEST(PanelStyle, BackgroundToneAndAlphaBounds) {
  // A white fill turns the result into the tone factors themselves: 0.80, 0.84 and 0.90 for red,
  // green and blue. The alpha of 1.0 comes back as 0.92, the upper bound.
  PanelStyle s = panel_style({1, 1, 1, 1.0f}, {0, 0, 0, 0});
  expect_rgba(s.bg, {0.80f, 0.84f, 0.90f, 0.92f});
  // The lower alpha bound: 0.3 is raised to 0.68.
  EXPECT_FLOAT_EQ(panel_style({0.5f, 0.5f, 0.5f, 0.3f}, {}).bg.a, 0.68f);
  // A fully transparent border still shows a faint rim.
  EXPECT_FLOAT_EQ(s.border.a, 0.28f);
  expect_rgba(panel_style({}, {1, 1, 1, 1}).border, {0.937f, 0.9832f, 1.0f, 0.68f});
  EXPECT_EQ(s.border_width, 1);
  EXPECT_EQ(s.shadow_size, 10);
  EXPECT_FLOAT_EQ(s.shadow_offset_y, 3);
  expect_rgba(s.shadow_color, {0.0f, 0.02f, 0.08f, 0.44f});
  EXPECT_TRUE(s.anti_aliased);
  EXPECT_FLOAT_EQ(s.aa_size, 1.5f);
  EXPECT_EQ(s.margin_h, 14);
  EXPECT_EQ(s.margin_v, 9);
}

TEST(PanelStyle, RadiusBounds) {
  // asked and got pair up by index. Values below 10 rise to 10 and values above 22 drop to 22,
  // while 16 and 22 pass unchanged. The loop's limit of 5 has to follow the length of both arrays.
  const int asked[] = {0, 9, 16, 22, 999};
  const int got[] = {10, 10, 16, 22, 22};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(panel_style({}, {}, asked[i]).corner_radius, got[i]) << asked[i];
}

TEST(PanelStyle, TexButtonFallbackIsOrangePanel) {
  PanelStyle s = tex_btn_fallback_style(18, 8);
  EXPECT_EQ(s.corner_radius, 14);
  EXPECT_EQ(s.margin_h, 18);
  EXPECT_EQ(s.margin_v, 8);
  // The orange goes through the same tone factors as a panel fill, so red ends at 0.92 * 0.80 =
  // 0.736 and not at 0.92.
  expect_rgba(s.bg, {0.92f * 0.80f, 0.54f * 0.84f, 0.04f * 0.90f, 0.92f});
}

TEST(Button, CallToActionTest) {
  EXPECT_TRUE(is_call_to_action({0.98f, 0.58f, 0.04f, 1}));
  EXPECT_FALSE(is_call_to_action({0.12f, 0.54f, 0.84f, 1}));  // green 0.54 is not above 0.55
  // Only green differs from the line above, so green over the threshold is enough by itself, even
  // with red as low as 0.12.
  EXPECT_TRUE(is_call_to_action({0.12f, 0.56f, 0.84f, 1}));
  EXPECT_FALSE(is_call_to_action({0.14f, 0.20f, 0.34f, 0.86f}));  // the default fill
  EXPECT_FALSE(is_call_to_action({0.66f, 0.28f, 0.1f, 1}));
}

TEST(Button, CallToActionStyles) {
  ButtonLook s = standard_button_look({0.98f, 0.58f, 0.04f, 1});
  ASSERT_TRUE(s.call_to_action);
  // A call-to-action fill is kept exactly as given; plain buttons have theirs toned down.
  expect_rgba(s.normal.fill, {0.98f, 0.58f, 0.04f, 1});
  expect_rgba(s.normal.border, {1.0f, 0.95f, 0.78f, 0.58f});
  EXPECT_EQ(s.normal.shadow_size, 8);
  EXPECT_FLOAT_EQ(s.normal.shadow_offset_y, 3);
  EXPECT_STREQ(s.haptic, "medium");
  // Hover moves each channel 14% of the way to white: green goes from 0.58 to 0.58 + 0.42 * 0.14 =
  // 0.6388. Alpha stays at 1.
  expect_rgba(s.hover.fill,
              {0.98f + 0.02f * 0.14f, 0.58f + 0.42f * 0.14f, 0.04f + 0.96f * 0.14f, 1});
  EXPECT_EQ(s.hover.shadow_size, 10);
  expect_rgba(s.pressed.fill, {0.98f * 0.84f, 0.58f * 0.84f, 0.04f * 0.84f, 1});
  EXPECT_EQ(s.pressed.shadow_size, 2);
  expect_rgba(s.disabled.fill, {0.10f, 0.13f, 0.20f, 0.56f});
  EXPECT_EQ(s.disabled.shadow_size, 0);
}

TEST(Button, PlainStylesAreToned) {
  ButtonLook s = standard_button_look({0.14f, 0.20f, 0.34f, 0.86f});
  ASSERT_FALSE(s.call_to_action);
  // Each channel is scaled and then lifted by a small offset: red 0.14 becomes 0.68 * 0.14 + 0.04
  // = 0.1352. Alpha drops from 0.86 to 0.84.
  expect_rgba(s.normal.fill,
              {0.68f * 0.14f + 0.04f, 0.70f * 0.20f + 0.05f, 0.74f * 0.34f + 0.08f, 0.84f});
  expect_rgba(s.normal.border, {1, 1, 1, 0.22f});
  EXPECT_EQ(s.normal.shadow_size, 4);
  EXPECT_FLOAT_EQ(s.normal.shadow_offset_y, 2);
  EXPECT_STREQ(s.haptic, "light");
  EXPECT_EQ(kit_font_size(14, true), 15);
  EXPECT_EQ(kit_font_size(14, false), 14);
}

TEST(PressFeel, Table) {
  PressFeelStep enter = press_feel_step(PressEvent::enter);
  EXPECT_FLOAT_EQ(enter.scale, 1.035f);
  EXPECT_FLOAT_EQ(enter.scale_sec, 0.08f);
  EXPECT_TRUE(enter.skip_when_disabled);
  PressFeelStep leave = press_feel_step(PressEvent::leave);
  EXPECT_FLOAT_EQ(leave.scale, 1.0f);
  EXPECT_FLOAT_EQ(leave.modulate_sec, 0.09f);
  // Enter and down are skipped on a disabled button, but leave and up are not, so a button
  // disabled while enlarged or pressed can still return to rest.
  EXPECT_FALSE(leave.skip_when_disabled);
  PressFeelStep down = press_feel_step(PressEvent::down);
  EXPECT_FLOAT_EQ(down.scale, 0.94f);
  EXPECT_FLOAT_EQ(down.scale_sec, 0.055f);
  EXPECT_EQ(down.scale_ease, PressFeelStep::Ease::quad_out);
  EXPECT_TRUE(down.skip_when_disabled);
  PressFeelStep up = press_feel_step(PressEvent::up);
  EXPECT_FLOAT_EQ(up.scale_sec, 0.11f);
  EXPECT_FLOAT_EQ(up.modulate_sec, 0.10f);
  // A back-out ease runs past its target before settling, which gives the release a small bounce;
  // the sine-out used for the colour does not overshoot.
  EXPECT_EQ(up.scale_ease, PressFeelStep::Ease::back_out);
  EXPECT_EQ(up.modulate_ease, PressFeelStep::Ease::sine_out);
  EXPECT_FALSE(up.skip_when_disabled);
}

TEST(Toast, HoldThenFade) {
  EXPECT_FLOAT_EQ(toast_alpha(0.0), 1.0f);
  EXPECT_FLOAT_EQ(toast_alpha(3.4), 1.0f);
  // The fade runs from 3.4 s to 4.1 s, so 3.75 s is its midpoint: 1 - 0.35 / 0.7 = 0.5.
  EXPECT_NEAR(toast_alpha(3.75), 0.5f, 1e-5);
  EXPECT_FLOAT_EQ(toast_alpha(4.1), 0.0f);
  // Without a floor at zero the same formula would give about -80 here.
  EXPECT_FLOAT_EQ(toast_alpha(60.0), 0.0f);
}

TEST(Toast, BandAndAuctionColour) {
  // The band is 34 px high and sits 42 px lower only when both flags are set; with either one
  // alone it spans 56 to 90.
  EXPECT_EQ(toast_band(true, true).top, 98);
  EXPECT_EQ(toast_band(true, true).bottom, 132);
  EXPECT_EQ(toast_band(true, false).top, 56);
  EXPECT_EQ(toast_band(false, true).bottom, 90);
  // Under the news strip (58-84 px) and across its span; under the card popup (to 228 px).
  const ToastBand strip = toast_band_under_strip({0, 168}, {1, -384}, 84);
  // The band starts 6 px below the given bottom edge, 84 + 6 = 90, and keeps its 34 px height. The
  // strip's anchors and offsets are carried over so that both span the same width.
  EXPECT_EQ(strip.top, 90);
  EXPECT_EQ(strip.bottom, 124);
  EXPECT_EQ(strip.offset_left, 168);
  EXPECT_EQ(strip.anchor_right, 1);
  EXPECT_EQ(strip.offset_right, -384);
  EXPECT_EQ(toast_band_under_popup(228).top, 234);
  EXPECT_EQ(toast_band_under_popup(228).anchor_right, 1);
  // The colour is derived from the message text alone, in English and Vietnamese, so rewording a
  // status can change its colour.
  expect_rgba(auction_status_color("Not enough gold"), {1.0f, 0.42f, 0.36f, 1});
  expect_rgba(auction_status_color("Giá phải cao hơn 100"), {1.0f, 0.42f, 0.36f, 1});
  expect_rgba(auction_status_color("Listed!"), {0.42f, 1.0f, 0.68f, 1});
}

}  // namespace
}  // namespace zv
