// The race snapshot's text decoder: it reads every key as the document readers read the parsed
// text (defaults, wrong types, number classes, escapes, repeats), refuses what the parser
// refuses, and Net hands snapshots to it straight from the frame, batches included, leaving
// payloads with a profile to the usual path.
#include "race/snapshot_decode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "core/net.h"
#include "engine/util/json_scan.h"
#include "presentation/race_hud.h"
#include "race/playback_clock.h"
#include "race/racer_nodes.h"
#include "support/race_rig.h"
#include "support/snapshot_doc_reader.h"

namespace zv::racetest {
namespace {

// A number the scene keeps as a float, as the document readers give it: beyond a float's range
// (finite as a double, infinite as a float) it reads as the default.
double fnum(const Json& d, const char* key, double def = 0) {
  const double v = jfloat(d, key, def);
  return std::fabs(v) <= std::numeric_limits<float>::max() ? v : def;
}

// Every key of a racer record as the document readers give it.
void expect_racer_like_document(const RacerSnap& g, const Json& r) {
  EXPECT_EQ(g.uid, jint(r, "uid", 0));
  const std::pair<const char*, double RacerSnap::*> numbers[] = {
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
  for (const auto& [key, member] : numbers) EXPECT_EQ(g.*member, fnum(r, key)) << key;
  const std::pair<const char*, bool RacerSnap::*> flags[] = {
      {"isDrifting", &RacerSnap::drifting},    {"airborne", &RacerSnap::airborne},
      {"wallScrape", &RacerSnap::wall_scrape}, {"invuln", &RacerSnap::invuln},
      {"slipstream", &RacerSnap::slipstream},  {"magnet", &RacerSnap::magnet},
      {"shield", &RacerSnap::shield},          {"slowed", &RacerSnap::slowed},
      {"cursed", &RacerSnap::cursed},          {"devil", &RacerSnap::devil},
      {"startQte", &RacerSnap::start_qte}};
  for (const auto& [key, member] : flags) EXPECT_EQ(g.*member, jbool(r, key)) << key;
  EXPECT_EQ(g.ground_y.or_(-7), fnum(r, "groundY", -7));
  EXPECT_EQ(g.rank.or_(9), jint(r, "rank", 9));
  EXPECT_EQ(g.magnet_target, jint(r, "magnetTargetUid", 0));
  EXPECT_EQ(g.boost, jstr(r, "boostActive"));
  EXPECT_EQ(g.nickname, jstr(r, "nickname", "Racer"));
  EXPECT_EQ(g.nickname_en, jstr(r, "nicknameEn"));
  EXPECT_EQ(g.drift_score, jint(r, "driftScore", 0));
  EXPECT_EQ(g.drift_combo, jint(r, "driftCombo", 1));
  // The own record's keys, as its readers read the document.
  EXPECT_EQ(g.lap, jint(r, "lap", 1));
  EXPECT_EQ(g.team, jstr(r, "team", "blue"));
  EXPECT_EQ(g.has_cooper_gauge, jhas(r, "cooperGauge"));
  EXPECT_EQ(g.cooper_gauge, jint(r, "cooperGauge", 0));
  EXPECT_EQ(g.n2o(), jhas(r, "n2oGauge") ? jfloat(r, "n2oGauge", 0) : jfloat(r, "nitroGauge", 0));
  EXPECT_EQ(g.wjet_ready, jint(r, "wjetReady", 0));
  EXPECT_EQ(g.turn_warn, jint(r, "turnWarn", 0));
  EXPECT_EQ(g.wrong_way, jbool(r, "wrongWay"));
  EXPECT_EQ(g.finished, jbool(r, "finished"));
  EXPECT_EQ(g.stunned, jbool(r, "stunned"));
  EXPECT_EQ(g.cam_clamp.has_value(), jhas(jobj(r, "camClamp"), "rx"));
  const Json& slots = jarr(r, "propSlots");
  const bool held = jfind(r, "propSlots") && jfind(r, "propSlots")->is_array() && slots.empty();
  EXPECT_EQ(g.prop_first, held ? jstr(r, "heldProp") : slots.empty() ? "" : jstr_v(slots[0]));
  EXPECT_EQ(g.prop_second, slots.size() > 1 ? jstr_v(slots[1]) : "");
  EXPECT_EQ(json_parse(g.raw), r);  // the record's own text
}

// What the document readers give for the same keys, to compare with the decoder.
void expect_like_document(const std::string& text) {
  SCOPED_TRACE(text);
  RaceSnapshot s;
  ASSERT_TRUE(decode_race_snapshot(text, s));
  const Json d = json_parse(text);
  ASSERT_TRUE(d.is_object());
  // The document route the fuzz target checks against agrees, bit for bit.
  EXPECT_TRUE(testrig::same_snapshot(s, testrig::doc_snapshot(d)));
  EXPECT_EQ(s.server_ms, jfloat(d, "serverMs", 0));
  EXPECT_EQ(s.mode, jstr(d, "mode", "speed"));
  EXPECT_EQ(s.elapsed_ms, jint(d, "elapsedMs", 0));
  EXPECT_EQ(s.knockout_remain_sec, jint(d, "knockoutRemainSec", 0));
  EXPECT_EQ(s.stake(), jhas(d, "stakeAmount") ? jint(d, "stakeAmount", 0) : jint(d, "stakeGold"));
  EXPECT_EQ(s.stake_currency, jstr(d, "stakeCurrency", "gold"));
  EXPECT_EQ(s.cooper_blue, jint(d, "cooperBlue", 0));
  EXPECT_EQ(s.cooper_red, jint(d, "cooperRed", 0));
  EXPECT_EQ(s.finish_countdown_sec, jint(d, "finishCountdownSec", 0));
  const Json& ghost = jobj(d, "ghost");
  EXPECT_EQ(s.ghost.present, !ghost.empty());
  EXPECT_EQ(s.ghost.nickname, jstr(ghost, "nickname", "ZV"));
  EXPECT_EQ(s.ghost.best_ms, jint(ghost, "bestMs", 72000));
  EXPECT_EQ(s.ghost.x, fnum(ghost, "x"));
  EXPECT_EQ(s.ghost.y, fnum(ghost, "y"));
  EXPECT_EQ(s.ghost.z, fnum(ghost, "z"));
  EXPECT_EQ(s.ghost.yaw, fnum(ghost, "yaw"));
  std::vector<const Json*> objs;
  for (const Json& r : jarr(d, "racers"))
    if (r.is_object() && objs.size() < RaceSnapshot::MAX_RACERS) objs.push_back(&r);
  ASSERT_EQ(s.racers.size(), objs.size());
  for (size_t i = 0; i < objs.size(); ++i) expect_racer_like_document(s.racers[i], *objs[i]);
  // Box ids as the load reads `boxId`; a non-finite number names none.
  std::vector<int64_t> boxes;
  for (const Json& b : jarr(d, "activeBoxes"))
    if (b.is_number() && std::isfinite(b.get<double>())) boxes.push_back(jint_v(b, 0));
  EXPECT_EQ(s.active_boxes, boxes);
  size_t hazards = 0;
  for (const Json& h : jarr(d, "hazards"))
    if (h.is_object()) {
      ASSERT_LT(hazards, s.hazards.size());
      EXPECT_EQ(s.hazards[hazards].id, jint(h, "id", 0));
      EXPECT_EQ(s.hazards[hazards].x, fnum(h, "x"));
      EXPECT_EQ(s.hazards[hazards].y, fnum(h, "y"));
      EXPECT_EQ(s.hazards[hazards].z, fnum(h, "z"));
      ++hazards;
    }
  EXPECT_EQ(s.hazards.size(), hazards);
}

TEST(SnapshotDecode, ReadsEveryKeyAsTheDocumentReadersDo) {
  const char* texts[] = {
      R"({})",
      // Records with every key missing: each field at its default (rank and groundY unset,
      // nickname "Racer", driftCombo 1, the ghost "ZV" at 72000 ms).
      R"({"racers":[{}],"ghost":{"x":1},"hazards":[{}]})",
      R"({"serverMs":1700000001234.5,"elapsedMs":12345,"mode":"duel","stakeGold":2000})",
      // Wrong types read as defaults; a non-object racer is skipped.
      R"({"serverMs":"5","mode":3,"racers":[7,{"uid":"1","x":null,"rank":true},"x",[]]})",
      // Big, signed, float and out-of-range numbers.
      R"({"serverMs":18446744073709551616,"elapsedMs":-9223372036854775809,)"
      R"("knockoutRemainSec":5.9,"racers":[{"uid":18446744073709551615,"x":-0,"y":1e300,)"
      R"("rank":-2.5e1,"speedKmh":1E-2,"yaw":0.30000000000000004,"groundY":-1e-400}]})",
      // Escapes in keys and values, UTF-8, an emoji by surrogates.
      R"({"m\u006fde":"gh\u006fst","ghost":{"nickname":"T\u00f4p \ud83d\ude00\n\"\\\/"},)"
      R"("racers":[{"nickname":"Bảo","b\u006fostActive":"NITRO"}]})",
      // Repeated keys take the last value, whole arrays and records included.
      R"({"racers":[{"uid":1}],"racers":[{"uid":2,"uid":3}],"mode":"x","mode":"knockout",)"
      R"("ghost":{"x":1},"ghost":{}})",
      // stakeAmount present but null reads as 0 over stakeGold.
      R"({"mode":"duel","stakeAmount":null,"stakeGold":2000})",
      // Every key of the records, none at its default, so a misspelt key shows.
      R"({"cooperBlue":3,"cooperRed":4,"finishCountdownSec":5,"stakeCurrency":"coupon",)"
      R"("ghost":{"x":1.5,"y":2.5,"z":3.5,"yaw":0.5,"nickname":"G","bestMs":61000},)"
      R"("racers":[{"uid":7,"x":1.5,"y":2.5,"z":3.5,"yaw":0.25,"vx":4.5,"vy":-1.5,"vz":5.5,)"
      R"("slipAngle":0.125,"groundY":0.75,"roadPitch":0.0625,"speedKmh":99.5,"isDrifting":true,)"
      R"("airborne":true,"wallScrape":true,"invuln":true,"slipstream":true,"magnet":true,)"
      R"("shield":true,"slowed":true,"cursed":true,"devil":true,"startQte":true,)"
      R"("magnetTargetUid":202,"boostActive":"CWW","rank":3,"nickname":"N","nicknameEn":"E",)"
      R"("driftScore":1234,"driftCombo":5}],"hazards":[{"id":9,"x":1.5,"y":2.5,"z":3.5}]})",
      // Every key only the own record is read for, none at its default.
      R"({"racers":[{"uid":7,"lap":3,"team":"red","cooperGauge":55,"n2oGauge":42.5,)"
      R"("nitroGauge":17,"propSlots":["MISSILE","SHIELD","UFO"],"heldProp":"UFO","wjetReady":2,)"
      R"("turnWarn":-1,"wrongWay":true,"finished":true,"stunned":true,)"
      R"("camClamp":{"rx":1.5,"rz":2.5,"tx":0.5,"tz":0.25,"lw":2,"rw":3,"q":[{}]}}]})",
      // The own keys' wrong types, fractions and extremes; the item slots' every shape.
      R"({"racers":[{"lap":2.9,"team":5,"cooperGauge":null,"n2oGauge":"x","nitroGauge":80,)"
      R"("turnWarn":0.5,"wjetReady":1e39,"wrongWay":1,"heldProp":"UFO","propSlots":[]},)"
      R"({"heldProp":"UFO","propSlots":[7,"SHIELD"],"nitroGauge":1e39,"turnWarn":-2.5,)"
      R"("camClamp":{"rx":null,"tz":1e8,"lw":-1e300}},)"
      R"({"propSlots":["MISSILE"],"camClamp":[1]},{"propSlots":"MISSILE","heldProp":"UFO"},)"
      R"({"propSlots":[],"propSlots":["NITRO"],"heldProp":"UFO","camClamp":{"rx":1},)"
      R"("camClamp":{"rz":1}},{"heldProp":"UFO","propSlots":{}}]})",
      // Beyond a float's range (finite doubles): the scene's numbers read as their defaults.
      R"({"ghost":{"x":1e39,"yaw":-3.5e38},"hazards":[{"id":1,"x":1e39,"z":-1e300}],)"
      R"("racers":[{"uid":1,"x":1e39,"y":-1e39,"z":3.5e38,"yaw":1e300,"vx":1e39,"vy":1e39,)"
      R"("vz":-1e39,"slipAngle":1e39,"groundY":1e39,"roadPitch":-1e39,"speedKmh":1e39},)"
      R"({"uid":2,"x":3.4028234e38,"groundY":-3.4e38}]})",
      R"({"activeBoxes":[3.0,7,9e15,8.99e15,-0.5,1E2,"3",null,-4,9007199254740993,)"
      R"(18446744073709551615,-9223372036854775808,1e300],)"
      R"("hazards":[{"id":1},5,{"id":1,"id":2,"y":0.5},{"x":"q"}]})",
      // Unknown keys of any shape, nested deep, and whitespace everywhere.
      " {\n\t\"camClamp\" : {\"a\":[[[{\"b\":[]}]]]} , \"racers\" : [ { \"uid\" : 4 , "
      "\"propSlots\":[\"MISSILE\",\"\"] } ] } \r\n",
  };
  for (const char* t : texts) expect_like_document(t);
  {
    // The defaults themselves, not only the two routes agreeing.
    RaceSnapshot d;
    ASSERT_TRUE(decode_race_snapshot(R"({"racers":[{}],"ghost":{"x":1},"hazards":[{}]})", d));
    ASSERT_EQ(d.racers.size(), 1u);
    const RacerSnap& r = d.racers[0];
    EXPECT_EQ(r.uid, 0);
    EXPECT_FALSE(r.rank.ok);
    EXPECT_FALSE(r.ground_y.ok);
    EXPECT_EQ(r.nickname, "Racer");
    EXPECT_EQ(r.nickname_en, "");
    EXPECT_EQ(r.boost, "");
    EXPECT_EQ(r.drift_combo, 1);
    EXPECT_EQ(r.drift_score, 0);
    EXPECT_EQ(r.magnet_target, 0);
    // The own record's keys at the defaults their readers take.
    EXPECT_EQ(r.lap, 1);
    EXPECT_EQ(r.team, "blue");
    EXPECT_FALSE(r.has_cooper_gauge);
    EXPECT_EQ(r.n2o(), 0.0);
    EXPECT_EQ(r.prop_first, "");
    EXPECT_EQ(r.prop_second, "");
    EXPECT_EQ(r.wjet_ready, 0);
    EXPECT_EQ(r.turn_warn, 0);
    EXPECT_FALSE(r.wrong_way || r.finished || r.stunned);
    EXPECT_FALSE(r.cam_clamp);
    EXPECT_EQ(d.mode, "speed");
    EXPECT_EQ(d.stake_currency, "gold");
    EXPECT_TRUE(d.ghost.present);
    EXPECT_EQ(d.ghost.nickname, "ZV");
    EXPECT_EQ(d.ghost.best_ms, 72000);
    ASSERT_EQ(d.hazards.size(), 1u);
    EXPECT_EQ(d.hazards[0].id, 0);
  }
  // More racers than a grid holds are cut at 16, in order.
  std::string many = R"({"racers":[)";
  for (int i = 0; i < 40; ++i)
    many += (i ? "," : "") + std::string("{\"uid\":") + std::to_string(i) + "}";
  expect_like_document(many + "]}");
}

TEST(SnapshotDecode, RefusesWhatTheParserRefuses) {
  const std::string deep = std::string(130, '[') + std::string(130, ']');
  const std::string texts[] = {
      "",
      "[]",
      "{",
      R"({"a":1,})",
      R"({"a":1} x)",
      R"({"a":01})",
      R"({"a":1.})",
      R"({"a":.5})",
      R"({"a":+1})",
      R"({"a":-})",
      R"({"a":1e})",
      R"({"a":[1,]})",
      R"({"a":tru})",
      R"({"a":"\ud800"})",
      R"({"a":"\udc00x"})",
      R"({"a":"\x"})",
      "{\"a\":\"tab\there\"}",
      "{\"a\":\"\xC3\x28\"}",
      "{\"a\":\"\xED\xA0\x80\"}",  // an encoded surrogate
      "{\"a\":\"\xC0\xAF\"}",      // an overlong slash
      R"({"a" 1})",
      R"({a:1})",
      R"({"a":1e400})",  // beyond a double: the parser calls it an overflow
      R"({"a":-1e309})",
      "{\"a\":" + deep + "}",
  };
  for (const std::string& t : texts) {
    RaceSnapshot s;
    EXPECT_FALSE(decode_race_snapshot(t, s)) << t;
    EXPECT_TRUE(json_parse(t).is_discarded() || !json_parse(t).is_object()) << t;
  }
  // Nesting up to the parser's limit is taken.
  const std::string ok_deep = std::string(127, '[') + std::string(127, ']');
  RaceSnapshot s;
  EXPECT_TRUE(decode_race_snapshot("{\"a\":" + ok_deep + "}", s));
}

TEST(SnapshotDecode, NumbersKeepTheirClassAndNearestValue) {
  struct Row {
    const char* text;
    JsonNumber::Kind kind;
  } rows[] = {{"0", JsonNumber::Kind::uint},
              {"-0", JsonNumber::Kind::sint},
              {"18446744073709551615", JsonNumber::Kind::uint},
              {"18446744073709551616", JsonNumber::Kind::real},
              {"-9223372036854775808", JsonNumber::Kind::sint},
              {"-9223372036854775809", JsonNumber::Kind::real},
              {"1.5", JsonNumber::Kind::real},
              {"2e3", JsonNumber::Kind::real},
              {"0.1234567890123456789012", JsonNumber::Kind::real},
              {"4.9406564584124654e-324", JsonNumber::Kind::real},
              {"1.7976931348623157e308", JsonNumber::Kind::real}};
  for (const Row& r : rows) {
    JsonScan s(r.text);
    JsonNumber n;
    ASSERT_TRUE(s.read_number(n) && s.finish()) << r.text;
    EXPECT_EQ(n.kind, r.kind) << r.text;
    const Json d = json_parse(r.text);
    EXPECT_EQ(jint_n(n, 42), jint_v(d, 42)) << r.text;
    EXPECT_EQ(jfloat_n(n, 42), jfloat_v(d, 42)) << r.text;
  }
}

// Through Net: the frame's text reaches the decoder, in batches too; a payload that may carry a
// profile takes the document path, so Net still takes the profile.
TEST(SnapshotDecode, NetHandsSnapshotFramesToTheDecoder) {
  RaceRig r;
  Main& m = r.m();
  r.load(race_load());
  r.feed("S2C_RACE_GO");
  const Json one = {{"serverMs", 900000.0},
                    {"racers", Json::array({racer(ME, {{"x", 3.0}}), racer(202, {{"x", 8.0}})})},
                    {"elapsedMs", 1500}};
  r.rig->feed_text(json_dump(Json{{"op", "S2C_RACE_SNAPSHOT"}, {"d", one}}));
  r.step(0.016);
  EXPECT_EQ(m.racers.racer_nodes.at(202).target_pos.x, 8.0f);
  EXPECT_EQ(m.racers.my_racer_state.x, 3.0);
  EXPECT_TRUE(m.playback.srv_clock_inited());
  EXPECT_EQ(m.hud.lbl_timer->text(), "00:01.50");

  // A batch: the snapshot, a chat line and a second snapshot, in order.
  Json later = one;
  later["serverMs"] = 900033.0;
  later["racers"][1]["x"] = 9.0;
  later["elapsedMs"] = 1533;
  const std::string batch =
      json_dump(Json{{"op", "S2C_BATCH"},
                     {"frames", Json::array({Json{{"op", "S2C_RACE_SNAPSHOT"}, {"d", one}}, 5,
                                             Json{{"op", "S2C_PONG"}, {"d", {{"clientTs", 1}}}},
                                             Json{{"op", "S2C_RACE_SNAPSHOT"}, {"d", later}}})}});
  r.rig->feed_text(batch);
  r.step(0.016);
  EXPECT_EQ(m.racers.racer_nodes.at(202).target_pos.x, 9.0f);
  EXPECT_EQ(m.hud.lbl_timer->text(), "00:01.53");
  EXPECT_GT(r.rig->net->ping_ms, 0);

  // A profile rides along: Net takes it, and the snapshot is applied all the same.
  Json with_profile = later;
  with_profile["serverMs"] = 900066.0;
  with_profile["elapsedMs"] = 1566;
  with_profile["profile"] = {{"id", ME}, {"nickname", "Renamed"}};
  r.rig->feed_text(json_dump(Json{{"op", "S2C_RACE_SNAPSHOT"}, {"d", with_profile}}));
  r.step(0.016);
  EXPECT_EQ(jstr(r.rig->net->profile, "nickname"), "Renamed");
  EXPECT_EQ(m.hud.lbl_timer->text(), "00:01.56");

  // A payload that is not an object is an empty snapshot, as before; broken text is dropped.
  r.rig->feed_text(R"({"op":"S2C_RACE_SNAPSHOT","d":[1,2]})");
  r.rig->feed_text(R"({"op":"S2C_RACE_SNAPSHOT","d":{"racers":[{"uid":)");
  r.step(0.016);
  EXPECT_EQ(m.hud.lbl_timer->text(), "00:00.00");
}

}  // namespace
}  // namespace zv::racetest
