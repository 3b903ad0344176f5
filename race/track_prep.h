// race/track_prep.h: preparing a loaded track model for the race: materials tuned for the
// atmosphere, large meshes split into 55 m cells that can be culled, and a statistics line.
#pragma once

#include <string>
#include <vector>

#include "engine/gfx/image.h"
#include "engine/gfx/scene_nodes.h"

namespace zv {

class Main;

class TrackPrep {
 public:
  explicit TrackPrep(Main& m) : m_(m) {}
  // Preparation
  // Tunes the model's materials, splits every imported mesh of more than 16 surfaces into cells
  // (its children move to its parent, placed where they were), and writes the statistics. A
  // null model does nothing.
  void _optimize_and_enhance_track_3d(gfx::Node3D* model, const std::string& atmosphere);
  // A new 64 x 64 soft round puff texture (white, alpha falling off from the centre); no cache.
  static gfx::TextureId _make_soft_puff_tex();
  // Race lifecycle
  // The race load: forgets the last track's cells; cells made from now until the warm-up ends
  // count as in view.
  void begin_race();
  // The end of the warm-up: every cell is culled again, and later cells from the start.
  void release_chunk_margins();

  static constexpr float PREWARM_CULL_MARGIN = 16384.0f;  // m: always in view
  const std::vector<gfx::NodeRef<gfx::MeshInstance3D>>& track_chunk_nodes() const {
    return _track_chunk_nodes;
  }
  std::string _track_chunk_stats;  // statistics of the last preparation; "" before one

 private:
  std::vector<gfx::NodeRef<gfx::MeshInstance3D>> _track_chunk_nodes;  // this race's cells
  Main& m_;
  bool prewarm_pending_ = false;  // cells made now get the warm-up margin
};

}  // namespace zv
