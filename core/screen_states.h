// The four screen states and the switch between them, the responsive layout of the shared
// lobby and room widgets and the channel drop-down sync.
#pragma once

#include <string>
#include <string_view>

#include "core/layout_rules.h"
#include "core/ui_state.h"

namespace zv {

class Main;

class ScreenStates {
 public:
  explicit ScreenStates(Main& m) : m_(m) {}
  // States
  // Switches to "login", "lobby", "room" or "racing"; every step runs even when the state is
  // unchanged: the podium ends, the shared screens show or hide, the screen-change steps run,
  // and any state but "racing" runs the race-end steps and restores the lobby's look, camera
  // and shadows.
  void _set_ui_state(std::string_view st);
  // Layout
  // Sizes the shared lobby and room widgets to the view and the safe margins; at start-up, on
  // every size change and screen switch, and when the chat changes size.
  void _apply_responsive_layout();
  // The top bar takes a known channel id as current and selects it in the drop-down without
  // sending an op; others change nothing.
  void _sync_channel_dropdown(std::string_view ch_id);

  std::string ui_state{UiState::login};  // a UiState; written only by _set_ui_state
  LayoutResult last_layout;              // the last pass that placed widgets

 private:
  void apply_visibility(const UiStateVisibility& v);
  void leave_race();
  void restore_lobby_look();
  Main& m_;
};

}  // namespace zv
