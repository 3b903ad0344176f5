// presentation/finish_screen.h: the finish screen over the podium: standings cards with their
// like and friend buttons, the three reward cards, the follow-up buttons, the share card and
// the automatic return to the room ten seconds after the cards are dealt with.
#pragma once

#include <cstdint>
#include <vector>

#include "core/lifetime.h"
#include "engine/ui/containers.h"
#include "engine/ui/widgets.h"
#include "engine/util/json.h"

namespace zv {

class Main;

class FinishScreen {
 public:
  static constexpr size_t MAX_STANDINGS = 16;  // cards shown; a longer list is a server's fault

  explicit FinishScreen(Main& m);  // registers its race-start and race-end steps
  // S2C_RACE_FINISH: stops the race, builds the podium, fills the finish panel and deals the
  // reward cards (or shows the panel at once when none are offered). Rebuilt from scratch by
  // each finish.
  void _show_race_finish_standings(const Json& d);
  // The popup's fade and the return countdown; run by the podium's frame section.
  void update_finish_timers(double dt);
  // Back to the waiting room (the race-again and back buttons, and the countdown's end).
  void back_to_room();
  // A room state while "racing": after the time-trial button it ends the wait in the room.
  void _on_room_state_while_racing();
  // Ends the time-trial wait and its notice; every change of the screen state calls it.
  void end_time_trial_wait();
  // The podium went: the time-trial wait ends, the card timers stop, the card popup hides.
  void end_podium_cards();
  // The cards turned: the popup hides in 1.85 s and the return to the room comes in 10 s.
  void start_card_result_timers();
  // On the web the page draws and shares the card; natively the link is shared.
  void _share_race_card_png(const Json& card);
  void attach_panel(ui::Control* panel) { finish_panel = panel; }  // the HUD built it

  std::vector<ui::WeakRef<ui::Button>> _finish_card_btns;  // the reward cards, in index order
  ui::WeakRef<ui::Label> _finish_card_status_lbl;
  ui::WeakRef<ui::Button> _finish_card_close_btn;  // the popup's skip button
  ui::WeakRef<ui::Control> finish_panel, _finish_card_popup;
  double finish_card_hide_t() const { return _finish_card_hide_t; }  // s, 0 when none
  double finish_auto_room_t() const { return _finish_auto_room_t; }  // s, 0 when none
  Json _finish_share_card = Json::object();  // the RaceShareCard of the last finish
  bool time_trial_pending() const { return _time_trial_pending; }

 private:
  double _finish_card_hide_t = 0.0;  // s until the card popup hides, 0 when none
  double _finish_auto_room_t = 0.0;  // s until the return to the room, 0 when none
  void stop_race();
  void build_header(ui::VBoxContainer& box, const Json& d);
  ui::Control* build_progress_pill(ui::Control& row);
  void build_standings(ui::VBoxContainer& box, const Json& standings);
  void build_card(ui::GridContainer& grid, const Json& s);
  void card_widget(const std::string& key, ui::Control* c);  // set_widget, freed with the cards
  void build_buttons(ui::VBoxContainer& box, const Json& d);
  void build_card_popup();
  void flip_card(int idx);
  void skip_cards();
  void show_panel();
  void start_time_trial();
  void share();
  // The room to go back to: the payload's unless a room op has replaced the room since.
  void adopt_return_room();
  ui::WeakRef<ui::Button> _finish_back_btn;         // its text counts the return down
  Json _finish_last_room_payload = Json::object();  // the room to return to; {} for none
  ui::WeakRef<ui::Control> time_trial_notice;       // "waiting" pill while pending
  bool _time_trial_pending = false;  // the ghost room was asked for; the server has not answered
  Main& m_;
  Lifetime life_;
  Json finish_ = Json::object();          // the last RaceFinish payload
  Json room_at_finish_ = Json::object();  // current_room when it came, to spot newer room ops
  std::string track_id_ = "MAP12", track_name_;
  int64_t my_time_ms_ = 0, my_rank_ = 1, my_kart_ = 10020;
  uint64_t generation_ = 0;             // one per finish: a fade of an older popup does nothing
  std::vector<std::string> card_keys_;  // widget keys of the shown cards, at most 7 per card
};

}  // namespace zv
