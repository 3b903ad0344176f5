// Fitting real buttons: their theme's font and font size, and what happens without a font.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/i18n.h"
#include "engine/text/font.h"
#include "engine/ui/theme.h"
#include "engine/ui/widgets.h"

namespace zv {
namespace {

// The set is loaded on the first call and kept in a function-local static, so later tests measure
// with the same faces and the returned reference stays valid while they run.
const text::FontSet& ui_fonts() {
  static const text::FontSet fonts =
      text::load_font_set(std::string(ZV_BUILD_DIR) + "/assets_root/assets/fonts");
  return fonts;
}

class FitButtonFont : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here ends SetUp and gtest skips the test body, so no test reaches
    // ui_fonts().regular without loaded fonts.
    ASSERT_TRUE(ui_fonts().ok()) << "packaged fonts missing: build the zv_static_assets target";
    theme = ui::Theme::make_default(ui_fonts());
    theme->font_size = 0;  // an unset theme size: fitting measures at 13
    button.set_theme(theme);
    // Width 0 and height 44 are the start values: a width seen later comes from the fit, and the
    // 44 has to survive it.
    button.set_custom_minimum_size({0, 44});
    i18n.set_lang("vi");
  }
  std::shared_ptr<ui::Theme> theme;
  ui::Button button;
  I18n i18n;
};

TEST_F(FitButtonFont, WidensToTheTextPlusMarginAndKeepsTheHeight) {
  const std::string login = i18n.t("btn_login");  // "► ĐĂNG NHẬP VÀO ĐUA": ► from the symbols face
  const float width = ui_fonts().regular->measure(login, 13.0f);
  // Guards the equality below: above 100 px the text plus 18 clears the 84 px floor, so the sum
  // itself is tested.
  ASSERT_GT(width, 100.0f);
  i18n.fit_button(button, login, 18.0f);
  EXPECT_EQ(button.text(), login);
  EXPECT_FLOAT_EQ(button.custom_minimum_size().x, width + 18.0f);
  EXPECT_FLOAT_EQ(button.custom_minimum_size().y, 44.0f);
}

TEST_F(FitButtonFont, MeasuresAtTheButtonsOwnFontSize) {
  // The theme's size is still 0 here, so a result measured at 26 can only come from the button's
  // own setting.
  button.set_font_size(26);
  const std::string reg = i18n.t("btn_register");
  i18n.fit_button(button, reg, 16.0f);
  EXPECT_FLOAT_EQ(button.custom_minimum_size().x,
                  std::max(84.0f, ui_fonts().regular->measure(reg, 26.0f) + 16.0f));
}

TEST_F(FitButtonFont, ShortTextGetsTheNarrowestWidth) {
  i18n.fit_button(button, "OK");
  EXPECT_FLOAT_EQ(button.custom_minimum_size().x, 84.0f);
  // A later, longer text widens it again; a shorter one narrows it back.
  i18n.fit_button(button, i18n.t("login_hint"));
  EXPECT_GT(button.custom_minimum_size().x, 200.0f);
  i18n.fit_button(button, "X");
  EXPECT_FLOAT_EQ(button.custom_minimum_size().x, 84.0f);
}

TEST(FitButtonNoFont, OnlyTheTextIsSet) {
  ui::Button button;
  button.set_theme(ui::Theme::make_default(text::FontSet{}));
  button.set_custom_minimum_size({10, 30});
  I18n i18n;
  i18n.fit_button(button, "► START RACE!");
  EXPECT_EQ(button.text(), "► START RACE!");
  // 10 lies below the 84 px floor, so finding it unchanged shows that without a font the width is
  // not even raised to the minimum.
  EXPECT_FLOAT_EQ(button.custom_minimum_size().x, 10.0f);
  EXPECT_FLOAT_EQ(button.custom_minimum_size().y, 30.0f);
}

TEST(FitButtonNoFont, InjectedMeasurementStandsInForTheFont) {
  ui::Button button;
  button.set_theme(ui::Theme::make_default(text::FontSet{}));
  I18n i18n(I18nDeps{.measure = [](std::string_view s, float size) {
    return static_cast<float>(s.size()) * size;
  }});
  button.set_font_size(10);
  i18n.fit_button(button, "0123456789");  // 10 bytes * 10 px + 20
  EXPECT_FLOAT_EQ(button.custom_minimum_size().x, 120.0f);
  EXPECT_FALSE(font_text_measure(nullptr));
}

}  // namespace
}  // namespace zv
