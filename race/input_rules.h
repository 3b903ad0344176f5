// race/input_rules.h: the race input's arithmetic, pure functions over plain values: the merge of
// keys, pads, fingers and tilt into one RaceInput, its signature, the send decision and the wire
// form with its keys in order. The controls feature polls the keys, calls these and sends.
#pragma once

#include <cmath>
#include <optional>
#include <string>

#include "engine/util/json.h"

namespace zv {

// The driver's controls of one frame, as polled.
struct ControlSnapshot {
  // Keys held
  bool a = false, d = false, left = false, right = false;
  bool w = false, up = false, s = false, down = false;
  bool shift = false;  // the one-shot keys (Ctrl, Space, E, Alt, Q, R, Backspace) go through
                       // HeldOneShots
  // Pads: a flag, a finger or a pressed button on that pad
  bool pad_left = false, pad_right = false, pad_drift = false, pad_brake = false;
  bool touch_nitro = false, touch_wjet = false, touch_swap_prop = false;  // one-shots
  // Tilt of the phone from the host page, when it gave numbers
  bool tilt_enabled = false;
  std::optional<double> tilt_steer, tilt_throttle;
  // Modes
  bool race_can_move = false, mobile = false, auto_gas_latched = false, auto_drive = false;
};

// The payload of C2S_RACE_INPUT.
struct RaceInput {
  double throttle = 0.0;  // -1..1
  double steer = 0.0;     // -1..1, + left
  bool drift = false, use_nitro = false, use_prop = false, tap_wjet = false, swap_prop = false,
       reset_kart = false, auto_drive = false, mobile_assist = false;
  bool any_one_shot() const { return use_nitro || use_prop || tap_wjet || swap_prop || reset_kart; }
};

// The key-held one-shots (nitro, item, swap, reset): a held key would ask for them every frame.
// They are latched until sent and leave at most once per input tick, whatever the frame rate.
struct HeldOneShots {
  bool use_nitro = false, use_prop = false, swap_prop = false, reset_kart = false;
  double since_sent = 1.0;  // s since the last send that carried them
  bool any() const { return use_nitro || use_prop || swap_prop || reset_kart; }
};
// Folds this frame's held keys into the latch; returns the ones that may ride this frame.
HeldOneShots take_held_one_shots(HeldOneShots& latch, bool use_nitro, bool use_prop, bool swap_prop,
                                 bool reset_kart, double dt);
// After a send that carried `sent`: the latch empties and its tick starts again.
void held_one_shots_sent(HeldOneShots& latch, const HeldOneShots& sent);

// A host-page tilt value: used only when it is a finite number.
std::optional<double> tilt_value(const Json& v);
// The merged input, with the held keys' one-shots that may ride this frame. Tilt replaces a
// steer under 0.05 and the full throttle; both stay in -1..1.
RaceInput gather_race_input(const ControlSnapshot& c, const HeldOneShots& held);
// steer × 10 and throttle × 10 rounded, and the drift flag, joined as text.
std::string input_signature(const RaceInput& in);
// Send this frame: the 30 ms cadence, a one-shot, or a changed signature.
bool input_due(double send_accum, const RaceInput& in, const std::string& sig,
               const std::string& prev_sig);
// The wire form, keys in the order the server documents.
OrderedJson race_input_json(const RaceInput& in);

constexpr double INPUT_TICK_SEC = 0.030;

}  // namespace zv
