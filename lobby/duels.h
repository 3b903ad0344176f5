// lobby/duels.h: the 1v1 duels: the challenge to a player, the challenged player's invitation and
// the challenger's waiting window with its countdown.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/widgets.h"
#include "engine/util/json.h"

namespace zv {

class Main;

class Duels {
 public:
  explicit Duels(Main& m);
  // Popups (names glyph-filtered)
  void _open_duel_invite_popup(const Json& d);   // "duel_invite": accept or decline
  void _open_duel_waiting_modal(const Json& d);  // "duel_wait": countdown and cancel
  // "duel_send": a 1v1 challenge to a player of the chat or a card.
  void _open_player_quick_challenge_modal(int64_t uid, const std::string& name);
  // Frame section (every state): counts the wait down; writes the wait window's line while it
  // shows, only when the line changes.
  void update_duel_countdown(double dt);
  // Server records: the duels' rows of the op table
  void _handle_duel_status(const Json& d);  // waiting, accepted, or declined/ended

  // The wait, read-only; the wait window's countdown line is reached by widget key _duel_wait_lbl.
  double duel_wait_countdown() const { return _duel_wait_countdown; }
  bool duel_wait_is_rematch() const { return _duel_wait_is_rematch; }

 private:
  void _register_ops();
  ui::WeakRef<ui::Label> _duel_wait_lbl;  // the wait window's countdown line
  double _duel_wait_countdown = 0.0;      // s left, never below 0
  bool _duel_wait_is_rematch = false;     // the wait is a rematch's auto-leave
  Main& m_;
};

}  // namespace zv
