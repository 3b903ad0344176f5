// race/camera_presets.h: the chase camera's three distance presets (near, mid, far). The chase
// camera and the race's start camera frame the own kart by them; the HUD's camera button cycles
// the index the placement keeps.
#pragma once

namespace zv {

// A CameraPreset: what the chase camera and the race's start camera take from it.
struct CameraFraming {
  const char* name_en;
  const char* name_vi;
  float distance_factor;  // times the 2.95 m follow distance
  float height;           // m above the kart
  float fov_add_deg;      // added to the chase camera's field of view
};
constexpr int CAMERA_PRESET_COUNT = 3;
constexpr int DEFAULT_CAMERA_PRESET = 1;  // mid
// The preset of an index 0 near, 1 mid, 2 far; any other index reads as mid.
const CameraFraming& camera_preset(int idx);
// The preset after idx: 0 -> 1 -> 2 -> 0; an index out of range starts again from mid.
int next_camera_preset(int idx);

}  // namespace zv
