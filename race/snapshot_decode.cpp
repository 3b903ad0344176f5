// The race snapshot's decoder: one pass over the payload's text into RaceSnapshot. Keys are read
// as the document readers read them (a wrong type reads as the default, non-finite numbers too);
// unknown keys are skipped; a repeated key takes its last value, as in the document.
#include "race/snapshot_decode.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

#include "engine/util/json_scan.h"

namespace zv {

namespace {

// What the scene keeps as a float: a number beyond a float's range is finite as a double but
// infinite once cast, so it reads as the default, as a non-finite one does.
bool in_float_range(double v) { return std::fabs(v) <= std::numeric_limits<float>::max(); }
double f32_or(JsonScan& s, double def) {
  const double v = s.float_or(def);
  return in_float_range(v) ? v : def;
}

// A number key whose default depends on other keys: set only for a finite number (within a
// float's range for a SnapNum, which the scene keeps as a float).
template <typename T>
void read_opt(JsonScan& s, T& out) {
  out = {};
  if (s.peek() != JsonScan::Kind::number) {
    s.skip_value();
    return;
  }
  JsonNumber n;
  if (!s.read_number(n)) return;
  if (n.kind == JsonNumber::Kind::real && !std::isfinite(n.d)) return;
  if constexpr (std::is_same_v<T, SnapNum>) {
    if (in_float_range(jfloat_n(n))) out = {jfloat_n(n), true};
  } else {
    out = {jint_n(n), true};
  }
}

// The racer keys read as plain numbers (0 by default), flags (false) and integers.
constexpr std::pair<std::string_view, double RacerSnap::*> RACER_NUMBERS[] = {
    {"x", &RacerSnap::x},
    {"y", &RacerSnap::y},
    {"z", &RacerSnap::z},
    {"yaw", &RacerSnap::yaw},
    {"vx", &RacerSnap::vx},
    {"vy", &RacerSnap::vy},
    {"vz", &RacerSnap::vz},
    {"slipAngle", &RacerSnap::slip},
    {"roadPitch", &RacerSnap::road_pitch},
    {"speedKmh", &RacerSnap::speed_kmh}};
constexpr std::pair<std::string_view, bool RacerSnap::*> RACER_FLAGS[] = {
    {"isDrifting", &RacerSnap::drifting},    {"airborne", &RacerSnap::airborne},
    {"wallScrape", &RacerSnap::wall_scrape}, {"invuln", &RacerSnap::invuln},
    {"slipstream", &RacerSnap::slipstream},  {"magnet", &RacerSnap::magnet},
    {"shield", &RacerSnap::shield},          {"slowed", &RacerSnap::slowed},
    {"cursed", &RacerSnap::cursed},          {"devil", &RacerSnap::devil},
    {"startQte", &RacerSnap::start_qte}};

template <typename T, size_t N>
T RacerSnap::*find_member(const std::pair<std::string_view, T RacerSnap::*> (&table)[N],
                          std::string_view key) {
  for (const auto& [k, member] : table)
    if (k == key) return member;
  return nullptr;
}

// `camClamp`: used only as an object holding `rx`; a number not finite or beyond 1e7 units
// takes the key's default.
std::optional<CamClamp> decode_cam_clamp(JsonScan& s) {
  if (s.peek() != JsonScan::Kind::object) {
    s.skip_value();
    return std::nullopt;
  }
  CamClamp c;
  bool has_rx = false;
  auto read = [&s](float def) {
    const double v = s.float_or(def);
    return std::fabs(v) < 1e7 ? static_cast<float>(v) : def;
  };
  s.begin_object();
  for (std::string_view k; s.next_key(k);) {
    if (k == "rx") {
      has_rx = true;
      c.rx = read(0.0f);
    } else if (k == "rz") {
      c.rz = read(0.0f);
    } else if (k == "tx") {
      c.tx = read(0.0f);
    } else if (k == "tz") {
      c.tz = read(-1.0f);
    } else if (k == "lw") {
      c.lw = read(3.6f);
    } else if (k == "rw") {
      c.rw = read(3.6f);
    } else {
      s.skip_value();
    }
  }
  if (!has_rx) return std::nullopt;
  return c;
}

// `propSlots`: its first two kinds (a non-string reads as ""); `empty` when it is an empty array.
void decode_prop_slots(JsonScan& s, RacerSnap& r, bool& empty) {
  r.prop_first.clear();
  r.prop_second.clear();
  empty = false;
  if (s.peek() != JsonScan::Kind::array) {
    s.skip_value();
    return;
  }
  size_t n = 0;
  s.begin_array();
  while (s.next_element()) {
    if (n < 2)
      (n == 0 ? r.prop_first : r.prop_second) = s.string_or("");
    else
      s.skip_value();
    ++n;
  }
  empty = n == 0;
}

// The keys read from the own record only; false for a key that is none of them.
bool decode_own_key(JsonScan& s, std::string_view k, RacerSnap& r, std::string& held,
                    bool& slots_empty) {
  if (k == "lap") {
    r.lap = s.int_or(1);
  } else if (k == "team") {
    r.team = s.string_or("blue");
  } else if (k == "cooperGauge") {
    r.has_cooper_gauge = true;
    r.cooper_gauge = s.int_or(0);
  } else if (k == "n2oGauge") {
    r.has_n2o_gauge = true;
    r.n2o_gauge = s.float_or(0);
  } else if (k == "nitroGauge") {
    r.nitro_gauge = s.float_or(0);
  } else if (k == "propSlots") {
    decode_prop_slots(s, r, slots_empty);
  } else if (k == "heldProp") {
    held = s.string_or("");
  } else if (k == "wjetReady") {
    r.wjet_ready = s.int_or(0);
  } else if (k == "turnWarn") {
    r.turn_warn = s.int_or(0);
  } else if (k == "wrongWay") {
    r.wrong_way = s.bool_or(false);
  } else if (k == "finished") {
    r.finished = s.bool_or(false);
  } else if (k == "stunned") {
    r.stunned = s.bool_or(false);
  } else if (k == "camClamp") {
    r.cam_clamp = decode_cam_clamp(s);
  } else {
    return false;
  }
  return true;
}

bool decode_racer(JsonScan& s, RacerSnap& r) {
  const size_t start = s.value_start();
  r = {};
  std::string held;          // `heldProp`, for an empty `propSlots`
  bool slots_empty = false;  // `propSlots` is an empty array
  s.begin_object();
  for (std::string_view k; s.next_key(k);) {
    if (double RacerSnap::*num = find_member(RACER_NUMBERS, k)) {
      r.*num = f32_or(s, 0);
    } else if (bool RacerSnap::*flag = find_member(RACER_FLAGS, k)) {
      r.*flag = s.bool_or(false);
    } else if (k == "uid") {
      r.uid = s.int_or(0);
    } else if (k == "groundY") {
      read_opt(s, r.ground_y);
    } else if (k == "rank") {
      read_opt(s, r.rank);
    } else if (k == "magnetTargetUid") {
      r.magnet_target = s.int_or(0);
    } else if (k == "boostActive") {
      r.boost = s.string_or("");
    } else if (k == "nickname") {
      r.nickname = s.string_or("Racer");
    } else if (k == "nicknameEn") {
      r.nickname_en = s.string_or("");
    } else if (k == "driftScore") {
      r.drift_score = s.int_or(0);
    } else if (k == "driftCombo") {
      r.drift_combo = s.int_or(1);
    } else if (!decode_own_key(s, k, r, held, slots_empty)) {
      s.skip_value();
    }
  }
  if (s.failed()) return false;
  if (slots_empty) r.prop_first = std::move(held);
  r.raw = s.text().substr(start, s.pos() - start);
  return true;
}

void decode_ghost(JsonScan& s, GhostSnap& g) {
  g = {};
  if (s.peek() != JsonScan::Kind::object) {
    s.skip_value();
    return;
  }
  s.begin_object();
  for (std::string_view k; s.next_key(k);) {
    g.present = true;
    if (k == "x")
      g.x = f32_or(s, 0);
    else if (k == "y")
      g.y = f32_or(s, 0);
    else if (k == "z")
      g.z = f32_or(s, 0);
    else if (k == "yaw")
      g.yaw = f32_or(s, 0);
    else if (k == "nickname")
      g.nickname = s.string_or("ZV");
    else if (k == "bestMs")
      g.best_ms = s.int_or(72000);
    else
      s.skip_value();
  }
}

// Walks an array's elements of one kind, skipping the others (and a value that is no array);
// `take` reads one element and returns false to stop at a broken one.
template <class F>
void each_element(JsonScan& s, JsonScan::Kind kind, F&& take) {
  if (s.peek() != JsonScan::Kind::array) {
    s.skip_value();
    return;
  }
  s.begin_array();
  while (s.next_element()) {
    if (s.peek() != kind) {
      s.skip_value();
      continue;
    }
    if (!take()) return;
  }
}

void decode_racers(JsonScan& s, std::vector<RacerSnap>& out) {
  out.clear();
  each_element(s, JsonScan::Kind::object, [&] {
    if (out.size() >= RaceSnapshot::MAX_RACERS) {
      s.skip_value();
      return true;
    }
    return decode_racer(s, out.emplace_back());
  });
}

void decode_boxes(JsonScan& s, std::vector<int64_t>& out) {
  out.clear();
  each_element(s, JsonScan::Kind::number, [&] {
    JsonNumber n;
    if (!s.read_number(n)) return false;
    // Read as the load reads `boxId` (jint), so every id the load kept can be listed; a
    // non-finite number names no box.
    if (n.kind == JsonNumber::Kind::real && !std::isfinite(n.d)) return true;
    out.push_back(jint_n(n));
    return true;
  });
}

void decode_hazards(JsonScan& s, std::vector<HazardSnap>& out) {
  out.clear();
  each_element(s, JsonScan::Kind::object, [&] {
    HazardSnap& h = out.emplace_back();
    s.begin_object();
    for (std::string_view k; s.next_key(k);) {
      if (k == "id")
        h.id = s.int_or(0);
      else if (k == "x")
        h.x = f32_or(s, 0);
      else if (k == "y")
        h.y = f32_or(s, 0);
      else if (k == "z")
        h.z = f32_or(s, 0);
      else
        s.skip_value();
    }
    return true;
  });
}

}  // namespace

const RacerSnap* RaceSnapshot::find(int64_t uid) const {
  for (const RacerSnap& r : racers)
    if (r.uid == uid) return &r;
  return nullptr;
}

bool decode_race_snapshot(std::string_view text, RaceSnapshot& out) {
  JsonScan s(text);
  std::vector<RacerSnap> racers = std::move(out.racers);
  std::vector<int64_t> boxes = std::move(out.active_boxes);
  std::vector<HazardSnap> hazards = std::move(out.hazards);
  out = {};
  // The vectors keep their room from the last snapshot: no allocation in a steady race.
  racers.clear();
  boxes.clear();
  hazards.clear();
  out.racers = std::move(racers);
  out.active_boxes = std::move(boxes);
  out.hazards = std::move(hazards);
  if (!s.begin_object()) return false;
  for (std::string_view k; s.next_key(k);) {
    if (k == "serverMs")
      out.server_ms = s.float_or(0);
    else if (k == "racers")
      decode_racers(s, out.racers);
    else if (k == "mode")
      out.mode = s.string_or("speed");
    else if (k == "knockoutRemainSec")
      out.knockout_remain_sec = s.int_or(0);
    else if (k == "stakeAmount") {
      out.has_stake_amount = true;
      out.stake_amount = s.int_or(0);
    } else if (k == "stakeGold")
      out.stake_gold = s.int_or(0);
    else if (k == "stakeCurrency")
      out.stake_currency = s.string_or("gold");
    else if (k == "ghost")
      decode_ghost(s, out.ghost);
    else if (k == "activeBoxes")
      decode_boxes(s, out.active_boxes);
    else if (k == "hazards")
      decode_hazards(s, out.hazards);
    else if (k == "elapsedMs")
      out.elapsed_ms = s.int_or(0);
    else if (k == "cooperBlue")
      out.cooper_blue = s.int_or(0);
    else if (k == "cooperRed")
      out.cooper_red = s.int_or(0);
    else if (k == "finishCountdownSec")
      out.finish_countdown_sec = s.int_or(0);
    else
      s.skip_value();
  }
  return s.finish();
}

bool decode_racer_record(std::string_view text, RacerSnap& out) {
  JsonScan s(text);
  if (s.peek() != JsonScan::Kind::object) return false;
  return decode_racer(s, out) && s.finish();
}

bool decode_race_snapshot(const Json& d, RaceSnapshot& out, std::string& text_keep) {
  text_keep = json_dump(d.is_object() ? d : Json::object());
  return decode_race_snapshot(text_keep, out);
}

}  // namespace zv
