// Race times as text and the chase camera's presets.
#include "presentation/race_time.h"

#include <gtest/gtest.h>

#include <limits>

namespace zv {
namespace {

TEST(FmtMs, Table) {
  struct Row {
    int64_t ms;
    const char* text;
  } rows[] = {
      {0, "00:00.00"},
      {9, "00:00.00"},
      {10, "00:00.01"},
      {3500, "00:03.50"},
      {9999, "00:09.99"},  // hundredths cut, not rounded
      {59999, "00:59.99"},
      {60000, "01:00.00"},
      {99999, "01:39.99"},
      {5999999, "99:59.99"},
      {6000000, "100:00.00"},  // minutes are not capped
      {-1, "00:00.00"},        // a negative time reads as 0
      {-90061, "00:00.00"},
      {std::numeric_limits<int64_t>::min(), "00:00.00"},
      {std::numeric_limits<int64_t>::max(), "153722867280912:55.80"},
  };
  for (const Row& r : rows) EXPECT_EQ(fmt_ms(r.ms), r.text) << r.ms;
}

TEST(CameraPresets, TableValues) {
  const CameraPresetSpec& near = camera_preset(0);
  EXPECT_STREQ(near.name_en, "NEAR");
  EXPECT_STREQ(near.name_vi, "GẦN");
  EXPECT_FLOAT_EQ(near.distance_factor, 0.83f);
  EXPECT_FLOAT_EQ(near.height, 1.04f);
  EXPECT_FLOAT_EQ(near.fov_add_deg, 1.5f);
  const CameraPresetSpec& mid = camera_preset(1);
  EXPECT_STREQ(mid.name_en, "MID");
  EXPECT_STREQ(mid.name_vi, "TRUNG");
  EXPECT_FLOAT_EQ(mid.distance_factor, 1.0f);
  EXPECT_FLOAT_EQ(mid.height, 1.24f);
  EXPECT_FLOAT_EQ(mid.fov_add_deg, 0.0f);
  const CameraPresetSpec& far = camera_preset(2);
  EXPECT_STREQ(far.name_en, "FAR");
  EXPECT_STREQ(far.name_vi, "XA");
  EXPECT_FLOAT_EQ(far.distance_factor, 1.20f);
  EXPECT_FLOAT_EQ(far.height, 1.52f);
  EXPECT_FLOAT_EQ(far.fov_add_deg, 3.0f);
  // An index from nowhere reads as mid rather than past the table.
  EXPECT_EQ(&camera_preset(-1), &mid);
  EXPECT_EQ(&camera_preset(3), &mid);
}

TEST(CameraPresets, CycleFromTheDefault) {
  int idx = DEFAULT_CAMERA_PRESET;
  std::vector<std::string> names;
  for (int i = 0; i < 4; ++i) {
    idx = next_camera_preset(idx);
    names.push_back(camera_preset(idx).name_en);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"FAR", "NEAR", "MID", "FAR"}));
  EXPECT_EQ(next_camera_preset(7), 1);
  EXPECT_EQ(next_camera_preset(-5), 1);
}

}  // namespace
}  // namespace zv
