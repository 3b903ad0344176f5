// GLSL ES 3.00 sources of the renderer (the same text runs on WebGL2).
#pragma once

namespace zv::gfx::shaders {

extern const char* const SCENE_VS;   // meshes, billboards and labels
extern const char* const SCENE_FS;   // lit PBR, unshaded and label shading, fog
extern const char* const SHADOW_VS;  // depth only
extern const char* const SHADOW_FS;
extern const char* const FULLSCREEN_VS;
extern const char* const SKY_FS;        // procedural sky behind everything
extern const char* const BRIGHT_FS;     // glow source: what exceeds the HDR threshold
extern const char* const BLUR_FS;       // separable gaussian
extern const char* const COMPOSITE_FS;  // glow, exposure, tone mapping, adjustments, sRGB

}  // namespace zv::gfx::shaders
