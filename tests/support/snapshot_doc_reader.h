// The race snapshot read the document way: a parsed payload through the j* readers, key by key
// with each key's default, written apart from the text decoder so that each checks the other
// (the decoder's unit table and the snapshot fuzz target compare the two). Header-only, so the
// fuzz target can take it without the test support library.
#pragma once

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "engine/util/json.h"
#include "race/snapshot_decode.h"

namespace zv::testrig {

// A number the scene keeps as a float: beyond a float's range it reads as the default.
inline double doc_f32(const Json& d, const char* key, double def = 0) {
  // A NaN fails the comparison as well, so NaN, infinity and 1e39 all give `def`, while 3e38
  // passes.
  const double v = jfloat(d, key, def);
  return std::fabs(v) <= std::numeric_limits<float>::max() ? v : def;
}

// A finite number, or nothing.
inline const Json* doc_finite_number(const Json& d, const char* key) {
  const Json* v = jfind(d, key);
  if (!v || !v->is_number()) return nullptr;
  // Only floats are tested, as an integer is finite by nature.
  if (v->is_number_float() && !std::isfinite(v->get<double>())) return nullptr;
  return v;
}

// `camClamp` as the chase camera read the own document: an object holding `rx`, each number
// finite and within 1e7 units or the key's default.
inline std::optional<CamClamp> doc_cam_clamp(const Json& r) {
  const Json* c = jfind(r, "camClamp");
  // Only `rx` is required: {"rx": 5} reads as rx 5, rz 0, tx 0, tz -1, lw 3.6 and rw 3.6, while an
  // object without `rx` gives no clamp at all.
  if (!c || !c->is_object() || !jhas(*c, "rx")) return std::nullopt;
  auto f = [c](const char* key, float def) {
    const double v = jfloat(*c, key, def);
    // Checked as a double before the cast to float. The limit is strict: 9999999 passes, 1e7
    // itself gives the default.
    return std::isfinite(v) && std::fabs(v) < 1e7 ? static_cast<float>(v) : def;
  };
  return CamClamp{f("rx", 0.0f),  f("rz", 0.0f), f("tx", 0.0f),
                  f("tz", -1.0f), f("lw", 3.6f), f("rw", 3.6f)};
}

// Each key is read on its own, with its own default. Positions, speeds and angles go through
// doc_f32, the two float gauges through jfloat alone, so those are not cut to a float's range.
inline RacerSnap doc_racer(const Json& r) {
  RacerSnap s;
  s.uid = jint(r, "uid", 0);
  s.x = doc_f32(r, "x");
  s.y = doc_f32(r, "y");
  s.z = doc_f32(r, "z");
  s.yaw = doc_f32(r, "yaw");
  s.vx = doc_f32(r, "vx");
  s.vy = doc_f32(r, "vy");
  s.vz = doc_f32(r, "vz");
  s.slip = doc_f32(r, "slipAngle");
  // There is no default here: ground_y is marked ok only by a finite number within a float's
  // range, so a ground at height 0 stays distinct from no ground.
  if (const Json* g = doc_finite_number(r, "groundY")) {
    const double v = jfloat_v(*g);
    if (std::fabs(v) <= std::numeric_limits<float>::max()) s.ground_y = {v, true};
  }
  s.road_pitch = doc_f32(r, "roadPitch");
  s.speed_kmh = doc_f32(r, "speedKmh");
  s.drifting = jbool(r, "isDrifting");
  s.airborne = jbool(r, "airborne");
  s.wall_scrape = jbool(r, "wallScrape");
  s.invuln = jbool(r, "invuln");
  s.slipstream = jbool(r, "slipstream");
  s.magnet = jbool(r, "magnet");
  s.shield = jbool(r, "shield");
  s.slowed = jbool(r, "slowed");
  s.cursed = jbool(r, "cursed");
  s.devil = jbool(r, "devil");
  s.start_qte = jbool(r, "startQte");
  s.magnet_target = jint(r, "magnetTargetUid", 0);
  s.boost = jstr(r, "boostActive");
  // A missing rank stays not ok instead of reading as rank 0.
  if (const Json* k = doc_finite_number(r, "rank")) s.rank = {jint_v(*k), true};
  s.nickname = jstr(r, "nickname", "Racer");
  s.nickname_en = jstr(r, "nicknameEn");
  s.drift_score = jint(r, "driftScore", 0);
  s.drift_combo = jint(r, "driftCombo", 1);
  // The own record's keys, as the HUD, the camera, the prediction and the effects read them.
  s.lap = jint(r, "lap", 1);
  s.team = jstr(r, "team", "blue");
  // Presence is kept beside the value, since a gauge sent as 0 and a gauge not sent both read 0.
  s.has_cooper_gauge = jhas(r, "cooperGauge");
  s.cooper_gauge = jint(r, "cooperGauge", 0);
  s.has_n2o_gauge = jhas(r, "n2oGauge");
  s.n2o_gauge = jfloat(r, "n2oGauge", 0);
  s.nitro_gauge = jfloat(r, "nitroGauge", 0);
  const Json* slots = jfind(r, "propSlots");
  // `heldProp` counts only when `propSlots` is an empty array. With ["A", "B", "C"] the first prop
  // is A, the second B, and C and `heldProp` are ignored. If `propSlots` is missing or no array,
  // neither prop is set.
  if (slots && slots->is_array() && slots->empty()) {
    s.prop_first = jstr(r, "heldProp");
  } else if (slots && slots->is_array()) {
    s.prop_first = jstr_v((*slots)[0]);
    if (slots->size() > 1) s.prop_second = jstr_v((*slots)[1]);
  }
  s.wjet_ready = jint(r, "wjetReady", 0);
  s.turn_warn = jint(r, "turnWarn", 0);
  s.wrong_way = jbool(r, "wrongWay");
  s.finished = jbool(r, "finished");
  s.stunned = jbool(r, "stunned");
  s.cam_clamp = doc_cam_clamp(r);
  return s;
}

// List entries of the wrong type are dropped, not read as defaults, so the entries after them move
// up and an index here may differ from the payload's.
inline RaceSnapshot doc_snapshot(const Json& d) {
  RaceSnapshot s;
  s.server_ms = jfloat(d, "serverMs", 0);
  for (const Json& r : jarr(d, "racers")) {
    // This test comes before the limit, so entries that are no objects don't use up places: one
    // number followed by MAX_RACERS objects still keeps all the objects.
    if (!r.is_object()) continue;
    if (s.racers.size() >= RaceSnapshot::MAX_RACERS) break;
    s.racers.push_back(doc_racer(r));
  }
  s.mode = jstr(d, "mode", "speed");
  s.knockout_remain_sec = jint(d, "knockoutRemainSec", 0);
  s.has_stake_amount = jhas(d, "stakeAmount");
  s.stake_amount = jint(d, "stakeAmount", 0);
  s.stake_gold = jint(d, "stakeGold", 0);
  s.stake_currency = jstr(d, "stakeCurrency", "gold");
  const Json* g = jfind(d, "ghost");
  // An empty object means no ghost, but one key is enough for one: {"x": 1} is a ghost at x 1
  // named "ZV" with a best time of 72000 ms.
  if (g && g->is_object() && !g->empty()) {
    s.ghost.present = true;
    s.ghost.x = doc_f32(*g, "x");
    s.ghost.y = doc_f32(*g, "y");
    s.ghost.z = doc_f32(*g, "z");
    s.ghost.yaw = doc_f32(*g, "yaw");
    s.ghost.nickname = jstr(*g, "nickname", "ZV");
    s.ghost.best_ms = jint(*g, "bestMs", 72000);
  }
  for (const Json& b : jarr(d, "activeBoxes")) {
    // Infinity and NaN have no integer value, so they are skipped before jint_v.
    if (!b.is_number() || (b.is_number_float() && !std::isfinite(b.get<double>()))) continue;
    s.active_boxes.push_back(jint_v(b));
  }
  for (const Json& h : jarr(d, "hazards")) {
    if (!h.is_object()) continue;
    s.hazards.push_back({jint(h, "id", 0), doc_f32(h, "x"), doc_f32(h, "y"), doc_f32(h, "z")});
  }
  s.elapsed_ms = jint(d, "elapsedMs", 0);
  s.cooper_blue = jint(d, "cooperBlue", 0);
  s.cooper_red = jint(d, "cooperRed", 0);
  s.finish_countdown_sec = jint(d, "finishCountdownSec", 0);
  return s;
}

// The two reads equal, bit for bit (a -0 is not a 0).
inline bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
// A NaN equals a NaN of the same bits, which == would deny. Without this overload floats would be
// widened to double before the compare.
inline bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

inline bool same_clamp(const std::optional<CamClamp>& a, const std::optional<CamClamp>& b) {
  // Reached with at least one side empty, this is true only when both are. Past it both can be
  // dereferenced.
  if (!a || !b) return !a == !b;
  return same_bits(a->rx, b->rx) && same_bits(a->rz, b->rz) && same_bits(a->tx, b->tx) &&
         same_bits(a->tz, b->tz) && same_bits(a->lw, b->lw) && same_bits(a->rw, b->rw);
}

// Covers each field that doc_racer sets; a field added there must be added here too, or a
// difference in it goes unseen. ground_y and rank compare their values even when neither is ok, so
// both readers must leave the same value in an absent one.
inline bool same_racer(const RacerSnap& a, const RacerSnap& b) {
  return a.uid == b.uid && same_bits(a.x, b.x) && same_bits(a.y, b.y) && same_bits(a.z, b.z) &&
         same_bits(a.yaw, b.yaw) && same_bits(a.vx, b.vx) && same_bits(a.vy, b.vy) &&
         same_bits(a.vz, b.vz) && same_bits(a.slip, b.slip) && a.ground_y.ok == b.ground_y.ok &&
         same_bits(a.ground_y.v, b.ground_y.v) && same_bits(a.road_pitch, b.road_pitch) &&
         same_bits(a.speed_kmh, b.speed_kmh) && a.drifting == b.drifting &&
         a.airborne == b.airborne && a.wall_scrape == b.wall_scrape && a.invuln == b.invuln &&
         a.slipstream == b.slipstream && a.magnet == b.magnet && a.shield == b.shield &&
         a.slowed == b.slowed && a.cursed == b.cursed && a.devil == b.devil &&
         a.start_qte == b.start_qte && a.magnet_target == b.magnet_target && a.boost == b.boost &&
         a.rank.ok == b.rank.ok && a.rank.v == b.rank.v && a.nickname == b.nickname &&
         a.nickname_en == b.nickname_en && a.drift_score == b.drift_score &&
         a.drift_combo == b.drift_combo && a.lap == b.lap && a.team == b.team &&
         a.has_cooper_gauge == b.has_cooper_gauge && a.cooper_gauge == b.cooper_gauge &&
         a.has_n2o_gauge == b.has_n2o_gauge && same_bits(a.n2o_gauge, b.n2o_gauge) &&
         same_bits(a.nitro_gauge, b.nitro_gauge) && a.prop_first == b.prop_first &&
         a.prop_second == b.prop_second && a.wjet_ready == b.wjet_ready &&
         a.turn_warn == b.turn_warn && a.wrong_way == b.wrong_way && a.finished == b.finished &&
         a.stunned == b.stunned && same_clamp(a.cam_clamp, b.cam_clamp);
}

inline bool same_snapshot(const RaceSnapshot& a, const RaceSnapshot& b) {
  // The sizes must match before the loops, which index `b` by the count of `a`.
  if (a.racers.size() != b.racers.size() || a.hazards.size() != b.hazards.size()) return false;
  for (size_t i = 0; i < a.racers.size(); ++i)
    if (!same_racer(a.racers[i], b.racers[i])) return false;
  for (size_t i = 0; i < a.hazards.size(); ++i) {
    const HazardSnap &h = a.hazards[i], &k = b.hazards[i];
    if (h.id != k.id || !same_bits(h.x, k.x) || !same_bits(h.y, k.y) || !same_bits(h.z, k.z))
      return false;
  }
  const GhostSnap &g = a.ghost, &h = b.ghost;
  // The stake amount, its presence flag and the gold are compared only through what stake() makes
  // of them. The ghost's fields are compared even when neither side has a ghost.
  return same_bits(a.server_ms, b.server_ms) && a.mode == b.mode &&
         a.knockout_remain_sec == b.knockout_remain_sec && a.stake() == b.stake() &&
         a.stake_currency == b.stake_currency && g.present == h.present && same_bits(g.x, h.x) &&
         same_bits(g.y, h.y) && same_bits(g.z, h.z) && same_bits(g.yaw, h.yaw) &&
         g.nickname == h.nickname && g.best_ms == h.best_ms && a.active_boxes == b.active_boxes &&
         a.elapsed_ms == b.elapsed_ms && a.cooper_blue == b.cooper_blue &&
         a.cooper_red == b.cooper_red && a.finish_countdown_sec == b.finish_countdown_sec;
}

}  // namespace zv::testrig
