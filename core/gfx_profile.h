// Applying a graphics profile to the viewport, camera, sky and lights, and tuning the materials
// of freshly placed models by the kind of model.
#pragma once

#include <string>
#include <string_view>

#include "core/graphics_rules.h"
#include "engine/gfx/node.h"

namespace zv {

class Main;

// What the renderer reads from the viewport each frame.
struct ViewportSettings {
  float render_scale = 1.0f;  // 3D render scale
  int msaa = 0;               // samples, 0 off
};

class GfxProfile {
 public:
  explicit GfxProfile(Main& m) : m_(m) {}
  // Profiles
  // Sets the viewport, camera range, tone mapping and glow, sun shadows and exhaust lights for
  // a profile; an unknown name applies "quality".
  void _apply_graphics_profile(std::string_view name);
  // The shadow rule of the profile in force for the current screen state (entering a state
  // other than "racing" restores the lobby's shadows).
  void apply_sun_shadow_rule();
  // Materials
  // Tunes every standard material under root once per call (shared materials once); no root
  // does nothing. Modes: "kart" (default), "char", "wing", "track_dark", "track".
  void _enhance_model_materials(gfx::Node3D* root, std::string_view mode = "kart");

  std::string _gfx_profile = "quality";  // the profile in force
  bool _high_graphics = true;            // false exactly under "perf"
  ViewportSettings viewport;

 private:
  Main& m_;
};

}  // namespace zv
