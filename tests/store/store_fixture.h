// The store tests' rig: the whole client with the app's fonts and a scripted op session, greeted
// into the lobby with a profile that holds a few items; records (ops sent, sounds, toasts, page
// calls, opened addresses) can be read from a mark on. Widgets are found by key.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/main.h"
#include "core/modal_window.h"
#include "engine/platform/host_page.h"
#include "engine/ui/label.h"
#include "engine/ui/widgets.h"
#include "support/game_rig.h"

namespace zv::storetest {

using testrig::GameRig;
using testrig::SentOp;

// 2027-01-01T00:00:00Z plus the rig's ticks: the garage's "now".
inline int64_t rig_now(const GameRig& r) { return r.clock.unix_time_msec(); }

// A profile as the economy sends it; tests patch what they look at.
inline Json store_profile() {
  return {{"id", 4242},
          {"username", "kim"},
          {"nickname", "Kim"},
          {"gold", 90000},
          {"coupons", 2000},
          {"tutorialDone", true},
          {"equipped", {{"kartId", 10020}, {"petId", 0}, {"topId", 0}, {"glassId", 0}}},
          {"inventory", Json::array({{{"itemId", 10020}, {"category", "kart"}, {"expiresAt", 0}},
                                     {{"itemId", 10590}, {"category", "kart"}, {"expiresAt", 0}},
                                     {{"itemId", 13710}, {"category", "pet"}, {"expiresAt", 0}},
                                     {{"itemId", 10038}, {"category", "outfit"}},
                                     {{"itemId", 10047}, {"category", "outfit"}},
                                     {{"itemId", 30001}, {"category", "refit"}}})},
          {"events", Json::object()}};
}

class StoreRig {
 public:
  explicit StoreRig(const std::string& lang = "vi", platform::HostPage* page = nullptr,
                    int w = 1280, int h = 720, bool hidden_gl = false)
      : rig(testrig::RigOptions{.width = w, .height = h, .page = page, .hidden_gl = hidden_gl}) {
    rig.clock.set_ticks_msec(100000);
    rig.i18n->set_lang(lang, false);
    m.init_main_scene();
    rig.open_session();
  }
  void enter_lobby(const Json& profile = store_profile()) {
    feed("S2C_HANDSHAKE_OK",
         {{"profile", profile}, {"channelId", "ch_rookie"}, {"rooms", Json::array()}});
    rig.step(0.05);
    mark();
  }
  void feed(const std::string& op, const Json& d) {
    rig.feed(op, d);
    ui::flush_queued_frees();
  }
  // A new profile through the sync the server sends after a change.
  void sync(const Json& profile, const std::string& op = "S2C_PROFILE_SYNC") {
    feed(op, {{"profile", profile}});
  }
  // A frame of no time, so what was queued for freeing is gone.
  void settle() {
    rig.step(0);
    ui::flush_queued_frees();
  }
  void later() {
    rig.clock.advance_sec(1.0);
    rig.step(0);
  }
  void mark() { from = rig.mark(); }
  std::vector<SentOp> sent() const { return rig.sent_since(from); }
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
  // Presses a button by key (its pressed signal, as a click would); false when it is missing.
  bool press(const std::string& key) {
    auto* b = w<ui::Button>(key);
    if (!b || b->disabled()) return false;
    b->pressed.emit();
    settle();
    return true;
  }
  // The keys of the garage's cells, in order, that exist now.
  std::vector<std::string> garage_names() {
    std::vector<std::string> out;
    for (int i = 0; w("garage_cell_" + std::to_string(i)); ++i)
      out.push_back(label("garage_cell_" + std::to_string(i) + "_name"));
    return out;
  }
  const std::string& kind() const { return m.modal._active_modal_kind; }
  bool open() const { return m.modal.is_open(); }

  GameRig rig;
  Main& m = *rig.main;
  testrig::RigMark from;
};

}  // namespace zv::storetest
