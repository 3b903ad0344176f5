/*
 * Runs the model writers and chooses where their files go, under the asset root or the served
 * folder. Kart and pet paths come from the catalog, wing paths are built from outfit ids, and the
 * racers, prop box and tracks are fixed lists. Results are combined with &=, so a failed write
 * does not stop later ones, and one message follows at the end.
 */
#include "tools/assetgen/model_gen.h"

#include <cstdio>
#include <set>

#include "tools/assetgen/models.h"

namespace zv::assetgen {

namespace {

// The empty test must come before p[0] is read. Callers skip a rejected path without counting it
// as a failure.
bool safe(const std::string& p) {
  return !p.empty() && p.find("..") == std::string::npos && p[0] != '/';
}

}  // namespace

bool generate_models(const std::string& root, const std::string& served, const Json& catalog) {
  bool ok = true;
  for (const Json& kart : jarr(catalog, "karts")) {
    std::string p = jstr(kart, "modelPath");
    if (safe(p)) ok &= write_kart(root + "/" + p, jint(kart, "id"));
  }
  // Runs whatever the catalog holds, even with an empty kart list.
  ok &= write_kart(root + "/assets/models/karts/kart_10020.glb", 10020);  // the built-in starter
  for (const Json& pet : jarr(catalog, "pets")) {
    std::string p = jstr(pet, "modelPath");
    if (safe(p)) ok &= write_pet(root + "/" + p, jint(pet, "id"));
  }
  for (const char* v :
       {"boy_1", "boy_2", "boy_3", "boy_4", "girl_1", "girl_2", "girl_3", "girl_4"}) {
    const std::string base = root + "/assets/models/chars/racer_" + v;
    ok &= write_racer(base + ".glb", v, false);
    ok &= write_racer(base + "_drive.glb", v, true);
  }
  for (const Json& o : jarr(catalog, "outfits"))
    if (jstr(o, "slot") == "wing")
      ok &= write_wing(root + "/assets/models/wings/wing_" + std::to_string(jint(o, "id")) + ".glb",
                       jint(o, "id"));
  ok &= write_prop_box(root + "/assets/models/props/prop_box.glb");
  ok &= write_track(root + "/assets/tracks_core/track_MAP12.glb", {0, 1.0f, 0});
  // Pack tracks: two packaged, the rest only on the (test) server; the server gets all of them.
  const struct {
    const char* file;
    TrackLook look;
    bool packaged;
  } packs[] = {{"MAP13_SUNSET.glb", {1, 1.0f, 2}, true},
               {"MAP47_STORM.glb", {3, 1.0f, 3}, true},
               {"MAP11_NEON.glb", {2, 1.0f, 1}, false},
               {"MAP85_PRO.glb", {1, 1.2f, 4}, false}};
  // A packaged track is written twice, once to each folder, with the same look.
  for (const auto& p : packs) {
    if (p.packaged) ok &= write_track(root + "/assets/tracks_pack/" + p.file, p.look);
    ok &= write_track(served + "/" + p.file, p.look);
  }
  if (!ok) std::fprintf(stderr, "assetgen: a model failed to write\n");
  return ok;
}

}  // namespace zv::assetgen
