// The lobby as a player sees it after sign-in: the whole lobby built (top bar, dock, lobby screen,
// news ticker) and the chat dock open with 60 lines of history, on the tests' rig (headless, or a
// hidden GL window).
#pragma once

#include <memory>
#include <string>

#include "lobby/chat.h"
#include "support/game_rig.h"

namespace zv::bench {

inline Json chat_line(int i) {
  static const char* const scopes[] = {"world", "room", "achievement", "recruit", "world"};
  return {{"scope", scopes[i % 5]},
          {"sender", "Tay Đua " + std::to_string(i)},
          {"uid", 1000 + i},
          {"vipTier", i % 4},
          {"rankName", "Vàng"},
          {"rankColor", "#ffd700"},
          {"duelStreak", i % 6},
          {"roomId", 40 + i},
          {"text", "Ai đua Tốc Độ không vào phòng nào! [" + std::to_string(i) + "]"}};
}

struct LobbyChatFrame {
  std::unique_ptr<testrig::GameRig> rig;
  Main* main = nullptr;
  int next = 60;

  explicit LobbyChatFrame(testrig::RigOptions o = {}) {
    rig = std::make_unique<testrig::GameRig>(o);
    main = rig->main.get();
    main->init_main_scene();
    rig->open_session();
    rig->feed("S2C_HANDSHAKE_OK", {{"profile",
                                    {{"nickname", "Kim"},
                                     {"gold", 1234567},
                                     {"coupons", 15400},
                                     {"tutorialDone", true},
                                     {"events", {{"hasRookieClaimable", true}}}}}});
    Json history = Json::array();
    for (int i = 0; i < 60; ++i) history.push_back(chat_line(i));
    rig->feed("S2C_WORLD_HISTORY", {{"messages", history}});
    rig->feed("S2C_SYSTEM_NOTICE", {{"text", "Cuối tuần nhân đôi Vàng!"}, {"broadcast", true}});
    main->chat._toggle_chat_history();
    for (int i = 0; i < 30; ++i) frame();
  }
  void frame() {
    rig->clock.advance_msec(16);
    main->frame();
  }
};

}  // namespace zv::bench
