// Metallic-roughness PBR material. Materials are shared by pointer: copies of a model share them,
// so a change shows on every user; duplicate() makes an independent one.
//
// Defaults are the renderer's: lit, opaque, mix blending, back faces culled, metallic 0,
// roughness 1, emission off; an emission switched on without a strength has strength 1.
#pragma once

#include <memory>
#include <string>

#include "engine/gfx/image.h"
#include "engine/gfx/math.h"

namespace zv::gfx {

enum class Shading : uint8_t { lit, unshaded };
enum class Transparency : uint8_t { opaque, alpha, alpha_scissor };
enum class BlendMode : uint8_t { mix, add };  // add: added onto what lies behind
enum class CullMode : uint8_t { back, front, disabled };
enum class Billboard : uint8_t { disabled, enabled, fixed_y };  // fixed_y turns about y only
enum class TextureFilter : uint8_t { nearest, linear, linear_mipmap_aniso };

struct Material {
  std::string name{};
  bool is_standard = true;  // a standard PBR material (the only kind model tuning touches)

  Color albedo{1, 1, 1, 1};
  TextureId albedo_texture{};
  bool vertex_color_use_as_albedo = false;

  float metallic = 0.0f;
  float roughness = 1.0f;
  float specular = 0.5f;
  TextureId metallic_texture{};   // sampled from the blue channel (glTF packing)
  TextureId roughness_texture{};  // sampled from the green channel
  TextureId normal_texture{};
  float normal_scale = 1.0f;
  TextureId occlusion_texture{};    // ambient occlusion from the red channel (glTF packing)
  float occlusion_strength = 1.0f;  // 0..1: how much of it darkens the light from the sky

  bool emission_enabled = false;
  Color emission{0, 0, 0, 1};
  float emission_energy = 1.0f;
  TextureId emission_texture{};

  bool clearcoat_enabled = false;
  float clearcoat = 1.0f;
  float clearcoat_roughness = 0.5f;

  bool rim_enabled = false;
  float rim = 1.0f;
  float rim_tint = 0.5f;

  Shading shading = Shading::lit;
  Transparency transparency = Transparency::opaque;
  float alpha_scissor = 0.5f;
  BlendMode blend = BlendMode::mix;
  CullMode cull = CullMode::back;
  Billboard billboard = Billboard::disabled;
  bool no_depth_test = false;  // drawn over everything (overlays)
  TextureFilter filter = TextureFilter::linear_mipmap_aniso;

  // Queue the material is drawn in: blended materials go after opaque ones.
  bool is_blended() const { return transparency == Transparency::alpha || blend == BlendMode::add; }
  std::shared_ptr<Material> duplicate() const { return std::make_shared<Material>(*this); }
};

using MaterialRef = std::shared_ptr<Material>;

// Builds a material with designated initializers: make_material({.albedo = {1, 0, 0, 1}}).
inline MaterialRef make_material(const Material& m = {}) { return std::make_shared<Material>(m); }

}  // namespace zv::gfx
