// Button fitting measured with the packaged UI font.
#include <gtest/gtest.h>

#include <string>

#include "core/i18n.h"
#include "engine/text/font.h"

namespace zv {
namespace {

text::FontSet load_ui_fonts() {
  return text::load_font_set(std::string(ZV_BUILD_DIR) + "/assets_root/assets/fonts");
}

TEST(FitButtonFont, MeasuresTheLoginButtonsWithTheRealFont) {
  text::FontSet fonts = load_ui_fonts();
  ASSERT_TRUE(fonts.ok()) << "packaged fonts missing: build the zv_static_assets target";
  I18n i18n(I18nDeps{.measure = font_text_measure(fonts.regular)});
  i18n.set_lang("vi");
  const std::string login = i18n.t("btn_login");  // "► ĐĂNG NHẬP VÀO ĐUA": the symbol face draws ►
  const float width = fonts.regular->measure(login, 13.0f);
  ASSERT_GT(width, 100.0f);
  EXPECT_FLOAT_EQ(*i18n.fit_button_min_width(login, 0, 18.0f), width + 18.0f);
  // Twice the size is twice the width, so the theme size really reaches the measurement.
  EXPECT_FLOAT_EQ(*i18n.fit_button_min_width(login, 26, 0.0f),
                  fonts.regular->measure(login, 26.0f));
  EXPECT_EQ(i18n.fit_button_min_width("OK", 13), 84.0f);
}

TEST(FitButtonFont, NullFontMeansNoMeasurement) {
  EXPECT_FALSE(font_text_measure(nullptr));
  I18n i18n(I18nDeps{.measure = font_text_measure(nullptr)});
  EXPECT_EQ(i18n.fit_button_min_width("► START RACE!", 13), std::nullopt);
}

}  // namespace
}  // namespace zv
