// The lobby tests' rig: the whole client with the app's fonts, its op session open over the
// scripted socket and greeted with a welcome, so the lobby is on screen with a profile; the
// records (ops sent, sounds, toasts) can be read from a mark on.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/label.h"
#include "engine/ui/widgets.h"
#include "support/game_rig.h"

namespace zv::lobbytest {

using testrig::GameRig;
using testrig::SentOp;

// A profile as the server sends it; tests patch what they look at.
inline Json sample_profile() {
  return {{"id", 4242},
          {"nickname", "Kim"},
          {"level", 7},
          {"gold", 1500},
          {"coupons", 25},
          {"luPoints", 3},
          {"rankNameEn", "Silver"},
          {"rankNameVi", "Bạc"},
          {"rankPoints", 120},
          {"tutorialDone", true}};
}

// Every widget stored under a key that starts with `prefix` and is a T, by key.
template <typename T = ui::Control>
std::map<std::string, T*> keyed(const Main& m, const std::string& prefix) {
  std::map<std::string, T*> out;
  for (const auto& [key, ref] : m.widgets)
    if (key.rfind(prefix, 0) == 0)
      if (T* w = dynamic_cast<T*>(ref.get())) out[key] = w;
  return out;
}

class LobbyRig {
 public:
  explicit LobbyRig(const std::string& lang = "vi", int w = 1280, int h = 720)
      : rig(testrig::RigOptions{.width = w, .height = h}) {
    rig.clock.set_ticks_msec(100000);
    rig.i18n->set_lang(lang, false);
    m.init_main_scene();
    rig.open_session();
  }
  // The welcome with a profile: the lobby shows, greeted; the records start after it.
  void enter_lobby(const Json& profile = sample_profile()) {
    feed("S2C_HANDSHAKE_OK",
         {{"profile", profile}, {"channelId", "ch_rookie"}, {"rooms", Json::array()}});
    rig.step(0.05);
    mark();
  }
  // One op from the server, read in a frame of no time.
  void feed(const std::string& op, const Json& d) {
    rig.feed(op, d);
    ui::flush_queued_frees();
  }
  // A second later, in one frame: past every sound's replay gap.
  void later() {
    rig.clock.advance_sec(1.0);
    rig.step(0);
  }
  // The records from here on.
  void mark() { from = rig.mark(); }
  std::vector<SentOp> sent() const { return rig.sent_since(from); }  // pings left out
  std::vector<std::string> toasts() const { return rig.toasts_since(from); }
  std::vector<std::string> sounds() const { return rig.sounds_since(from); }
  template <typename T = ui::Control>
  T* w(const std::string& key) {
    return m.find_widget<T>(key);
  }
  std::string label(const std::string& key) {
    auto* l = w<ui::Label>(key);
    return l ? l->text() : "<missing " + key + ">";
  }
  std::string button(const std::string& key) {
    auto* b = w<ui::Button>(key);
    return b ? b->text() : "<missing " + key + ">";
  }
  // Clicks a widget by key and lets the frame run; false when it is missing or hidden.
  bool click(const std::string& key) {
    bool ok = rig.click(key);
    rig.step(0.016);
    ui::flush_queued_frees();
    return ok;
  }

  GameRig rig;
  Main& m = *rig.main;
  testrig::RigMark from;  // where sent(), toasts() and sounds() start
};

}  // namespace zv::lobbytest
