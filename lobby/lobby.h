// lobby/lobby.h: the top bar and bottom dock, the lobby and room panels, the chat dock with the
// news ticker, and the duel wait: the lobby's widgets and state that other features read.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/ui/containers.h"
#include "engine/ui/option_button.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/widgets.h"

namespace zv {

class Main;

class Lobby {
 public:
  explicit Lobby(Main& m) : m_(m) {}
  // Building (once, from the UI build, in this order)
  void _build_top_and_bottom_bars();
  void _build_lobby_and_room_ui();
  // Chat
  // Un-maximises the chat dock and relabels its expand button; layout is the caller's.
  void _unmaximize_chat();
  // News ticker
  // Shows the next queued message (wrapping); keeps the current text when the queue is empty.
  void _show_next_marquee_entry();

  // Bars and panels (empty until built)
  ui::WeakRef<ui::Control> top_bar, bottom_dock, lobby_panel, room_panel;
  ui::WeakRef<ui::Control> left_events_box;              // the lobby's left event rail
  ui::WeakRef<ui::VBoxContainer> right_stack_box;        // the lobby's right column
  ui::WeakRef<ui::OptionButton> opt_channel;             // the channel drop-down, CHANNEL_IDS order
  std::map<std::string, ui::WeakRef<ui::Control>> event_red_dots;  // by event id
  std::string current_channel = "ch_rookie";             // a ChannelId
  // Chat dock
  ui::WeakRef<ui::Control> chat_bar_panel, chat_history_popup;
  ui::WeakRef<ui::Button> btn_chat_expand, btn_chat_toggle;
  ui::WeakRef<ui::RichText> chat_log;
  bool _chat_expanded = true;    // the chat history popup is open
  bool _chat_maximized = false;  // the dock takes the tall layout
  // News ticker
  ui::WeakRef<ui::Control> world_marquee_panel, world_marquee_clip;
  ui::WeakRef<ui::Label> world_marquee_lbl;
  std::vector<std::string> _marquee_queue;  // messages shown in turn
  int _marquee_idx = 0;                     // index in _marquee_queue of the text shown
  float _marquee_scroll_x = 0.0f;           // px: the label's left edge inside the clip area
  // Duel wait
  ui::WeakRef<ui::Label> _duel_wait_lbl;  // the wait window's countdown line
  double _duel_wait_countdown = 0.0;      // s left, never below 0
  bool _duel_wait_is_rematch = false;     // the wait is a rematch's auto-leave

 private:
  [[maybe_unused]] Main& m_;
};

}  // namespace zv
