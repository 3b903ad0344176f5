// The finish tests' fixture: a loaded race on the race tests' rig, and RaceFinish payloads.
#pragma once

#include <string>

#include "core/main.h"
#include "engine/ui/label.h"
#include "engine/ui/widgets.h"
#include "support/race_rig.h"

namespace zv::finishtest {

using racetest::ME;

// A standing; extra keys override.
inline Json standing(int64_t uid, int64_t rank, Json extra = Json::object()) {
  Json s = {{"uid", uid},
            {"rank", rank},
            {"finished", true},
            {"finishTimeMs", 60000 + rank * 1500},
            {"nickname", "Racer" + std::to_string(uid)},
            {"kartId", 10020}};
  for (auto it = extra.begin(); it != extra.end(); ++it) s[it.key()] = it.value();
  return s;
}

// Me first, a human second, a bot third; the room to go back to is room 7 "waiting".
inline Json finish_payload(bool can_flip = true) {
  return {{"standings", Json::array({standing(ME, 1), standing(202, 2),
                                     standing(-3, 3, {{"isBot", true}, {"nickname", "Bot"}})})},
          {"trackId", "MAP12"},
          {"mode", "speed"},
          {"room", {{"id", 7}, {"status", "waiting"}, {"trackId", "MAP12"}, {"name", "payload"}}},
          {"canFlipCard", can_flip}};
}

inline Json card_result(bool ok) {
  if (!ok) return {{"ok", false}};
  return {{"ok", true},
          {"chosenIdx", 1},
          {"cards", Json::array({{{"type", "gold"}, {"amount", 500}},
                                 {{"type", "coupons"}, {"amount", 20}},
                                 {{"type", "gold"}, {"amount", 2500}}})},
          {"reward", {{"labelEn", "+20 Coupons"}, {"labelVi", "+20 Phiếu"}}}};
}

// The race rig with a race loaded and running.
struct FinishRig : racetest::RaceRig {
  explicit FinishRig(const std::string& lang = "en", bool gl = false) : RaceRig(lang, gl) {
    load(racetest::race_load());
    feed("S2C_RACE_GO");
  }
  // Frames of 10 ms: the driven clock counts whole milliseconds, so 1/60 s frames would run
  // 2 % fast and blur the countdown's seconds.
  void tick(double sec) {
    for (int i = 0, n = static_cast<int>(sec * 100 + 0.5); i < n; ++i) step(0.01);
  }
  template <typename T = ui::Control>
  T* w(const std::string& key) {
    return m().find_widget<T>(key);
  }
  bool shown(const std::string& key) {
    ui::Control* c = w(key);
    return c && c->is_visible_in_tree();
  }
  std::string text(const std::string& key) {
    if (auto* l = w<ui::Label>(key)) return l->text();
    if (auto* b = w<ui::Button>(key)) return b->text();
    return "<none>";
  }
  testrig::SentOp last_sent(const std::string& op) {
    const auto ops = rig->sent_ops();
    for (size_t i = ops.size(); i-- > 0;)
      if (ops[i].op == op) return ops[i];
    return {};
  }
};

}  // namespace zv::finishtest
