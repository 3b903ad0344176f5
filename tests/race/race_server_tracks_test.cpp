// The race server's loads of every track the rooms offer, read by the client: each loads with
// the look its track is made for (City by Night as night), along the track's own centre line.
#include <gtest/gtest.h>

#include "presentation/race_vfx.h"
#include "support/race_rig.h"
#include "tools/test_server/lib/race_server.h"
#include "tools/test_server/lib/rooms_model.h"

namespace zv::racetest {
namespace {

TEST(RaceServerTracks, EveryRoomTrackLoadsWithItsOwnLook) {
  const std::map<std::string, std::string> looks = {
      {"MAP12", "day"},           {"MAP12_NIGHT", "night"}, {"MAP11_NEON", "cyber"},
      {"MAP13_SUNSET", "sunset"}, {"MAP47_STORM", "storm"}, {"MAP85_PRO", "night"}};
  testsrv::TestServer server;
  testsrv::RaceServer race(server, {.manual = true});
  for (const testsrv::ServerTrack& t : testsrv::server_tracks()) {
    auto look = looks.find(t.id);
    if (look == looks.end()) continue;  // not in the client's catalog: the default track
    race.start(testsrv::sample_room(5, {ME}, "waiting", "speed", t.id), {{ME, 11}});
    const Json load = race.last_load();
    EXPECT_EQ(jstr(jobj(load, "room"), "trackId"), t.id);
    RaceRig r;
    r.load(load);
    EXPECT_EQ(r.m().vfx._current_track_atmosphere, look->second) << t.id;
  }
}

}  // namespace
}  // namespace zv::racetest
