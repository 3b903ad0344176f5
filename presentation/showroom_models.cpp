// The showroom's previews, refreshed by group from the equipped set: an unchanged group keeps its
// nodes, materials and animation state; a changed one is replaced whole with its one shadow.
#include "core/asset_mgr.h"
#include "core/gfx_profile.h"
#include "core/main.h"
#include "engine/gfx/primitives.h"
#include "presentation/kart_cosmetics.h"
#include "presentation/racer_face.h"
#include "presentation/showroom.h"
#include "race/racer_nodes.h"

namespace zv {
namespace {

using gfx::deg_to_rad;
using gfx::Node3D;
using gfx::Vec3;

// Shadows are found again by these names alone, so add_shadow and free_turntable_child must be
// given the same one.
constexpr const char* KART_SHADOW = "ShowroomKartShadow";
constexpr const char* RACER_SHADOW = "ShowroomRacerShadow";

// Frees the node together with what hangs under it, then empties the reference; an already empty
// one is fine.
void free_node(gfx::NodeRef<>& ref) {
  if (Node3D* n = ref.get()) n->free();
  ref.reset();
}

}  // namespace

// The ids start at -1, so the first call with ordinary ids builds all three groups. A new tail or
// underpan reloads the kart as well, because balloon and glow are its children.
void Showroom::_refresh_showroom_models(int64_t kart_id, const std::string& variant, int64_t pet_id,
                                        int64_t glass_id, int64_t tail_id, int64_t wing_id,
                                        int64_t underpan_id) {
  if (kart_id != _shown_kart_id || tail_id != _shown_tail_id || underpan_id != _shown_underpan_id)
    refresh_kart(kart_id, tail_id, underpan_id);
  // Replaced before the comparison, so "" after "boy_1" counts as no change.
  const std::string v = variant.empty() ? "boy_1" : variant;
  if (v != _shown_variant || glass_id != _shown_glass_id || wing_id != _shown_wing_id)
    refresh_racer(v, glass_id, wing_id);
  if (pet_id != _shown_pet_id) refresh_pet(pet_id);
}

void Showroom::refresh_kart(int64_t kart_id, int64_t tail_id, int64_t underpan_id) {
  // Remembered first: a model that fails to load is not tried again until an id changes.
  _shown_kart_id = kart_id;
  _shown_tail_id = tail_id;
  _shown_underpan_id = underpan_id;
  free_node(preview_kart_node);
  free_turntable_child(KART_SHADOW);
  // The rig, balloon and glow belonged to the kart just freed. They are cleared before any early
  // return, so the idle animation finds them empty if no new kart arrives.
  _showroom_kart_rig = KartRig{};
  _showroom_balloon_node.reset();
  _showroom_underglow_node.reset();
  Node3D* table = turntable_node.get();
  if (!table) return;
  std::unique_ptr<Node3D> model =
      m_.assets.instantiate_3d(jstr(m_.assets.find_kart(kart_id), "modelPath"));
  if (!model) return;
  // The lift puts the wheels on the turntable top's upper face, where the racer stands too.
  const float g =
      static_cast<float>(m_.racers._compute_kart_ground_offset(model.get(), kart_id, 1.0)) + 0.025f;
  model->position = {-0.24f, g, 0};
  model->rotation.y = deg_to_rad(-32.0f);
  Node3D* kart = table->add_child(std::move(model));
  // Taken after add_child, which has moved ownership to the turntable; the reference only observes
  // the node.
  preview_kart_node = kart;
  // This and the rig search run before glow and balloon are added, so they see only the kart
  // model's own nodes.
  m_.graphics._enhance_model_materials(kart, "kart");
  _showroom_kart_rig = Main::_extract_kart_rig(kart);
  // Same x, z and yaw as the kart, and 0.005 above the table's face at 0.025, so the two surfaces
  // do not flicker through each other. It hangs on the table, not the kart, and so is freed
  // separately.
  add_shadow(KART_SHADOW, {1.92f, 2.75f}, {-0.24f, 0.030f, 0}, -32.0f, 0.72f);
  // A builder that returns null leaves the reference empty, and the animation skips that part.
  if (auto glow = KartCosmetics::_build_kart_underglow_3d(kart_id, underpan_id))
    _showroom_underglow_node = kart->add_child(std::move(glow));
  if (auto balloon = KartCosmetics::_build_tail_balloon_3d(tail_id))
    _showroom_balloon_node = kart->add_child(std::move(balloon));
}

void Showroom::refresh_racer(const std::string& variant, int64_t glass_id, int64_t wing_id) {
  _shown_variant = variant;
  _shown_glass_id = glass_id;
  _shown_wing_id = wing_id;
  free_node(preview_racer_node);
  free_turntable_child(RACER_SHADOW);
  _showroom_head_node.reset();
  _showroom_wing_node.reset();
  Node3D* table = turntable_node.get();
  if (!table) return;
  std::unique_ptr<Node3D> model =
      m_.assets.instantiate_3d("assets/models/chars/racer_" + variant + ".glb");
  if (!model) return;
  model->scale = {0.76f, 0.76f, 0.76f};
  model->position = {0.78f, 0.025f, 0.16f};
  model->rotation.y = deg_to_rad(-14.0f);
  Node3D* racer = table->add_child(std::move(model));
  preview_racer_node = racer;
  // Done before face, glasses and wing are attached, so their own materials are not touched by
  // this pass.
  m_.graphics._enhance_model_materials(racer, "char");
  // Empty when the model has no such node; the head then simply does not sway.
  _showroom_head_node = racer->find_descendant(RacerFace::HEAD_NODE);
  RacerFace::_attach_sunglasses_3d(racer, glass_id, variant);
  _showroom_wing_node = m_.kart_cosmetics._attach_wing_3d(racer, wing_id, false);
  add_shadow(RACER_SHADOW, {0.78f, 0.78f}, {0.78f, 0.030f, 0.16f}, 0.0f, 0.62f);
}

void Showroom::refresh_pet(int64_t pet_id) {
  _shown_pet_id = pet_id;
  // Comes before the lookup, so an id without a model path clears the old pet.
  free_node(preview_pet_node);
  Node3D* table = turntable_node.get();
  const Json pet = m_.assets.find_pet(pet_id);
  const std::string path = jstr(pet, "modelPath");
  if (!table || path.empty()) return;
  std::unique_ptr<Node3D> model = m_.assets.instantiate_3d(path);
  if (!model) return;
  model->scale = {0.56f, 0.56f, 0.56f};
  // The height is only a start value: the idle animation hovers the pet between 0.72 and 0.84.
  model->position = {1.16f, 0.78f, 0.24f};
  model->rotation.y = deg_to_rad(-18.0f);
  Node3D* placed = table->add_child(std::move(model));
  preview_pet_node = placed;
  m_.graphics._enhance_model_materials(placed, "char");
}

gfx::MeshInstance3D* Showroom::add_shadow(const char* name, gfx::Vec2 size, Vec3 pos, float yaw_deg,
                                          float alpha) {
  Node3D* table = turntable_node.get();
  if (!table) return nullptr;
  // The table owns the new node, so the returned pointer is valid only until the shadow is freed.
  auto* n = table->add_child(gfx::make_node<gfx::MeshInstance3D>(name));
  n->mesh = gfx::make_plane(
      size, gfx::make_material({.albedo = {0, 0, 0, alpha},
                                .albedo_texture = m_.racers._get_contact_shadow_tex(),
                                .shading = gfx::Shading::unshaded,
                                .transparency = gfx::Transparency::alpha}));
  // The plane is itself the drawn shadow, so it must not throw a second one.
  n->cast_shadow = false;
  n->position = pos;
  n->rotation.y = deg_to_rad(yaw_deg);
  return n;
}

void Showroom::free_turntable_child(const char* name) {
  Node3D* table = turntable_node.get();
  if (!table) return;
  // Runs from the last child down, so removing one does not shift those still to be checked. With
  // no children the loop ends at once, without the unsigned index wrapping into use.
  for (size_t i = table->child_count(); i-- > 0;)
    if (table->child(i)->name == name) table->child(i)->free();
}

}  // namespace zv
