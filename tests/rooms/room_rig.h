// The room tests' rig: the game on the headless rig with a scripted session open and the
// player's uid set, plus room records made to measure.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_rig.h"

namespace zv::roomtest {

using testrig::GameRig;
using testrig::RigOptions;
using testrig::SentOp;

constexpr int64_t ME = 100;  // the player's uid

// A seat record: seat index, uid, ready; a bot when asked.
Json seat(int index, int64_t uid, bool ready = false, bool bot = false);
// A RoomState with these seats; the host is `host`.
Json room(int64_t id, int64_t host, const std::vector<Json>& seats,
          const std::string& mode = "speed", const std::string& track = "MAP12");

class RoomRig {
 public:
  explicit RoomRig(const std::string& lang = "en", RigOptions o = {});
  Main& m() { return *rig.main; }
  // Delivers an op as the server would and frees what the handlers queued.
  void feed(const std::string& op, const Json& d = Json::object());
  void room_state(const Json& room_record) { feed("S2C_ROOM_STATE", {{"room", room_record}}); }
  std::vector<SentOp> sent() const;         // since the last clear, pings left out
  std::vector<std::string> toasts() const;  // since the last clear
  void clear();
  // Clicks a widget by key (it must be shown) and frees what the click queued.
  bool click(const std::string& key);
  template <typename T = ui::Control>
  T* w(const std::string& key) {
    return m().find_widget<T>(key);
  }
  std::string text(const std::string& key);  // a label's or button's text; "" when missing

  GameRig rig;

 private:
  testrig::RigMark from_;  // the last clear
};

}  // namespace zv::roomtest
