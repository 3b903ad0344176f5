// Build-time generator of the packaged placeholder content: music and effects, item icons, UI
// art, and the kart, racer, pet, wing, prop and track models.
//
//   zv_assetgen <asset root> <catalog.json> <served packs dir> <stamp file>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/util/json.h"
#include "tools/assetgen/audio_gen.h"
#include "tools/assetgen/image_gen.h"
#include "tools/assetgen/model_gen.h"

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s <asset root> <catalog.json> <served packs dir> <stamp>\n",
                 argv[0]);
    return 2;
  }
  const std::string root = argv[1], served = argv[3], stamp = argv[4];
  std::ifstream in(argv[2], std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  zv::Json catalog = zv::json_parse(ss.str());
  if (!catalog.is_object()) {
    std::fprintf(stderr, "assetgen: %s is not a catalog object\n", argv[2]);
    return 1;
  }
  bool ok = zv::assetgen::generate_audio(root);
  ok &= zv::assetgen::generate_item_icons(root, catalog);
  ok &= zv::assetgen::generate_ui_art(root);
  ok &= zv::assetgen::generate_models(root, served, catalog);
  if (!ok) return 1;
  std::ofstream(stamp) << "generated\n";
  return 0;
}
