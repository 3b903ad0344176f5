// presentation/racer_face.h: the procedural face that racer models without a detailed head get,
// and the procedural sunglasses of two glasses items. Both go under the model's "HeadGroup", so
// they follow every turn of the head. Races, the podium and the showroom dress each racer model
// through _attach_sunglasses_3d, which gives the face its chance first.
#pragma once

#include <cstdint>
#include <string>

#include "engine/gfx/node.h"

namespace zv {

class Main;

class RacerFace {
 public:
  explicit RacerFace(Main&) {}
  static constexpr const char* HEAD_NODE = "HeadGroup";
  static constexpr const char* FACE_NODE = "AnimeHeadFace3D";
  static constexpr const char* GLASSES_NODE = "Glasses3D";

  // Adds "AnimeHeadFace3D" to the head unless the model has no head, already has a face, or
  // carries a detailed head (a head mesh of three or more surfaces). "girl..." keys take the
  // girl proportions, every other key (the empty one too) the boy's.
  static void _attach_character_face_3d(gfx::Node3D* model, const std::string& variant);
  // The face step, then "Glasses3D" for the glass ids 10038 (emerald) and 10039 (amber); every
  // other id (0 too) adds no glasses.
  static void _attach_sunglasses_3d(gfx::Node3D* model, int64_t glass_id,
                                    const std::string& variant);
  // True when the model's head carries its own face (the detailed-head rule above).
  static bool has_detailed_head(const gfx::Node3D& head);
};

}  // namespace zv
