// The drawable and scene-setting node types: mesh instances, cameras, lights, 3D text labels and
// the world environment (sky, ambient light, fog, tone mapping, glow, colour adjustment).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/gfx/mesh.h"
#include "engine/gfx/node.h"

namespace zv::text {
class Font;
}

namespace zv::gfx {

class MeshInstance3D : public Node3D {
 public:
  explicit MeshInstance3D(std::string name = {})
      : Node3D(NodeKind::mesh_instance, std::move(name)) {}
  static bool matches(NodeKind k) { return k == NodeKind::mesh_instance; }

  MeshRef mesh;
  MaterialRef material_override;   // replaces every surface's material when set
  float extra_cull_margin = 0.0f;  // metres added around the box when culling
  bool cast_shadow = true;

  // Per-surface override (null: none); out-of-range indices read as null.
  void set_surface_override_material(size_t surface, MaterialRef m);
  MaterialRef get_surface_override_material(size_t surface) const;
  // The material a surface draws with: instance override, surface override, mesh material.
  MaterialRef get_active_material(size_t surface) const;
  std::vector<MaterialRef> surface_overrides;

 protected:
  std::unique_ptr<Node3D> clone_self() const override;
};

// A mesh node added under `parent` and placed; the caller sets materials and the rest.
MeshInstance3D* add_mesh(Node3D& parent, const char* name, MeshRef mesh, Vec3 pos = {},
                         Vec3 rot = {}, Vec3 scale = {1, 1, 1});

class Camera3D : public Node3D {
 public:
  explicit Camera3D(std::string name = {}) : Node3D(NodeKind::camera, std::move(name)) {}
  static bool matches(NodeKind k) { return k == NodeKind::camera; }

  float fov = 75.0f;  // vertical field of view, degrees
  float near = 0.05f;
  float far = 4000.0f;

  Mat4 view_matrix() const { return inverse(global_transform()); }
  Mat4 projection(float aspect) const { return perspective(fov, aspect, near, far); }

 protected:
  std::unique_ptr<Node3D> clone_self() const override;
};

enum class LightType : uint8_t { directional, omni, spot };

class Light3D : public Node3D {
 public:
  explicit Light3D(LightType t = LightType::omni, std::string name = {})
      : Node3D(NodeKind::light, std::move(name)), type(t) {}
  static bool matches(NodeKind k) { return k == NodeKind::light; }

  LightType type;
  Color color{1, 1, 1, 1};
  float energy = 1.0f;
  bool shadow_enabled = false;  // honoured for the directional light
  float range = 5.0f;           // omni and spot
  float attenuation = 1.0f;     // falloff exponent over the range
  float spot_angle = 45.0f;     // half-angle of the cone, degrees
  float spot_attenuation = 1.0f;
  float shadow_max_distance = 80.0f;  // directional: shadows fitted to this much of the view

 protected:
  std::unique_ptr<Node3D> clone_self() const override;
};

class Label3D : public Node3D {
 public:
  explicit Label3D(std::string name = {}) : Node3D(NodeKind::label, std::move(name)) {}
  static bool matches(NodeKind k) { return k == NodeKind::label; }

  std::string text;
  std::shared_ptr<text::Font> font;  // null: the default label font (set_default_label_font)
  int font_size = 32;                // em size in atlas pixels
  float pixel_size = 0.005f;  // metres per atlas pixel (or per screen-height unit when fixed)
  int outline_size = 12;
  Color modulate{1, 1, 1, 1};
  Color outline_modulate{0, 0, 0, 1};
  Billboard billboard = Billboard::disabled;
  bool fixed_size = false;     // same size on screen whatever the distance
  bool no_depth_test = false;  // drawn over everything
  bool double_sided = true;

 protected:
  std::unique_ptr<Node3D> clone_self() const override;
};

// A text label added under `parent` at `pos` with its text, size and outline; the caller sets the
// rest.
Label3D* add_label(Node3D& parent, const char* name, std::string text, int font_size,
                   float pixel_size, int outline, Vec3 pos);

void set_default_label_font(std::shared_ptr<text::Font> font);
const std::shared_ptr<text::Font>& default_label_font();

struct ProceduralSky {
  Color top{0.385f, 0.454f, 0.55f, 1};
  Color horizon{0.646f, 0.656f, 0.67f, 1};
  Color ground_horizon{0.646f, 0.656f, 0.67f, 1};
  Color ground_bottom{0.2f, 0.169f, 0.133f, 1};
  float energy = 1.0f;
  float curve = 0.15f;         // how fast the sky colours leave the horizon
  float ground_curve = 0.02f;  // the same below the horizon
};

enum class ToneMap : uint8_t { linear, aces };
enum class AmbientSource : uint8_t { sky, color, disabled };
enum class ReflectionSource : uint8_t { sky, disabled };

struct Environment {
  std::optional<ProceduralSky> sky;  // none: the background colour
  Color background_color{0, 0, 0, 1};

  AmbientSource ambient_source = AmbientSource::sky;
  float ambient_sky_contribution = 1.0f;  // share of the sky in the ambient light (0..1)
  Color ambient_color{0, 0, 0, 1};
  float ambient_energy = 1.0f;
  ReflectionSource reflection_source = ReflectionSource::sky;

  bool fog_enabled = false;
  Color fog_color{0.5f, 0.6f, 0.7f, 1};
  float fog_density = 0.01f;  // exponential fog; used when fog_depth_end <= fog_depth_begin
  float fog_depth_begin = 0.0f;
  float fog_depth_end = 0.0f;   // above begin: linear fog from begin to end
  float fog_sky_affect = 1.0f;  // how much of the fog colour covers the sky

  ToneMap tonemap = ToneMap::linear;
  float exposure = 1.0f;

  bool glow_enabled = false;
  float glow_intensity = 0.8f;
  float glow_strength = 1.0f;
  float glow_bloom = 0.0f;  // share of the whole image that blooms, threshold or not
  float glow_hdr_threshold = 1.0f;

  bool adjustment_enabled = false;
  float brightness = 1.0f, contrast = 1.0f, saturation = 1.0f;
};

class WorldEnvironment : public Node3D {
 public:
  explicit WorldEnvironment(std::string name = {})
      : Node3D(NodeKind::world_environment, std::move(name)) {}
  static bool matches(NodeKind k) { return k == NodeKind::world_environment; }
  Environment environment;

 protected:
  std::unique_ptr<Node3D> clone_self() const override;
};

}  // namespace zv::gfx
