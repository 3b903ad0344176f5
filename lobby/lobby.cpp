// The lobby feature's start: its registries, the order of its screens' build, and its
// re-translation steps and session resets.
#include "lobby/lobby.h"

#include "core/i18n.h"
#include "core/layout_rules.h"
#include "core/main.h"

namespace zv {

Lobby::Lobby(Main& m) : m_(m) {
  _register_ops();
  register_translations_and_resets();
}

void Lobby::_build_lobby_and_room_ui() {
  ui::Control* root = m_.kit.root_ctrl.get();
  if (!root) return;
  build_lobby_panel(*root);
  build_news_ticker(*root);
  build_chat_dock(*root);
  _build_room_panel();
}

void Lobby::register_translations_and_resets() {
  m_.translations.add("lobby", [this] { retranslate_bars_and_lobby(); });
  m_.translations.add("chat", [this] { retranslate_chat(); });
  m_.translations.add("rooms", [this] {
    _populate_map_dropdown();
    _rebuild_room_list();
    if (!m_.dispatch.current_room.empty()) _rebuild_waiting_room();
  });
  // What one account heard and saw listed is not shown to the next one.
  m_.session_resets.add("chat", [this] {
    _world_chat_buffer.clear();
    _marquee_queue.clear();
    _marquee_idx = 0;
    _render_world_chat_log();
  });
  m_.session_resets.add("rooms", [this] {
    m_.dispatch.rooms_cache = Json::array();
    _rebuild_room_list();
  });
}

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
