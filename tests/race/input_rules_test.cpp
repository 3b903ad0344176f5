// The race input: merging keys, pads and tilt; throttle rules; the signature and send decision;
// the wire form's key order; held one-shot keys at most once per input tick.
#include "race/input_rules.h"

#include <gtest/gtest.h>

#include <limits>

namespace zv {
namespace {

TEST(RaceInputGather, SteerAndThrottleRules) {
  // Movement is allowed before the row's fill runs, so a row such as "countdown" can still take it
  // away. No one-shots are held here, so the results come from the snapshot alone.
  auto make = [](auto fill) {
    ControlSnapshot c;
    c.race_can_move = true;
    fill(c);
    return gather_race_input(c, {});
  };
  const struct {
    const char* name;
    RaceInput in;
    double throttle, steer;
  } rows[] = {
      {"nothing", make([](ControlSnapshot&) {}), 0.0, 0.0},
      {"A alone accelerates", make([](ControlSnapshot& c) { c.a = true; }), 1.0, 1.0},
      {"D and pad", make([](ControlSnapshot& c) { c.pad_right = c.d = true; }), 1.0, -1.0},
      {"A and D", make([](ControlSnapshot& c) { c.a = c.d = true; }), 0.0, 0.0},
      {"shift alone", make([](ControlSnapshot& c) { c.shift = true; }), 0.0, 0.0},
      {"drift pad", make([](ControlSnapshot& c) { c.pad_drift = true; }), 1.0, 0.0},
      {"brake wins", make([](ControlSnapshot& c) { c.w = c.down = true; }), -1.0, 0.0},
      {"mobile", make([](ControlSnapshot& c) { c.mobile = true; }), 1.0, 0.0},
      {"countdown", make([](ControlSnapshot& c) { c.race_can_move = false, c.w = c.a = true; }),
       0.0, 1.0},
      {"tilt", make([](ControlSnapshot& c) {
         // Mobile alone would give full throttle, as the "mobile" row shows. With tilt on, the
         // analogue 0.7 has to come through instead of 1.0.
         c.tilt_enabled = true, c.tilt_steer = -0.4, c.tilt_throttle = 0.7, c.mobile = true;
       }),
       0.7, -0.4},
      {"tilt negative",
       make([](ControlSnapshot& c) { c.tilt_enabled = true, c.tilt_throttle = -0.4; }), -0.4, 0.0},
      {"tilt negative, S",
       make([](ControlSnapshot& c) { c.tilt_enabled = true, c.tilt_throttle = -0.4, c.s = true; }),
       -1.0, 0.0},
      {"keys beat tilt steer",
       make([](ControlSnapshot& c) { c.tilt_enabled = true, c.tilt_steer = -0.9, c.a = true; }),
       1.0, 1.0},
      {"tilt off ignores page",
       make([](ControlSnapshot& c) { c.tilt_steer = -0.9, c.tilt_throttle = -1, c.w = true; }), 1.0,
       0.0},
      {"tilt clamped", make([](ControlSnapshot& c) {
         // Out-of-range tilt is cut to the unit range: 7.0 and 5.0 both come out as 1.0.
         c.tilt_enabled = true, c.tilt_steer = 7.0, c.tilt_throttle = 5.0;
       }),
       1.0, 1.0},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(r.in.throttle, r.throttle) << r.name;
    EXPECT_EQ(r.in.steer, r.steer) << r.name;
  }
  // Text, infinity and null yield no value at all rather than 0, so a caller can tell an unusable
  // reading from a level device.
  EXPECT_FALSE(tilt_value(Json("0.5")));
  EXPECT_FALSE(tilt_value(Json(std::numeric_limits<double>::infinity())));
  EXPECT_FALSE(tilt_value(Json()));
  EXPECT_EQ(*tilt_value(Json(-0.25)), -0.25);
}

TEST(RaceInputWire, KeyOrderSignatureAndSendDecision) {
  ControlSnapshot c;
  c.race_can_move = true;
  c.w = c.shift = c.touch_wjet = c.mobile = true;
  HeldOneShots held;
  held.use_prop = true;
  const RaceInput in = gather_race_input(c, held);
  // The whole text is compared, so reordering the keys or writing 1.0 as 1 fails here.
  EXPECT_EQ(json_dump(race_input_json(in)),
            R"({"throttle":1.0,"steer":0.0,"drift":true,"useNitro":false,"useProp":true,)"
            R"("tapWJet":true,"swapProp":false,"resetKart":false,"autoDrive":false,)"
            R"("mobileAssist":true})");
  // Steer and throttle enter the signature in tenths: throttle 1.0 reads 10, and steer 0.44 below
  // reads 4. Jitter within the same tenth therefore doesn't count as a change.
  EXPECT_EQ(input_signature(in), "0|10|1");
  RaceInput quiet;
  quiet.steer = 0.44;
  EXPECT_EQ(input_signature(quiet), "4|0|0");
  // With an unchanged signature the input waits for the 0.030 s tick. A changed signature or a
  // pending one-shot is due at once, even with no time elapsed.
  EXPECT_FALSE(input_due(0.029, quiet, "4|0|0", "4|0|0"));
  EXPECT_TRUE(input_due(0.030, quiet, "4|0|0", "4|0|0"));
  EXPECT_TRUE(input_due(0.0, quiet, "4|0|0", "5|0|0"));
  EXPECT_TRUE(input_due(0.0, in, "0|10|1", "0|10|1"));  // a one-shot
}

TEST(HeldOneShots, AtMostOncePerTickAndNeverLost) {
  for (double fps : {30.0, 60.0, 144.0, 240.0}) {
    HeldOneShots latch;
    const double dt = 1.0 / fps;
    int sends = 0;
    for (int f = 0; f < static_cast<int>(fps); ++f) {  // one second of a held nitro key
      // The latch carries state between frames, so a send must be reported back through
      // held_one_shots_sent. At 240 fps a frame lasts about 4.2 ms, so a tick spans about eight
      // frames.
      const HeldOneShots ride = take_held_one_shots(latch, true, true, false, false, dt);
      if (ride.any()) {
        ++sends;
        held_one_shots_sent(latch, ride);
      }
    }
    EXPECT_LE(sends, 34) << fps;  // 1 / 0.030 ticks and the first press
    EXPECT_GE(sends, 15) << fps;
  }
  // A tap shorter than the rest of a tick rides at the tick's end.
  HeldOneShots latch;
  // The reset press goes out first, which puts the swap tap 0.005 s later inside a running tick.
  held_one_shots_sent(latch, take_held_one_shots(latch, false, false, false, true, 0.1));
  EXPECT_TRUE(take_held_one_shots(latch, false, false, true, false, 0.005).any() == false);
  // The swap key is up again by now, but 0.005 + 0.03 s passes the tick's end and the remembered
  // tap comes out. Reset was already sent, so it must not repeat.
  const HeldOneShots later = take_held_one_shots(latch, false, false, false, false, 0.03);
  EXPECT_TRUE(later.swap_prop);
  EXPECT_FALSE(later.reset_kart);
  // A send inside the tick (a steer change) carried none of them: the press waits on.
  HeldOneShots held;
  held_one_shots_sent(held, take_held_one_shots(held, false, false, false, true, 0.1));
  const HeldOneShots early = take_held_one_shots(held, false, true, false, false, 0.005);
  EXPECT_FALSE(early.any());
  // Reporting an empty ride must leave the waiting press in the latch; clearing everything here
  // would lose the use_prop expected below.
  held_one_shots_sent(held, early);
  EXPECT_TRUE(take_held_one_shots(held, false, false, false, false, 0.03).use_prop);
}

}  // namespace
}  // namespace zv
