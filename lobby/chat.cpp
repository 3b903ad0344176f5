// The chat's start (its registries), the world chat buffer, the chat log and the news ticker.
#include "lobby/chat.h"

#include <algorithm>

#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/layout_rules.h"
#include "core/main.h"
#include "core/text_helpers.h"
#include "lobby/chat_rules.h"

namespace zv {

// Runs before any of the chat's widgets exist, so retranslate and _render_world_chat_log test
// their weak references. The lambdas capture this: the object must stay in place for as long as m_
// can call them.
Chat::Chat(Main& m) : m_(m) {
  _register_ops();
  m_.translations.add("chat", [this] { retranslate(); });
  // What one account heard is not shown to the next one.
  m_.session_resets.add("chat", [this] {
    _world_chat_buffer.clear();
    _marquee_queue.clear();
    _marquee_idx = 0;
    _render_world_chat_log();
  });
}

void Chat::_unmaximize_chat() {
  _chat_maximized = false;
  if (auto* b = btn_chat_expand.get())
    b->set_text(chat_unmaximized_label(m_.text_helpers._is_en()));
}

void Chat::_push_world_chat_entry(const Json& d) {
  // These three are read before push_chat_record changes the buffer, since front() may be another
  // record afterwards. With 42 records held and a cap of 42, the front one is about to go.
  const bool drops = _world_chat_buffer.size() >= WORLD_CHAT_CAP;
  const bool oldest_shown = drops && chat_filter_shows(_chat_filter, _world_chat_buffer.front());
  const bool was_empty = _world_chat_buffer.empty();
  push_chat_record(_world_chat_buffer, d);
  if (is_ticker_record(d)) _show_world_marquee(jstr(d, "text"));
  // The log shows exactly the buffer's lines: it loses the oldest and gains the newest without
  // being set again whole. Any other log (the welcome line, lines of others) is drawn anew.
  ui::RichText* log = chat_log.get();
  // After an empty buffer the log still holds the welcome line, and with local lines its first
  // line need not be the oldest record, so appending would leave wrong lines behind.
  if (!log || was_empty || log_has_local_lines_) return _render_world_chat_log();
  if (oldest_shown && !_chat_log_lines.empty()) {
    _chat_log_lines.erase(_chat_log_lines.begin());
    log->drop_first_line();
  }
  const Json& added = _world_chat_buffer.back();
  // Tested after the drop: a record the tab hides can still have pushed out one it shows.
  if (!chat_filter_shows(_chat_filter, added)) return;
  _chat_log_lines.push_back(chat_line_markup(added));
  log->append_text(_chat_log_lines.size() > 1 ? "\n" + _chat_log_lines.back()
                                              : _chat_log_lines.back());
  if (auto* s = chat_log_scroll.get()) s->stick_to_end();
}

void Chat::_render_world_chat_log() {
  ui::RichText* log = chat_log.get();
  if (!log) return;
  _chat_log_lines.clear();
  log_has_local_lines_ = false;
  if (_world_chat_buffer.empty()) {
    const Json welcome = {{"scope", "server"}, {"text", m_.i18n.t("chat_welcome")}};
    _chat_log_lines.push_back(chat_line_markup(welcome));
    log->set_text(_chat_log_lines.back());
    return;
  }
  for (const Json& msg : _world_chat_buffer)
    if (chat_filter_shows(_chat_filter, msg)) _chat_log_lines.push_back(chat_line_markup(msg));
  log->set_text(join_log_lines(_chat_log_lines));
  if (auto* s = chat_log_scroll.get()) s->stick_to_end();
}

void Chat::append_log_line(const std::string& color, const std::string& plain, bool show_end) {
  ui::RichText* log = chat_log.get();
  if (!log) return;
  log_has_local_lines_ = true;
  // Lines of others (private messages, results) arrive without bound between two redraws: the
  // log keeps the buffer's cap, its oldest lines going first.
  const size_t cap = std::max(WORLD_CHAT_CAP, _world_chat_buffer.size());
  // gone counts the lines taken from the front of _chat_log_lines; the widget must lose as many,
  // or the two no longer match line for line. A buffer of 50 raises the cap from 42 to 50.
  const size_t gone = push_log_line(_chat_log_lines, local_line_markup(color, plain), cap);
  for (size_t i = 0; i < gone; ++i) log->drop_first_line();
  const std::string& added = _chat_log_lines.back();
  log->append_text(_chat_log_lines.size() > 1 ? "\n" + added : added);
  if (!show_end) return;
  if (auto* s = chat_log_scroll.get()) s->stick_to_end();
}

void Chat::_show_next_marquee_entry() {
  if (_marquee_queue.empty()) return;
  // Wraps: at index 2 of 3 messages, (2 + 1) % 3 gives 0. The return above keeps an empty queue
  // from causing a division by zero.
  _marquee_idx = (_marquee_idx + 1) % static_cast<int>(_marquee_queue.size());
  if (auto* lbl = world_marquee_lbl.get())
    lbl->set_text(_marquee_queue[static_cast<size_t>(_marquee_idx)]);
}

void Chat::_show_world_marquee(const std::string& text) {
  const std::string shown = marquee_push_front(_marquee_queue, text);
  if (shown.empty()) return;
  _marquee_idx = 0;
  ui::Label* lbl = world_marquee_lbl.get();
  ui::Control* clip = world_marquee_clip.get();
  if (!lbl || !clip) return;
  lbl->set_text(shown);
  // A clip 500 px wide starts the text at 524, just past its right edge; one without a width yet
  // starts it at 260.
  set_marquee_scroll(std::max(260.0f, clip->size().x + 24.0f));
}

void Chat::update_news_ticker(double dt) {
  ui::Control* strip = world_marquee_panel.get();
  ui::Control* clip = world_marquee_clip.get();
  ui::Label* lbl = world_marquee_lbl.get();
  if (!strip || !clip || !lbl || !strip->is_visible_in_tree()) return;
  const float clip_w = std::max(240.0f, clip->size().x);
  const float lbl_w = std::max(260.0f, lbl->combined_minimum_size().x);
  const float x = _marquee_scroll_x - static_cast<float>(82.0 * dt);
  // A 0.5 s step moves the text 41 px. A 300 px label scrolls until x is below -336, its width
  // plus a 36 px gap; then the next text starts 28 px beyond the clip.
  if (x >= -(lbl_w + 36.0f)) return set_marquee_scroll(x);
  _show_next_marquee_entry();
  set_marquee_scroll(clip_w + 28.0f);
}

// Keeps x even without a label: build_news_ticker reads it to place the one it makes.
void Chat::set_marquee_scroll(float x) {
  _marquee_scroll_x = x;
  if (ui::Label* lbl = world_marquee_lbl.get()) lbl->set_position({x, 2.0f});
}

}  // namespace zv
