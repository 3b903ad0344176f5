// presentation/prop_fx_rules.h: what one item event does on this client, decided from its type
// and whether it is mine (I caused it), aimed at me, or neither: the vibration, the sounds, the
// callout, the toast, where rings and sparks go, the shake and the short timers. Pure; RaceVfx
// reads the event, asks plan_prop_fx and carries the plan out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/util/color.h"

namespace zv {

// The kart an effect is placed at.
enum class FxSpot { none, target, me };

struct PropFxSound {
  std::string file;
  float pitch = 1.0f, volume = 1.0f;  // pitch factor; volume factor
  bool operator==(const PropFxSound&) const = default;
};

struct PropFxPlan {
  std::string haptic;               // a HapticKind, "" for none
  bool missile = false;             // a flight from the source's kart to the target's
  FxSpot ring = FxSpot::none;       // one shockwave ring
  FxSpot sparks = FxSpot::none;     // one wall-spark burst
  double shake_intensity = 0.0;     // the camera shake is raised to at least this, 0..1
  double shake_sec = 0.0;           // and its time to at least this, s
  double missile_warn_sec = 0.0;    // the incoming-missile warning is set to this; 0 leaves it
  double rocket_pitch_sec = 0.0;    // the own kart's nose-up is set to this; 0 leaves it
  double pet_shield_sec = 0.0;      // the target's shield bubble shows this long; 0 none
  std::vector<PropFxSound> sounds;  // in the order they play
  std::string callout_key;          // a text-table key, "" for no callout
  Color callout_color{0.25f, 0.96f, 1.0f, 1};
  bool hit_toast = false;  // the "hit by" toast naming the type
};

// The 23 event types that do anything; every other text does nothing.
bool is_prop_event_type(std::string_view type);
// The plan of one event. `intensity` is the event's wall-hit strength (read for "WALL_HIT"
// only); `my_team` tells whether a "COOPER_FULL" is for the player's team.
PropFxPlan plan_prop_fx(std::string_view type, bool mine, bool aimed, double intensity,
                        bool my_team);
// The toast of a hit on me, naming what hit in the current language; a type without a display
// text reads as a plain "hit" line, never as its raw id.
std::string prop_hit_toast(std::string_view type, bool en);

}  // namespace zv
