// race/race_ops.h: the race rows of the op table: the load, the start, snapshots and item events
// handed to their owners, laps and finishes with their callouts, the reward-card reveal, the
// quick-chat bubble over a kart and the end of the tutorial race.
#pragma once

#include <string>
#include <string_view>

#include "core/lifetime.h"
#include "engine/gfx/image.h"
#include "engine/util/json.h"

namespace zv {

class Main;

class RaceOps {
 public:
  explicit RaceOps(Main& m);
  // Server records: outside "racing" only the load acts; every other race op is dropped
  void _handle_race_load(const Json& d);      // S2C_RACE_LOAD: tilt recalibration, the load
  void _handle_race_go(const Json& d);        // S2C_RACE_GO: the karts are released
  void _handle_race_snapshot(const Json& d);  // S2C_RACE_SNAPSHOT: jitter, then the snapshot
  bool _handle_race_snapshot_text(std::string_view d);  // the same from its text; false: refused
  void _handle_lap_event(const Json& d);                // S2C_LAP_EVENT: own laps only
  void _handle_racer_finished(const Json& d);           // S2C_RACER_FINISHED: toast, own callout
  void _handle_race_finish(const Json& d);         // S2C_RACE_FINISH: standings, music pitch back
  void _handle_finish_card_result(const Json& d);  // S2C_FINISH_CARD_RESULT: the cards turn
  void _handle_race_quick_chat(const Json& d);     // S2C_RACE_QUICK_CHAT: toast and bubble

 private:
  bool in_race() const;  // the screen state is "racing"
  struct CardArt {
    gfx::TextureId front, gold, coupons;
  };
  void reveal_finish_card(size_t i, const Json& card, bool chosen, const CardArt& art);
  Main& m_;
  Lifetime life_;
};

}  // namespace zv
