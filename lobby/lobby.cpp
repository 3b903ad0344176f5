#include "lobby/lobby.h"

#include "core/layout_rules.h"
#include "core/main.h"

namespace zv {

void Lobby::_build_top_and_bottom_bars() {}

void Lobby::_build_lobby_and_room_ui() {}

void Lobby::_unmaximize_chat() {
  _chat_maximized = false;
  if (auto* b = btn_chat_expand.get())
    b->set_text(chat_unmaximized_label(m_.text_helpers._is_en()));
}

void Lobby::_show_next_marquee_entry() {
  if (_marquee_queue.empty()) return;
  _marquee_idx = (_marquee_idx + 1) % static_cast<int>(_marquee_queue.size());
  if (auto* lbl = world_marquee_lbl.get())
    lbl->set_text(_marquee_queue[static_cast<size_t>(_marquee_idx)]);
}

}  // namespace zv
