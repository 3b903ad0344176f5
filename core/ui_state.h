// The four screen states. Only ScreenStates::_set_ui_state changes the current one; code compares
// it through these names, never through literals.
#pragma once

#include <string_view>

namespace zv {

struct UiState {
  static constexpr std::string_view login = "login";
  static constexpr std::string_view lobby = "lobby";
  static constexpr std::string_view room = "room";
  static constexpr std::string_view racing = "racing";
};

}  // namespace zv
