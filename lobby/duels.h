// lobby/duels.h: the 1v1 duels: the challenge to a player with its stakes, the challenged
// player's invitation and the challenger's waiting window with its countdown.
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
  // Popups (names glyph-filtered, cut to 12 code points in the VS lines, one's own to 10 there)
  void _open_duel_invite_popup(const Json& d);   // "duel_invite": accept or decline
  void _open_duel_waiting_modal(const Json& d);  // "duel_wait": countdown and cancel
  // "duel_send": the eight stakes against a player of the chat, a card or a friend row; one's
  // own uid opens nothing and sends nothing.
  void _open_player_quick_challenge_modal(int64_t uid, const std::string& name);
  // Frame section (every state): from the frame after the wait opened and while it runs, counts
  // it down (never below 0) and writes the wait window's line while that window shows and its
  // line exists.
  void update_duel_countdown(double dt);
  // Server records: the duels' rows of the op table
  void _handle_duel_status(const Json& d);  // waiting, accepted, or declined/ended

  // The wait, read-only
  double duel_wait_countdown() const { return _duel_wait_countdown; }
  bool duel_wait_is_rematch() const { return _duel_wait_is_rematch; }

 private:
  void _register_ops();
  ui::WeakRef<ui::Label> _duel_wait_lbl;  // the last wait window's countdown line; empty once freed
  double _duel_wait_countdown = 0.0;      // s left, 0..3600, never below 0
  bool _duel_wait_is_rematch = false;     // the wait is a rematch's auto-leave
  bool wait_just_opened_ = false;         // the wait window opened this frame: its first text stays
  Main& m_;
};

}  // namespace zv
