// The model writers behind generate_models; each returns false when its file fails to write.
#pragma once

#include <cstdint>
#include <string>

namespace zv::assetgen {

bool write_kart(const std::string& path, int64_t id);
// A racer variant ("boy_1".."girl_4"), standing or seated for driving.
bool write_racer(const std::string& path, const std::string& variant, bool driving);
bool write_pet(const std::string& path, int64_t id);
bool write_wing(const std::string& path, int64_t id);
bool write_prop_box(const std::string& path);

// A track look: which loop, and the colours of its ground, road, edges and scenery.
struct TrackLook {
  int shape = 0;  // 0 rounded rectangle, 1 figure-of-kidney, 2 long oval with chicane, 3 hairpins
  float size = 1.0f;
  int theme = 0;  // 0 day park, 1 neon city, 2 sunset coast, 3 storm, 4 night harbour
};
bool write_track(const std::string& path, const TrackLook& look);

}  // namespace zv::assetgen
