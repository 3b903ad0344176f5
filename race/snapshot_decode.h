// race/snapshot_decode.h: the race snapshot as plain structs, decoded straight from the frame's
// text (30 times a second, no document built), with every key's default and range rule of the
// document readers. The snapshot application and the HUD read these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/json.h"

namespace zv {

// A number key that may be absent: `ok` only when it was a finite number.
struct SnapNum {
  double v = 0.0;
  bool ok = false;
  double or_(double def) const { return ok ? v : def; }
};
struct SnapInt {
  int64_t v = 0;
  bool ok = false;
  int64_t or_(int64_t def) const { return ok ? v : def; }
};

// The road corridor beside the own kart (`camClamp` of its record).
struct CamClamp {
  float rx = 0.0f, rz = 0.0f;   // reference point on the road
  float tx = 0.0f, tz = -1.0f;  // direction of travel
  float lw = 3.6f, rw = 3.6f;   // half widths left and right of the reference point
};

// One entry of `racers`: what the entries, the minimap, the banner and the rank list read, and
// the keys only the own record is read for (the HUD, the camera, the prediction, the effects).
struct RacerSnap {
  std::string_view raw;  // the record's text inside the payload (a new or the own racer)
  int64_t uid = 0;
  double x = 0, y = 0, z = 0, yaw = 0, vx = 0, vy = 0, vz = 0, slip = 0;
  SnapNum ground_y;  // the kart's own y when absent
  double road_pitch = 0, speed_kmh = 0;
  bool drifting = false, airborne = false, wall_scrape = false, invuln = false, slipstream = false,
       magnet = false, shield = false, slowed = false, cursed = false, devil = false,
       start_qte = false;
  int64_t magnet_target = 0;  // uid, 0 none
  std::string boost;          // a BoostMode
  SnapInt rank;               // the place, 1 first
  std::string nickname = "Racer", nickname_en;
  int64_t drift_score = 0, drift_combo = 1;
  // Read from the own record only
  int64_t lap = 1;                        // from 1
  std::string team = "blue";              // a TeamColor
  bool has_cooper_gauge = false;          // `cooperGauge` present, any type
  int64_t cooper_gauge = 0;               // 0..100 from a well-behaved server
  bool has_n2o_gauge = false;             // `n2oGauge` present, any type
  double n2o_gauge = 0, nitro_gauge = 0;  // 0..100 from a well-behaved server; finite
  std::string prop_first, prop_second;    // item kinds of slots 1 and 2 ("" none): `propSlots`,
                                          // or `heldProp` in slot 1 when that is an empty array
  int64_t wjet_ready = 0;                 // W-Jet charges
  int64_t turn_warn = 0;                  // > 0 a sharp bend left, < 0 right, 0 none
  bool wrong_way = false, finished = false, stunned = false;
  std::optional<CamClamp> cam_clamp;  // when `camClamp` is an object holding `rx`

  // The N2O gauge: `n2oGauge` when the record has it, else `nitroGauge`, else 0.
  double n2o() const { return has_n2o_gauge ? n2o_gauge : nitro_gauge; }
};

struct HazardSnap {
  int64_t id = 0;
  double x = 0, y = 0, z = 0;
};

struct GhostSnap {
  bool present = false;  // a non-empty `ghost` record
  double x = 0, y = 0, z = 0, yaw = 0;
  std::string nickname = "ZV";
  int64_t best_ms = 72000;
};

// The payload of S2C_RACE_SNAPSHOT.
struct RaceSnapshot {
  static constexpr size_t MAX_RACERS = 16;  // a longer list is cut: more than any grid holds

  double server_ms = 0;           // 0: no server time
  std::vector<RacerSnap> racers;  // the first MAX_RACERS records, in order
  std::string mode = "speed";     // a RaceMode
  int64_t knockout_remain_sec = 0;
  bool has_stake_amount = false;  // `stakeAmount` present, any type
  int64_t stake_amount = 0, stake_gold = 0;
  std::string stake_currency = "gold";
  GhostSnap ghost;
  std::vector<int64_t> active_boxes;  // the finite numbers, read as the load's `boxId`s
  std::vector<HazardSnap> hazards;    // the records among `hazards` (bounded by the frame)
  int64_t elapsed_ms = 0;
  int64_t cooper_blue = 0, cooper_red = 0;
  int64_t finish_countdown_sec = 0;

  int64_t stake() const { return has_stake_amount ? stake_amount : stake_gold; }
  const RacerSnap* find(int64_t uid) const;  // the first racer with the uid, or null
};

// Decodes the payload's text (an object) into `out`; false when the text is not one object that
// this reader takes, `out` then unspecified. `out` may be reused from snapshot to snapshot.
bool decode_race_snapshot(std::string_view text, RaceSnapshot& out);
// One racer record's text (an object) into `out`, its `raw` the whole text; false otherwise.
bool decode_racer_record(std::string_view text, RacerSnap& out);
// The same from a document already parsed (tests and the fallback path): through its text, so
// both paths read every key alike.
bool decode_race_snapshot(const Json& d, RaceSnapshot& out, std::string& text_keep);

}  // namespace zv
