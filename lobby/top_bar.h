// lobby/top_bar.h: the top bar (profile, currencies, channel, badges, language, settings) and the
// bottom dock of eight feature slots; both built once and shown in "lobby" and "room".
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/ui/option_button.h"
#include "engine/ui/widgets.h"

namespace zv {

class Main;

class TopBar {
 public:
  explicit TopBar(Main& m);
  // Building (once, from the UI build, before the lobby screen)
  void _build_top_and_bottom_bars();  // the top bar, then the dock; nothing without a root
  // Top bar
  // Takes the channel of entry 0..3 at once and sends C2S_SELECT_CHANNEL; others do nothing.
  void _choose_channel(int index);
  // Switches to the other language as the player's choice and sends C2S_SET_LANG.
  void _toggle_lang();
  // The server's channel: a known id becomes current and is selected in the drop-down without
  // sending an op; any other id changes nothing.
  void show_channel(std::string_view ch_id);
  const std::string& current_channel() const { return current_channel_; }

  // The profile labels, badges, the drop-down (opt_channel) and the dock's captions (lbl_<text
  // key>) are reached by widget key: lbl_player_info, btn_top_mail, lbl_dock_refit, ...
  ui::WeakRef<ui::Control> top_bar, bottom_dock;  // shown by the screen switch; empty until built

 private:
  void build_top_bar(ui::Control& root);      // avatar, currencies, channel, badges
  void build_bottom_dock(ui::Control& root);  // eight equal slots along the bottom edge
  void retranslate();
  ui::WeakRef<ui::Button> btn_top_mail, btn_top_tut, btn_top_lang;  // empty until built
  ui::WeakRef<ui::Control> mail_red_dot;                            // on the mail badge
  ui::WeakRef<ui::OptionButton> opt_channel;  // the channel drop-down, CHANNEL_IDS order
  std::map<std::string, ui::WeakRef<ui::Label>> dock_labels;  // the dock's captions by text key
  std::string current_channel_ = "ch_rookie";  // a ChannelId; the player's or the server's last
  Main& m_;
};

}  // namespace zv
