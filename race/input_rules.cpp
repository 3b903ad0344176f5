/*
 * Turns one frame's polled controls into a RaceInput and decides when it is sent. What
 * take_held_one_shots returns feeds gather_race_input, and the result's signature goes to
 * input_due beside the previous one. After a send, held_one_shots_sent must get the set that rode,
 * or the latch would keep asking.
 */
#include "race/input_rules.h"

#include <algorithm>
#include <cmath>

namespace zv {

std::optional<double> tilt_value(const Json& v) {
  if (!v.is_number()) return std::nullopt;
  const double x = v.get<double>();
  if (!std::isfinite(x)) return std::nullopt;
  return x;
}

RaceInput gather_race_input(const ControlSnapshot& c, const HeldOneShots& held) {
  RaceInput in;
  double steer = 0.0;
  if (c.a || c.left || c.pad_left) steer += 1.0;
  if (c.d || c.right || c.pad_right) steer -= 1.0;
  double tilt_throttle = 1.0;
  if (c.tilt_enabled) {
    if (c.tilt_throttle) tilt_throttle = *c.tilt_throttle;
    // Left and right held together cancel to 0, so tilt steers then too.
    if (c.tilt_steer && std::fabs(steer) < 0.05) steer = *c.tilt_steer;
  }
  in.steer = std::clamp(steer, -1.0, 1.0);
  const bool drift_pad = c.pad_drift;
  double throttle = 0.0;
  if (c.race_can_move) {
    // The first match wins: brake, then a backward tilt, then any reason to drive, among them the
    // drift pad or a steer beyond 0.01.
    if (c.s || c.down || c.pad_brake)
      throttle = -1.0;
    else if (c.tilt_enabled && tilt_throttle < 0)
      throttle = tilt_throttle;
    else if (c.w || c.up || c.mobile || c.auto_gas_latched || c.auto_drive || drift_pad ||
             std::fabs(in.steer) > 0.01)
      throttle = c.tilt_enabled ? tilt_throttle : 1.0;
  }
  // A page may send any number: the server takes -1..1, as for the steer.
  in.throttle = std::clamp(throttle, -1.0, 1.0);
  in.drift = c.shift || drift_pad;
  in.use_nitro = held.use_nitro || c.touch_nitro;
  in.use_prop = held.use_prop;
  in.swap_prop = held.swap_prop || c.touch_swap_prop;
  in.tap_wjet = c.touch_wjet;
  in.reset_kart = held.reset_kart;
  in.auto_drive = c.auto_drive;
  in.mobile_assist = c.mobile;
  return in;
}

std::string input_signature(const RaceInput& in) {
  // Rounding to tenths hides jitter: 0.52 and 0.54 both give 5, while 0.56 gives 6 and makes
  // input_due send at once.
  const long st = std::lround(in.steer * 10.0);
  const long th = std::lround(in.throttle * 10.0);
  return std::to_string(st) + "|" + std::to_string(th) + "|" + (in.drift ? "1" : "0");
}

bool input_due(double send_accum, const RaceInput& in, const std::string& sig,
               const std::string& prev_sig) {
  return send_accum >= INPUT_TICK_SEC || in.any_one_shot() || sig != prev_sig;
}

OrderedJson race_input_json(const RaceInput& in) {
  OrderedJson j;
  j["throttle"] = in.throttle;
  j["steer"] = in.steer;
  j["drift"] = in.drift;
  j["useNitro"] = in.use_nitro;
  j["useProp"] = in.use_prop;
  j["tapWJet"] = in.tap_wjet;
  j["swapProp"] = in.swap_prop;
  j["resetKart"] = in.reset_kart;
  j["autoDrive"] = in.auto_drive;
  j["mobileAssist"] = in.mobile_assist;
  return j;
}

HeldOneShots take_held_one_shots(HeldOneShots& latch, bool use_nitro, bool use_prop, bool swap_prop,
                                 bool reset_kart, double dt) {
  latch.since_sent += dt;
  latch.use_nitro |= use_nitro;
  latch.use_prop |= use_prop;
  latch.swap_prop |= swap_prop;
  latch.reset_kart |= reset_kart;
  // The latch keeps the presses meanwhile: at 16 ms frames the first frame after a send returns
  // nothing (0.016) and the second lets them go (0.032).
  if (latch.since_sent < INPUT_TICK_SEC) return {};
  return latch;
}

void held_one_shots_sent(HeldOneShots& latch, const HeldOneShots& sent) {
  if (!sent.any()) return;
  latch = {};
  // The reset above puts since_sent back to its default 1.0, which would let the next frame's keys
  // ride at once.
  latch.since_sent = 0.0;
}

}  // namespace zv
