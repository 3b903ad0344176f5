// The social tests' rig: the whole client over the scripted session, greeted with a profile in
// the lobby, with the ops sent and the toasts read from the last clear and widgets by key.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/modal_window.h"
#include "core/screen_states.h"
#include "engine/platform/keys.h"
#include "engine/ui/label.h"
#include "engine/ui/widgets.h"
#include "lobby/duels.h"
#include "lobby/social.h"
#include "support/game_rig.h"

namespace zv::socialtest {

using testrig::GameRig;
using testrig::RigOptions;
using testrig::SentOp;

constexpr int64_t ME = 4242;  // the player's uid

inline Json sample_profile() {
  return {{"id", ME},
          {"nickname", "Kim"},
          {"level", 7},
          {"gold", 1500},
          {"coupons", 25},
          {"rankNameEn", "Silver"},
          {"rankNameVi", "Bạc"},
          {"rankPoints", 120},
          {"tutorialDone", true},
          {"equipped", {{"kartId", 10020}}}};
}

// The first control named `name` under `root`, depth first; null when none.
inline ui::Control* find_named(ui::Control& root, const std::string& name) {
  for (const auto& c : root.children()) {
    if (c->name == name) return c.get();
    if (ui::Control* found = find_named(*c, name)) return found;
  }
  return nullptr;
}

class SocialRig {
 public:
  explicit SocialRig(const std::string& lang = "en", RigOptions o = {.wire_fonts = false})
      : rig(o) {
    rig.clock.set_ticks_msec(100000);
    rig.i18n->set_lang(lang, false);
    m().init_main_scene();
    rig.open_session();
    welcome(sample_profile());
  }
  Main& m() { return *rig.main; }
  // The welcome with this profile: the lobby shows; the records start after it.
  void welcome(const Json& profile) {
    feed("S2C_HANDSHAKE_OK",
         {{"profile", profile}, {"channelId", "ch_rookie"}, {"rooms", Json::array()}});
    m().screens._set_ui_state(UiState::lobby);
    clear();
  }
  void feed(const std::string& op, const Json& d = Json::object()) {
    rig.feed(op, d);
    ui::flush_queued_frees();
  }
  std::vector<SentOp> sent() const { return rig.sent_since(from_); }
  std::vector<std::string> sent_names() const {
    std::vector<std::string> out;
    for (const SentOp& s : sent()) out.push_back(s.op);
    return out;
  }
  std::vector<std::string> toasts() const { return rig.toasts_since(from_); }
  void clear() { from_ = rig.mark(); }
  bool click(const std::string& key) {
    rig.step(1.0 / 60);  // what was just built takes its place first
    const bool ok = rig.click(key);
    ui::flush_queued_frees();
    return ok;
  }
  template <typename T = ui::Control>
  T* w(const std::string& key) {
    return m().find_widget<T>(key);
  }
  std::string text(const std::string& key) {
    if (auto* l = w<ui::Label>(key)) return l->text();
    if (auto* b = w<ui::Button>(key)) return b->text();
    return "";
  }
  bool shown(const std::string& key) {
    ui::Control* c = w(key);
    return c && c->is_visible_in_tree();
  }
  std::string kind() const { return rig.main->modal._active_modal_kind; }
  bool modal_open() const { return rig.main->modal.is_open(); }

  GameRig rig;

 private:
  testrig::RigMark from_;
};

}  // namespace zv::socialtest
