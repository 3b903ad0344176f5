/*
 * Breaks up track meshes with many surfaces into one node per ground cell, so that cells can be
 * culled separately. Preparation tunes the materials, collects the large meshes, groups their
 * surfaces by cell key, adds the cell nodes beside the source mesh and then frees it. The cell
 * list and the warm-up flag are shared state: begin_race has to come before the preparation,
 * because it empties the list, and release_chunk_margins after it, because it resets the margins
 * of the listed nodes.
 */
#include "race/track_prep.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/gfx_profile.h"
#include "core/main.h"
#include "race/race_rules.h"

namespace zv {

using gfx::MeshInstance3D;
using gfx::Node3D;

namespace {

// Walks depth first, a parent before its children. A mesh of exactly 16 surfaces is not collected
// and stays whole.
void collect_candidates(Node3D* n, std::vector<gfx::NodeRef<MeshInstance3D>>& out) {
  if (auto* mi = n->as<MeshInstance3D>();
      mi && mi->mesh && mi->mesh->kind == gfx::MeshKind::arrays && mi->mesh->surface_count() > 16)
    out.emplace_back(mi);
  for (size_t i = 0; i < n->child_count(); ++i) collect_candidates(n->child(i), out);
}

// Moves every child of `node` to `parent`, keeping where each one stands in the world: the
// track's props (lamps, signs) hang under road meshes in some packs and must survive the split.
void lift_children(Node3D& node, Node3D& parent) {
  // A child's local transform is the inverse of the new parent's world transform times the child's
  // own. With no rotation or scale, a lamp at world x = 30 under a parent at x = 10 gets local x =
  // 20.
  const gfx::Mat4 to_parent = gfx::inverse(parent.global_transform());
  while (node.child_count() > 0) {
    Node3D* child = node.child(0);
    const gfx::Mat4 local = to_parent * child->global_transform();
    // The world transform has to be read before this call, while the child still hangs under its
    // old parent. Removal shortens the list, so index 0 is the next child until none is left.
    std::unique_ptr<Node3D> owned = node.remove_child(child);
    gfx::decompose(local, owned->position, owned->rotation, owned->scale);
    parent.add_child(std::move(owned));
  }
}

}  // namespace

void TrackPrep::begin_race() {
  // Drops references, not nodes: the scene tree owns the cells.
  _track_chunk_nodes.clear();
  prewarm_pending_ = true;
}

void TrackPrep::release_chunk_margins() {
  prewarm_pending_ = false;
  for (auto& ref : _track_chunk_nodes)
    if (auto* n = ref.get()) n->extra_cull_margin = 0.0f;
}

void TrackPrep::_optimize_and_enhance_track_3d(Node3D* model, const std::string& atmosphere) {
  if (!model) return;
  const bool dark = atmosphere == "night" || atmosphere == "cyber" || atmosphere == "storm";
  m_.graphics._enhance_model_materials(model, dark ? "track_dark" : "track");
  std::vector<gfx::NodeRef<MeshInstance3D>> candidates;
  collect_candidates(model, candidates);
  size_t surfaces = 0, chunks = 0;
  for (const auto& ref : candidates) {
    // An earlier split may have freed a node found in the first pass.
    MeshInstance3D* mi = ref.get();
    if (!mi || !mi->mesh) continue;
    // Counted before the split is decided, so a mesh that stays whole still adds to the surfaces
    // but not to the chunks.
    surfaces += mi->mesh->surface_count();
    Node3D* parent = mi->parent();
    if (!parent) continue;
    // Keeps the cells in the order their first surface appeared; the map alone would give them
    // sorted by key.
    std::vector<std::string> order;
    std::map<std::string, gfx::MeshRef> cells;
    for (size_t i = 0; i < mi->mesh->surface_count(); ++i) {
      const gfx::Surface& s = mi->mesh->surfaces[i];
      if (s.data().positions.empty()) continue;
      float x0, x1, z0, z1;
      // A surface goes whole into the one cell its extent selects; triangles are not divided
      // between cells.
      sampled_extent(s.data().positions, x0, x1, z0, z1);
      const std::string key = track_cell_key(x0, x1, z0, z1);
      gfx::MeshRef& cell = cells[key];
      if (!cell) {
        cell = std::make_shared<gfx::Mesh>();
        order.push_back(key);
      }
      // Arrays a pack shares between surfaces stay shared in the cells.
      if (s.shared)
        cell->add_shared_surface(s.shared, mi->get_active_material(i), s.name);
      else
        cell->add_surface(s.arrays, mi->get_active_material(i), s.name);
    }
    // With one cell or none a split gains nothing, so the source mesh and its children stay as
    // they are.
    if (cells.size() <= 1) continue;
    for (const std::string& key : order) {
      auto node = gfx::make_node<MeshInstance3D>(mi->name + "_c_" + key);
      node->mesh = cells[key];
      // The cells are siblings of the source and keep its vertices, so the same local transform
      // puts them in the same place.
      node->position = mi->position;
      node->rotation = mi->rotation;
      node->scale = mi->scale;
      node->cast_shadow = mi->cast_shadow;
      node->extra_cull_margin = prewarm_pending_ ? PREWARM_CULL_MARGIN : 0.0f;
      _track_chunk_nodes.emplace_back(parent->add_child(std::move(node)));
      ++chunks;
    }
    // Has to come before free(), or the props under the mesh would go with it. Children that are
    // candidates themselves are then split under their new parent.
    lift_children(*mi, *parent);
    mi->visible = false;
    mi->free();
  }
  _track_chunk_stats = std::to_string(surfaces) + "s->" + std::to_string(chunks) + "chunks";
}

gfx::TextureId TrackPrep::_make_soft_puff_tex() {
  gfx::Image img = gfx::make_image(64, 64, {1, 1, 1, 0});
  // The centre of pixels 0 to 63, so the edges map to -1 and 1. Alpha is (1 - r)^1.85: about 0.28
  // at r = 0.5, and 0 in the corners, where r is about 1.41 and the clamp applies.
  const float h = 31.5f;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float nx = (x - h) / h, ny = (y - h) / h;
      const float r = std::sqrt(nx * nx + ny * ny);
      img.set_pixel(x, y, {1, 1, 1, std::pow(std::clamp(1.0f - r, 0.0f, 1.0f), 1.85f)});
    }
  return gfx::make_texture(std::move(img), {.mipmaps = false});
}

}  // namespace zv
