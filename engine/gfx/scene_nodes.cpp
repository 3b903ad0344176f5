/*
 * Stores and resolves per-surface materials, builds mesh and label nodes under a parent, copies
 * nodes by type, and holds the process-wide label font. Each clone_self() makes a fresh node, lets
 * copy_base_to() fill the shared Node3D part, then assigns its own fields one by one. A field
 * added to one of these classes therefore keeps its default in clones until it is assigned there
 * too.
 */
#include "engine/gfx/scene_nodes.h"

#include "engine/text/font.h"

namespace zv::gfx {

void MeshInstance3D::set_surface_override_material(size_t surface, MaterialRef m) {
  if (surface > 4096) return;  // a surface index this large is a caller's fault
  // Grows only as far as needed: setting surface 2 on an empty list gives three slots, with 0 and
  // 1 null, which read as no override.
  if (surface >= surface_overrides.size()) surface_overrides.resize(surface + 1);
  surface_overrides[surface] = std::move(m);
}

MaterialRef MeshInstance3D::get_surface_override_material(size_t surface) const {
  return surface < surface_overrides.size() ? surface_overrides[surface] : nullptr;
}

// A null entry in surface_overrides falls through to the mesh's own material, so storing null
// undoes an override. The result can still be null, so callers must check it.
MaterialRef MeshInstance3D::get_active_material(size_t surface) const {
  if (material_override) return material_override;
  if (surface < surface_overrides.size() && surface_overrides[surface])
    return surface_overrides[surface];
  if (mesh && surface < mesh->surfaces.size()) return mesh->surfaces[surface].material;
  return nullptr;
}

MeshInstance3D* add_mesh(Node3D& parent, const char* name, MeshRef mesh, Vec3 pos, Vec3 rot,
                         Vec3 scale) {
  auto* n = parent.add_child(make_node<MeshInstance3D>(name));
  n->mesh = std::move(mesh);
  n->position = pos;
  n->rotation = rot;
  n->scale = scale;
  return n;
}

Label3D* add_label(Node3D& parent, const char* name, std::string text, int font_size,
                   float pixel_size, int outline, Vec3 pos) {
  auto* l = parent.add_child(make_node<Label3D>(name));
  l->text = std::move(text);
  l->font_size = font_size;
  l->pixel_size = pixel_size;
  l->outline_size = outline;
  l->position = pos;
  return l;
}

std::unique_ptr<Node3D> MeshInstance3D::clone_self() const {
  auto n = std::make_unique<MeshInstance3D>();
  copy_base_to(*n);
  n->mesh = mesh;
  n->material_override = material_override;
  n->surface_overrides = surface_overrides;
  n->extra_cull_margin = extra_cull_margin;
  n->cast_shadow = cast_shadow;
  return n;
}

std::unique_ptr<Node3D> Camera3D::clone_self() const {
  auto n = std::make_unique<Camera3D>();
  copy_base_to(*n);
  n->fov = fov;
  n->near = near;
  n->far = far;
  return n;
}

std::unique_ptr<Node3D> Light3D::clone_self() const {
  // The light type goes through the constructor; the remaining fields are assigned below.
  auto n = std::make_unique<Light3D>(type);
  copy_base_to(*n);
  n->color = color;
  n->energy = energy;
  n->shadow_enabled = shadow_enabled;
  n->range = range;
  n->attenuation = attenuation;
  n->spot_angle = spot_angle;
  n->spot_attenuation = spot_attenuation;
  n->shadow_max_distance = shadow_max_distance;
  return n;
}

std::unique_ptr<Node3D> Label3D::clone_self() const {
  auto n = std::make_unique<Label3D>();
  copy_base_to(*n);
  n->text = text;
  // Shares the font object; a null font stays null, so the clone keeps following the default.
  n->font = font;
  n->font_size = font_size;
  n->pixel_size = pixel_size;
  n->outline_size = outline_size;
  n->modulate = modulate;
  n->outline_modulate = outline_modulate;
  n->billboard = billboard;
  n->fixed_size = fixed_size;
  n->no_depth_test = no_depth_test;
  n->double_sided = double_sided;
  return n;
}

std::unique_ptr<Node3D> WorldEnvironment::clone_self() const {
  auto n = std::make_unique<WorldEnvironment>();
  copy_base_to(*n);
  n->environment = environment;
  return n;
}

namespace {
// Built on first use, so it is ready even for calls made during static initialisation. It holds
// null until a font is set.
std::shared_ptr<text::Font>& label_font() {
  static std::shared_ptr<text::Font> f;
  return f;
}
}  // namespace

void set_default_label_font(std::shared_ptr<text::Font> font) { label_font() = std::move(font); }
const std::shared_ptr<text::Font>& default_label_font() { return label_font(); }

}  // namespace zv::gfx
