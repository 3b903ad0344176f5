// lobby/chat.h: the chat dock (the one-line bar and the history with its tabs, log and macros),
// the world chat buffer and the news ticker with its scroll.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/ui/line_edit.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/widgets.h"
#include "engine/util/json.h"
#include "lobby/chat_log_scroll.h"

namespace zv {

class Main;

class Chat {
 public:
  explicit Chat(Main& m);
  // Building (once, from the lobby's build, in this order)
  void build_news_ticker(ui::Control& root);  // the strip under the top bar
  void build_chat_dock(ui::Control& root);    // the history, then the one-line bar
  // Chat dock
  // Sends the trimmed text with the screen's scope and empties the field; blank sends nothing.
  void _send_chat(const std::string& text);
  void _set_chat_filter(const std::string& filter);  // a tab: restyles the tabs, redraws the log
  void _update_chat_tab_styles();  // the active tab in its colour and gold, the rest dark blue
  void _toggle_chat_history();     // opens or closes the history; closing un-maximises
  void _toggle_chat_maximize();    // maximises or restores the open history
  // Follows a log link: "join:<id>" joins a room, "player:<uid>:<name>" opens a challenge.
  void _on_chat_meta_clicked(const std::string& target);
  // Un-maximises the chat dock and relabels its expand button; layout is the caller's.
  void _unmaximize_chat();
  // Marks the (hidden) history closed and relabels the toggle; `unmaximize` un-maximises too.
  void collapse_chat_history(bool unmaximize);
  // World chat
  // Appends a record (past 42 the oldest one goes), puts ticker records on the ticker, redraws
  // the log.
  void _push_world_chat_entry(const Json& d);
  // Redraws the chat log from the buffer under the active tab, or the welcome line when empty;
  // every outside text shown literally. Nothing before the log is built.
  void _render_world_chat_log();
  // A local line in `color` (plain text, shown literally) at the end of the log view only: the
  // next redraw from the buffer drops it; past the buffer's cap of lines the oldest line shown
  // goes. `show_end` scrolls the log to it. Nothing unbuilt.
  void append_log_line(const std::string& color, const std::string& plain, bool show_end);
  // News ticker
  // Shows the next queued message (wrapping); keeps the current text when the queue is empty.
  void _show_next_marquee_entry();
  // Filters and puts a text first (at most 16 kept, no twice) and shows it from the right edge.
  void _show_world_marquee(const std::string& text);
  // Frame section (every state): scrolls the shown ticker right to left, 82 px/s; the next
  // message starts at the right edge once the last one has gone by.
  void update_news_ticker(double dt);
  // Server records: the chat's rows of the op table
  void _handle_world_history(const Json& d);  // buffer and ticker refilled whole
  void _handle_system_notice(const Json& d);  // a broadcast to the ticker, else a log line
  void _handle_dm_msg(const Json& d);         // a log line, a sound and a toast
  // State, read-only
  bool chat_expanded() const { return _chat_expanded; }
  bool chat_maximized() const { return _chat_maximized; }
  const std::string& chat_filter() const { return _chat_filter; }
  const std::vector<Json>& world_chat_buffer() const { return _world_chat_buffer; }
  size_t chat_log_line_count() const { return _chat_log_lines.size(); }  // lines the log shows
  const std::vector<std::string>& marquee_queue() const { return _marquee_queue; }
  int marquee_idx() const { return _marquee_idx; }
  float marquee_scroll_x() const { return _marquee_scroll_x; }

  // The screen switch and the layout show and place these; the dock's other widgets are reached
  // by widget key (chat_input, chat_log_scroll, btn_chat_toggle, world_marquee_lbl, ...).
  ui::WeakRef<ui::Control> chat_bar_panel, chat_history_popup;  // empty until built
  ui::WeakRef<ui::RichText> chat_log;                           // empty until built
  ui::WeakRef<ui::Control> world_marquee_panel;                 // the ticker strip; ditto

 private:
  void _register_ops();
  void retranslate();
  // The one writer of _marquee_scroll_x: the label's left edge at x px inside the clip area.
  void set_marquee_scroll(float x);
  // Dock (empty until built)
  ui::WeakRef<ui::Button> btn_chat_expand, btn_chat_toggle, btn_chat_send;
  ui::WeakRef<ui::LineEdit> chat_input;
  std::map<std::string, ui::WeakRef<ui::Button>> _chat_tab_btns;  // by ChatFilter
  ui::WeakRef<ChatLogScroll> chat_log_scroll;  // the log's scroll area; rests on the newest line
  bool _chat_expanded = true;                  // the chat history popup is open
  bool _chat_maximized = false;                // the dock takes the tall layout
  // News ticker (empty until built)
  ui::WeakRef<ui::Control> world_marquee_clip;
  ui::WeakRef<ui::Label> world_marquee_lbl;
  std::vector<std::string> _marquee_queue;  // messages shown in turn
  int _marquee_idx = 0;                     // index in _marquee_queue of the text shown
  float _marquee_scroll_x = 0.0f;           // px: the ticker label's left edge inside the clip
  // World chat
  std::vector<Json>
      _world_chat_buffer;  // ChatMessage records, oldest first; a live one past 42 drops one
  std::string _chat_filter = "all";  // the active chat tab, a ChatFilter
  // The markup of each line the log shows, oldest first; at most WORLD_CHAT_CAP lines.
  std::vector<std::string> _chat_log_lines;
  bool log_has_local_lines_ = false;  // lines of others were appended since the last redraw
  Main& m_;
};

}  // namespace zv
