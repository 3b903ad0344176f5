// Records the test server can put in a welcome: a room and the race running in it.
#include "tools/test_server/lib/test_server.h"

namespace zv::testsrv {

// Builds fixed-shape JSON for tests: a room with six seats, and a race load that wraps such a room
// with a countdown, checkpoints and racers. The first uid is host and the only one ready; seats
// without a player carry uid 0, which the race load uses to skip them. Uids past the sixth are
// dropped.
Json sample_room(int64_t room_id, const std::vector<int64_t>& uids, const std::string& status,
                 const std::string& mode, const std::string& track_id) {
  Json seats = Json::array();
  for (size_t i = 0; i < 6; ++i) {
    if (i < uids.size())
      seats.push_back({{"seat", i},
                       {"uid", uids[i]},
                       {"nickname", "Racer" + std::to_string(uids[i])},
                       {"ready", i == 0},
                       {"isBot", false}});
    else
      seats.push_back({{"seat", i}, {"uid", 0}});
  }
  return {{"id", room_id},
          {"name", "Room " + std::to_string(room_id)},
          {"mode", mode},
          {"trackId", track_id},
          {"trackNameEn", "Test Loop"},
          {"trackNameVi", "Vòng Thử"},
          {"laps", 2},
          {"status", status},
          {"hostUid", uids.empty() ? 0 : uids.front()},
          {"channelId", "ch_rookie"},
          {"seats", seats}};
}

Json sample_race_load(const Json& room) {
  Json racers = Json::array();
  for (const Json& s : jarr(room, "seats")) {
    int64_t uid = jint(s, "uid");
    if (uid == 0) continue;
    // The size is read before the push, so racers line up two units apart without gaps: seats with
    // uids 7, 0, 9 put 7 at 0.0 and 9 at 2.0.
    racers.push_back({{"uid", uid},
                      {"nickname", jstr(s, "nickname", "Racer")},
                      {"kartId", 10020},
                      {"pos", {0.0, 0.0, 2.0 * static_cast<double>(racers.size())}},
                      {"yaw", 0.0}});
  }
  Json checkpoints = Json::array({{0, 0, 0}, {0, 0, -40}, {30, 0, -60}, {40, 0, 0}, {20, 0, 30}});
  return {{"room", room}, {"countdownMs", 3500}, {"checkpoints", checkpoints}, {"racers", racers}};
}

}  // namespace zv::testsrv
