// A track pack that is small on the wire and huge once decoded: the race keeps its placeholder
// road with the memory bounded, and the next race on that track neither fetches nor parses the
// pack again.
#include <gtest/gtest.h>

#include "core/asset_mgr.h"
#include "support/hostile_packs.h"
#include "support/race_rig.h"

namespace zv::racetest {
namespace {

TEST(TrackPackBudget, AnAmplifiedPackKeepsThePlaceholderAndIsNotTriedAgain) {
  RaceRig r;
  Main& m = r.m();
  // 1.2 MB: 200 primitives over one accessor of 100k vertices, 540 MB once converted each.
  const std::string pack = testrig::shared_accessor_pack(200, 100000);
  ASSERT_GT(pack.size(), AssetMgr::MIN_PACK_BYTES);
  int requests = 0;
  r.rig->http.route("/packs/MAP11_NEON.glb", [&](const net::HttpRequest&) {
    ++requests;
    return net::HttpResponse{net::HttpResult::ok, 200, pack};
  });
  testrig::reset_peak_resident();
  const double before = testrig::resident_mb();
  r.load(race_load("speed", "MAP11_NEON"));
  r.step(0.05);
  EXPECT_LT(testrig::peak_resident_mb() - before, 40.0);
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(r.last_toast(), "Track download failed — check network!");
  EXPECT_EQ(count_named(r.holder(), "TempLoadingRoad"), 1);
  EXPECT_TRUE(m.assets.is_pack_unusable("MAP11_NEON.pck"));
  const size_t parses = m.assets.model_parse_count();

  // The next race on that track: the placeholder and the toast at once, in the load's frame.
  const testrig::RigMark from = r.rig->mark();
  r.load(race_load("speed", "MAP11_NEON"));
  EXPECT_EQ(count_named(r.holder(), "TempLoadingRoad"), 1);
  const std::vector<std::string> toasts = r.rig->toasts_since(from);
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back(), "Track download failed — check network!");
  r.step(0.5);
  EXPECT_EQ(requests, 1) << "not fetched again";
  EXPECT_EQ(m.assets.model_parse_count(), parses) << "not parsed again";
  EXPECT_EQ(count_named(r.holder(), "TempLoadingRoad"), 1);
}

}  // namespace
}  // namespace zv::racetest
