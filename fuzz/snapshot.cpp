// The race snapshot's text decoder against the document parser. Every input is a payload: the
// decoder may take a text only when json_parse takes it, and what it reads from the text must
// equal what it reads from the parsed document (key defaults, number classes, escapes, repeats).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/silence_log.h"
#include "race/snapshot_decode.h"

namespace {

using namespace zv;

bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool same_racer(const RacerSnap& a, const RacerSnap& b) {
  return a.uid == b.uid && same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z) &&
         same(a.yaw, b.yaw) && same(a.vx, b.vx) && same(a.vy, b.vy) && same(a.vz, b.vz) &&
         same(a.slip, b.slip) && a.ground_y.ok == b.ground_y.ok &&
         same(a.ground_y.v, b.ground_y.v) && same(a.road_pitch, b.road_pitch) &&
         same(a.speed_kmh, b.speed_kmh) && a.drifting == b.drifting && a.airborne == b.airborne &&
         a.wall_scrape == b.wall_scrape && a.invuln == b.invuln && a.slipstream == b.slipstream &&
         a.magnet == b.magnet && a.shield == b.shield && a.slowed == b.slowed &&
         a.cursed == b.cursed && a.devil == b.devil && a.start_qte == b.start_qte &&
         a.magnet_target == b.magnet_target && a.boost == b.boost && a.rank.ok == b.rank.ok &&
         a.rank.v == b.rank.v && a.nickname == b.nickname && a.nickname_en == b.nickname_en &&
         a.drift_score == b.drift_score && a.drift_combo == b.drift_combo;
}

bool same_snapshot(const RaceSnapshot& a, const RaceSnapshot& b) {
  if (a.racers.size() != b.racers.size() || a.hazards.size() != b.hazards.size()) return false;
  for (size_t i = 0; i < a.racers.size(); ++i)
    if (!same_racer(a.racers[i], b.racers[i])) return false;
  for (size_t i = 0; i < a.hazards.size(); ++i) {
    const HazardSnap &h = a.hazards[i], &k = b.hazards[i];
    if (h.id != k.id || !same(h.x, k.x) || !same(h.y, k.y) || !same(h.z, k.z)) return false;
  }
  const GhostSnap &g = a.ghost, &h = b.ghost;
  return same(a.server_ms, b.server_ms) && a.mode == b.mode &&
         a.knockout_remain_sec == b.knockout_remain_sec && a.stake() == b.stake() &&
         a.stake_currency == b.stake_currency && g.present == h.present && same(g.x, h.x) &&
         same(g.y, h.y) && same(g.z, h.z) && same(g.yaw, h.yaw) && g.nickname == h.nickname &&
         g.best_ms == h.best_ms && a.active_boxes == b.active_boxes &&
         a.elapsed_ms == b.elapsed_ms && a.cooper_blue == b.cooper_blue &&
         a.cooper_red == b.cooper_red && a.finish_countdown_sec == b.finish_countdown_sec;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::silence_log();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RaceSnapshot fast, slow;
  const bool took = decode_race_snapshot(text, fast);
  const Json doc = json_parse(text);
  if (took && doc.is_discarded()) std::abort();  // took a text that is not JSON
  if (!took || !doc.is_object()) return 0;
  std::string keep;
  if (!decode_race_snapshot(doc, slow, keep)) std::abort();
  if (!same_snapshot(fast, slow)) std::abort();
  // Every record it kept is one object of the text.
  for (const RacerSnap& r : fast.racers)
    if (!json_parse(r.raw).is_object()) std::abort();
  return 0;
}
