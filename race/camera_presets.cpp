/*
 * Holds the three camera framings and maps any index onto one of them, so a caller may pass a
 * stored value unchecked.
 */
#include "race/camera_presets.h"

namespace zv {

namespace {
constexpr CameraFraming PRESETS[CAMERA_PRESET_COUNT] = {
    {"NEAR", "GẦN", 0.83f, 1.04f, 1.5f},
    {"MID", "TRUNG", 1.0f, 1.24f, 0.0f},
    {"FAR", "XA", 1.20f, 1.52f, 3.0f},
};
bool in_range(int idx) { return idx >= 0 && idx < CAMERA_PRESET_COUNT; }
}  // namespace

const CameraFraming& camera_preset(int idx) {
  return PRESETS[in_range(idx) ? idx : DEFAULT_CAMERA_PRESET];
}

int next_camera_preset(int idx) {
  // From 2 it gives 3 % 3 = 0; a stray 9 is first taken as 0 and so gives 1.
  return ((in_range(idx) ? idx : DEFAULT_CAMERA_PRESET - 1) + 1) % CAMERA_PRESET_COUNT;
}

}  // namespace zv
