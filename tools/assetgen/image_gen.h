// The packaged images: one icon per catalog item and the UI art the screens name.
#pragma once

#include <string>

#include "engine/util/json.h"

namespace zv::assetgen {

// Writes the `iconPath` of every catalog item (karts, pets, outfits, refit items).
bool generate_item_icons(const std::string& root, const Json& catalog);
// Writes the UI art under <root>/assets/ui/.
bool generate_ui_art(const std::string& root);

}  // namespace zv::assetgen
