// The packaged GLB models: karts with their rig nodes, racers, pets, wings, props and tracks.
#pragma once

#include <string>

#include "engine/util/json.h"

namespace zv::assetgen {

// Writes every model the catalog names plus racers, wings, props, the core track and the track
// packs (packaged ones under <root>/assets/tracks_pack/, downloadable ones under `served`).
bool generate_models(const std::string& root, const std::string& served, const Json& catalog);

}  // namespace zv::assetgen
