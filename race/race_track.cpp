// What the race load builds along the checkpoints: the placeholder road, the start arch, the
// turn boards and the item boxes.
#include <algorithm>
#include <cmath>

#include "core/asset_mgr.h"
#include "core/main.h"
#include "engine/gfx/primitives.h"
#include "presentation/fx_resources.h"
#include "race/race_load.h"
#include "race/race_rules.h"
#include "race/snapshot_decode.h"

namespace zv {

using gfx::make_node;
using gfx::MeshInstance3D;
using gfx::Node3D;
using gfx::Vec3;

namespace {

// The parent owns the new node; the returned pointer only borrows it.
MeshInstance3D* add_mesh(Node3D& parent, gfx::MeshRef mesh, gfx::MaterialRef mat, Vec3 pos,
                         Vec3 rot = {}) {
  auto* n = parent.add_child(make_node<MeshInstance3D>());
  n->mesh = std::move(mesh);
  n->material_override = std::move(mat);
  n->position = pos;
  n->rotation = rot;
  return n;
}

}  // namespace

void RaceLoad::build_placeholder_road(Node3D& holder, const std::vector<Vec3>& cps) {
  Node3D* road = holder.add_child(make_node<Node3D>("TempLoadingRoad"));
  const auto mat = gfx::make_material({.albedo = {0.14f, 0.17f, 0.24f, 1}, .roughness = 0.72f});
  for (const RoadSegment& s : placeholder_road_segments(cps)) {
    // Length goes on z, the axis the rotation lays along the segment. On level ground the box's
    // top is 0.12 - 0.09 = 0.03 m below the checkpoints.
    auto* box = add_mesh(*road, gfx::make_box({7.2f, 0.18f, s.length}), mat, s.center, s.rotation);
    box->name = "RoadSegment";
  }
}

// Needs at least two checkpoints: the first places the arch, the second only turns it. Parts sit
// in the arch's own space, with x across the road and y = 0 at the checkpoint's height.
void RaceLoad::build_start_arch(Node3D& holder, const std::vector<Vec3>& cps) {
  FxResources& fx = m_.fx_res;
  Node3D* arch = holder.add_child(make_node<Node3D>("StartArch"));
  arch->position = cps[0];
  arch->rotation = {0, gfx::yaw_facing(cps[1].x - cps[0].x, cps[1].z - cps[0].z), 0};
  for (float side : {-1.0f, 1.0f}) {
    add_mesh(*arch, gfx::make_box({0.62f, 5.4f, 0.62f}), fx._mat_gate_pillar,
             {side * 5.6f, 2.7f, 0});
    // The strip spans x = 5.23 to 5.41 while the pillar starts at 5.29, and it is deeper by 0.06,
    // so it stands out on the inner, front and back faces.
    add_mesh(*arch, gfx::make_box({0.18f, 5.1f, 0.68f}), fx._mat_gate_neon,
             {side * 5.32f, 2.65f, 0});
    add_mesh(*arch, gfx::make_box({0.82f, 0.34f, 0.82f}), fx._mat_gate_gold,
             {side * 5.6f, 5.45f, 0});
  }
  add_mesh(*arch, gfx::make_box({11.8f, 1.45f, 0.56f}), fx._mat_gate_banner, {0, 4.65f, 0});
  const gfx::TextureId logo = m_.assets.load_tex("assets/ui/apple_art/logo_zorvik.png");
  // The logo is optional: without its texture the banner stays plain.
  if (gfx::is_valid(logo)) {
    const auto logo_mat = gfx::make_material({.albedo_texture = logo,
                                              .emission_enabled = true,
                                              .emission = {1, 1, 1, 1},
                                              .emission_energy = 1.15f,
                                              .emission_texture = logo,
                                              .transparency = gfx::Transparency::alpha,
                                              .cull = gfx::CullMode::disabled});
    const gfx::MeshRef plate = gfx::make_quad({5.2f, 1.72f});
    // The banner's faces are at z = 0.28 and -0.28, so the plates stand 0.03 clear of them; the
    // second is turned half round to read correctly from the other side.
    add_mesh(*arch, plate, logo_mat, {0, 4.65f, 0.31f});
    add_mesh(*arch, plate, logo_mat, {0, 4.65f, -0.31f}, {0, gfx::PI, 0});
  }
  add_mesh(*arch, gfx::make_box({12.2f, 0.22f, 0.66f}), fx._mat_gate_gold, {0, 5.46f, 0});
  add_mesh(*arch, gfx::make_box({11.9f, 0.16f, 0.64f}), fx._mat_gate_neon, {0, 3.86f, 0});
  add_mesh(*arch, gfx::make_quad({10.6f, 1.35f}), fx._mat_gate_strip, {0, 0.045f, 0},
           {-gfx::PI / 2, 0, 0});
}

void RaceLoad::build_turn_boards(Node3D& holder, const std::vector<Vec3>& cps) {
  const auto mat = gfx::make_material({.albedo = {0.04f, 0.10f, 0.22f, 0.90f},
                                       .shading = gfx::Shading::unshaded,
                                       .transparency = gfx::Transparency::alpha});
  // One mesh and one material serve all the boards, so changing either changes them all.
  const gfx::MeshRef board_mesh = gfx::make_box({2.3f, 0.95f, 0.14f});
  for (const TurnBoard& b : turn_boards(cps)) {
    Node3D* board = holder.add_child(make_node<Node3D>("TurnBoard"));
    board->position = b.position;
    board->rotation = {0, b.yaw, 0};
    add_mesh(*board, board_mesh, mat, {});
    auto* lbl = board->add_child(make_node<gfx::Label3D>("TurnArrows"));
    lbl->text = b.left ? "◄ ◄ ◄" : "► ► ►";
    lbl->modulate = b.left ? gfx::Color{1.0f, 0.86f, 0.14f, 1} : gfx::Color{0.18f, 0.94f, 1.0f, 1};
    lbl->font_size = 72;
    lbl->pixel_size = 0.009f;
    lbl->outline_size = 8;
    lbl->outline_modulate = {0.02f, 0.05f, 0.12f, 0.95f};
    // The board's +z face looks back at the karts coming along the first leg.
    lbl->position = {0, 0, 0.07f + 0.10f};
  }
}

void RaceLoad::build_item_boxes(const Json& load) {
  Node3D* race_root = m_.race_root.get();
  if (!race_root) return;
  for (const Json& spec : jarr(load, "propBoxes")) {
    auto model = m_.assets.instantiate_3d("assets/models/props/prop_box.glb");
    if (!model) continue;
    // An entry with no boxId reads as 0, so several of them replace one another.
    const int64_t id = jint(spec, "boxId", 0);
    // Two boxes under one id: the earlier node must not outlive the race unreferenced.
    if (auto it = prop_box_nodes.find(id); it != prop_box_nodes.end())
      if (Node3D* old = it->second.get()) old->free();
    // Set before the move below, which leaves `model` empty.
    model->position = read_vec3(jarr(spec, "pos"));
    prop_box_nodes[id] = race_root->add_child(std::move(model));
  }
}

// Brings the scene in line with one snapshot: boxes are shown or hidden but kept, hazards are
// created and freed. With cones 3 and 7 standing and 7 and 9 in the snapshot, 9 is added and 3
// removed.
void RaceLoad::apply_boxes_and_hazards(const RaceSnapshot& snap) {
  // Sorted copies kept from snapshot to snapshot: no allocation in a steady race.
  std::vector<int64_t>& active = scratch_ids_;
  active.assign(snap.active_boxes.begin(), snap.active_boxes.end());
  std::sort(active.begin(), active.end());
  for (auto& [id, node] : prop_box_nodes)
    if (gfx::Node3D* n = node.get())
      n->visible = std::binary_search(active.begin(), active.end(), id);

  auto& hazards = hazard_nodes;
  // The same vector as `active`, so the box pass must be finished before this is cleared.
  std::vector<int64_t>& seen = scratch_ids_;
  seen.clear();
  gfx::Node3D* race_root = m_.race_root.get();
  for (const HazardSnap& h : snap.hazards) {
    // Recorded before the skips below, so that the removal pass keeps a cone that already stands.
    seen.push_back(h.id);
    auto it = hazards.find(h.id);
    // A standing cone is left where it is; one whose node is gone is built again under the same
    // id.
    if (it != hazards.end() && it->second.get()) continue;
    // Cones due for removal still count here, because they are erased after this loop; a hazard
    // turned away gets another try with the next snapshot that lists it.
    if (!race_root || hazards.size() >= 64) continue;  // a road holds a handful at most
    auto* cone = race_root->add_child(gfx::make_node<gfx::MeshInstance3D>("Hazard"));
    cone->mesh = gfx::make_cylinder({.top_radius = 0.08f, .bottom_radius = 0.38f, .height = 0.65f});
    cone->material_override = gfx::make_material({.albedo = {1.0f, 0.88f, 0.1f, 1},
                                                  .emission_enabled = true,
                                                  .emission = {0.95f, 0.75f, 0.05f, 1}});
    // 0.32 is about half the cone's height of 0.65, so its base rests at h.y.
    cone->position = {static_cast<float>(h.x), static_cast<float>(h.y) + 0.32f,
                      static_cast<float>(h.z)};
    hazards[h.id] = cone;
  }
  std::sort(seen.begin(), seen.end());
  for (auto it = hazards.begin(); it != hazards.end();) {
    if (std::binary_search(seen.begin(), seen.end(), it->first)) {
      ++it;
      continue;
    }
    // The node is freed first: once the entry is erased, the map has no handle left to reach it
    // by.
    if (gfx::Node3D* n = it->second.get()) n->free();
    it = hazards.erase(it);
  }
}

}  // namespace zv
