// Race times as text and the chase camera's presets.
#include "presentation/race_time.h"

#include <gtest/gtest.h>

#include <limits>

#include "race/camera_presets.h"

namespace zv {
namespace {

// Holds two small lookups to literal tables: milliseconds to minutes, seconds and hundredths, and
// a preset index to its camera framing. Both accept input out of range, a negative time reading as
// zero and a stray index as mid. The cycle test then steps through the presets, feeding each index
// back in to get the next.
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
  // The largest value shows that the arithmetic stays within 64 bits: 153722867280912 minutes
  // leave 55807 ms, cut to 55.80.
  for (const Row& r : rows) EXPECT_EQ(fmt_ms(r.ms), r.text) << r.ms;
}

TEST(CameraPresets, TableValues) {
  struct Row {
    const char* en;
    const char* vi;
    float distance, height, fov_add;
  };
  const Row rows[CAMERA_PRESET_COUNT] = {
      {"NEAR", "GẦN", 0.83f, 1.04f, 1.5f},
      {"MID", "TRUNG", 1.0f, 1.24f, 0.0f},
      {"FAR", "XA", 1.20f, 1.52f, 3.0f},
  };
  for (int i = 0; i < CAMERA_PRESET_COUNT; ++i) {
    const CameraFraming& p = camera_preset(i);
    EXPECT_STREQ(p.name_en, rows[i].en) << i;
    EXPECT_STREQ(p.name_vi, rows[i].vi) << i;
    EXPECT_FLOAT_EQ(p.distance_factor, rows[i].distance) << i;
    EXPECT_FLOAT_EQ(p.height, rows[i].height) << i;
    EXPECT_FLOAT_EQ(p.fov_add_deg, rows[i].fov_add) << i;
  }
  // An index from nowhere reads as mid rather than past the table.
  EXPECT_EQ(&camera_preset(-1), &camera_preset(1));
  // Addresses are compared, so the fallback must be the very table entry and not a copy.
  EXPECT_EQ(&camera_preset(3), &camera_preset(1));
}

TEST(CameraPresets, CycleFromTheDefault) {
  int idx = DEFAULT_CAMERA_PRESET;
  std::vector<std::string> names;
  for (int i = 0; i < 4; ++i) {
    idx = next_camera_preset(idx);
    names.push_back(camera_preset(idx).name_en);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"FAR", "NEAR", "MID", "FAR"}));
  // A stray index lands on mid itself; it is not read as mid and then stepped on to 2.
  EXPECT_EQ(next_camera_preset(7), 1);
  EXPECT_EQ(next_camera_preset(-5), 1);
}

}  // namespace
}  // namespace zv
