// The settings tests' rig: the whole client with the app's fonts, a data folder that may be
// seeded before the start-up, optionally a web page, and the op session greeted with a profile.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/main.h"
#include "engine/platform/host_page.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/widgets.h"
#include "support/game_rig.h"

namespace zv::settingstest {

using testrig::GameRig;
using testrig::SentOp;

// A profile as the server sends it; tests patch what they look at.
inline Json sample_profile() {
  return {{"id", 4242},
          {"username", "kim"},
          {"nickname", "Kim"},
          {"level", 7},
          {"exp", 350},
          {"gold", 15400},
          {"coupons", 25},
          {"rankNameEn", "Silver"},
          {"rankNameVi", "Bạc"},
          {"rankPoints", 120},
          {"equipped", {{"kartId", 10020}}},
          {"tutorialDone", true}};
}

// A web page that defines the functions the settings call.
inline void make_web_page(platform::FakeHostPage& page) {
  page.origin = page.href = "https://play.zorvik.net";
  page.functions = {"__setTiltControl", "__setTiltSensitivity", "__ZV_COPY_TEXT__", "open"};
}

struct SetupOptions {
  std::string lang = "vi";
  int w = 1280, h = 720;
  platform::HostPage* page = nullptr;
  std::map<std::string, std::string> files{};  // the data folder before the start-up
  bool hidden_gl = false;
};

class SettingsRig {
 public:
  explicit SettingsRig(const SetupOptions& o = {})
      : rig(testrig::RigOptions{
            .width = o.w, .height = o.h, .page = o.page, .hidden_gl = o.hidden_gl}) {
    rig.clock.set_ticks_msec(100000);
    rig.i18n->set_lang(o.lang, false);
    for (const auto& [k, v] : o.files) rig.storage.files[k] = v;
    m.init_main_scene();
    rig.open_session();
  }
  // The welcome with a profile: the lobby shows; the records start after it.
  void enter_lobby(const Json& profile = sample_profile()) {
    feed("S2C_HANDSHAKE_OK",
         {{"profile", profile}, {"channelId", "ch_rookie"}, {"rooms", Json::array()}});
    rig.step(0.05);
    mark();
  }
  void feed(const std::string& op, const Json& d) {
    rig.feed(op, d);
    ui::flush_queued_frees();
  }
  void step(double sec = 0.05) {
    rig.step(sec);
    ui::flush_queued_frees();
  }
  void mark() { from = rig.mark(); }
  std::vector<SentOp> sent() const { return rig.sent_since(from); }
  std::vector<SentOp> sent(const std::string& op) const {
    std::vector<SentOp> out;
    for (const SentOp& s : sent())
      if (s.op == op) out.push_back(s);
    return out;
  }
  std::vector<std::string> toasts() const { return rig.toasts_since(from); }
  std::vector<std::string> sounds() const { return rig.sounds_since(from); }
  template <typename T = ui::Control>
  T* w(const std::string& key) {
    return m.find_widget<T>(key);
  }
  std::string text(const std::string& key) {
    if (auto* b = w<ui::Button>(key)) return b->text();
    if (auto* l = w<ui::Label>(key)) return l->text();
    return "<missing " + key + ">";
  }
  // Clicks a widget by key and lets a frame run; false when it is missing or hidden.
  bool click(const std::string& key) {
    bool ok = rig.click(key);
    step(0.016);
    return ok;
  }
  std::string title() const;
  std::vector<std::string> http_paths() const;  // the offline HTTP's requests, paths only

  GameRig rig;
  Main& m = *rig.main;
  testrig::RigMark from;
};

}  // namespace zv::settingstest
