// The world chat buffer, the chat log and the news ticker.
#include <algorithm>

#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/main.h"
#include "lobby/chat_rules.h"

namespace zv {

void Lobby::_push_world_chat_entry(const Json& d) {
  push_chat_record(_world_chat_buffer, d);
  if (is_ticker_record(d)) _show_world_marquee(jstr(d, "text"));
  _render_world_chat_log();
}

void Lobby::_render_world_chat_log() {
  ui::RichText* log = chat_log.get();
  if (!log) return;
  if (_world_chat_buffer.empty()) {
    const Json welcome = {{"scope", "server"}, {"text", m_.i18n.t("chat_welcome")}};
    log->set_text(chat_line_markup(welcome));
    return;
  }
  std::string markup;
  for (const Json& msg : _world_chat_buffer) {
    if (!chat_filter_shows(_chat_filter, msg)) continue;
    if (!markup.empty()) markup += "\n";
    markup += chat_line_markup(msg);
  }
  log->set_text(markup);
  if (auto* s = chat_log_scroll.get()) s->stick_to_end();
}

void Lobby::_show_world_marquee(const std::string& text) {
  const std::string shown = marquee_push_front(_marquee_queue, text);
  if (shown.empty()) return;
  _marquee_idx = 0;
  ui::Label* lbl = world_marquee_lbl.get();
  ui::Control* clip = world_marquee_clip.get();
  if (!lbl || !clip) return;
  lbl->set_text(shown);
  _marquee_scroll_x = std::max(260.0f, clip->size().x + 24.0f);
  lbl->set_position({_marquee_scroll_x, 2.0f});
}

}  // namespace zv
