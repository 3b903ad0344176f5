// The minimum width a button gets for its text.
#include <gtest/gtest.h>

#include <string>

#include "core/i18n.h"

namespace zv {
namespace {

// A font where every byte is 7 px wide at size 13 and scales with the size.
struct MeasureLog {
  std::string text;
  float size = -1;
};

I18n with_measure(MeasureLog& log) {
  return I18n(I18nDeps{.measure = [&log](std::string_view text, float size) {
    log.text = std::string(text);
    log.size = size;
    return static_cast<float>(text.size()) * 7.0f * size / 13.0f;
  }});
}

TEST(FitButton, ShortTextGetsTheNarrowestWidth) {
  MeasureLog log;
  I18n i18n = with_measure(log);
  EXPECT_EQ(i18n.fit_button_min_width("OK", 13), 84.0f);
  EXPECT_EQ(i18n.fit_button_min_width("", 13, 0.0f), 84.0f);
}

TEST(FitButton, LongTextGetsItsWidthPlusTheMargin) {
  MeasureLog log;
  I18n i18n = with_measure(log);
  // 20 bytes * 7 px = 140 px, plus the default margin 20.
  EXPECT_EQ(i18n.fit_button_min_width("12345678901234567890", 13), 160.0f);
  EXPECT_EQ(i18n.fit_button_min_width("12345678901234567890", 13, 18.0f), 158.0f);
  EXPECT_EQ(log.text, "12345678901234567890");
}

TEST(FitButton, UnsetThemeFontSizeMeasuresAt13) {
  MeasureLog log;
  I18n i18n = with_measure(log);
  i18n.fit_button_min_width("x", 0);
  EXPECT_EQ(log.size, 13);
  i18n.fit_button_min_width("x", -4);
  EXPECT_EQ(log.size, 13);
  i18n.fit_button_min_width("x", 18);
  EXPECT_EQ(log.size, 18);
}

TEST(FitButton, WithoutAFontOnlyTheTextIsSet) {
  I18n i18n;
  EXPECT_EQ(i18n.fit_button_min_width("► ĐĂNG NHẬP VÀO ĐUA", 13), std::nullopt);
}

TEST(FitButton, PureRules) {
  EXPECT_EQ(fit_min_width(50.0f, 20.0f), 84.0f);
  EXPECT_EQ(fit_min_width(64.0f, 20.0f), 84.0f);
  EXPECT_EQ(fit_min_width(64.5f, 20.0f), 84.5f);
  EXPECT_EQ(fit_font_size(0), 13);
  EXPECT_EQ(fit_font_size(1), 1);
}

}  // namespace
}  // namespace zv
