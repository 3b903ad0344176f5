// Screen-state and layout arithmetic: which screens each state shows, where the shared lobby
// and room widgets sit for a view size, and how large the modal window opens. Pure functions;
// Main reads its members, calls these and writes the widgets.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/ui_state.h"

namespace zv {

// One edge of a placed widget: its position is anchor × view extent + offset (anchor 0 or 1).
struct LayoutEdge {
  float anchor = 0.0f;
  float offset = 0.0f;
  bool operator==(const LayoutEdge&) const = default;
};

// The edges a layout fixes; an absent edge keeps what the widget's builder gave it.
struct LayoutPlacement {
  std::optional<LayoutEdge> left, top, right, bottom;
};

// What the responsive layout reads.
struct LayoutInput {
  float view_w = 0.0f;  // visible view size in UI units, after the content scale
  float view_h = 0.0f;
  bool is_mobile = false;
  std::string_view ui_state = UiState::login;
  bool chat_maximized = false;
  float current_scale = 1.0f;  // the UI content scale in force
  float safe_x = 18.0f;        // margins in force, kept when the view is too small
  float safe_bot = 8.0f;
};

// What it decides. When `placed` is false only the scale step ran and the margins are the input's.
struct LayoutResult {
  float content_scale = 1.0f;  // 1.24 on a mobile device, else 1
  bool set_scale = false;      // the scale differs from the current one by more than 0.01
  bool placed = false;         // the view is at least 100 × 100
  float safe_x = 18.0f, safe_bot = 8.0f;
  float right_w = 0.0f, room_w = 0.0f, chat_w = 0.0f;  // column widths, px
  LayoutPlacement left_event_rail, right_column, room_panel, chat_bar, chat_history_popup,
      news_strip;
  int chat_font_size = 14;  // normal and bold font size of the chat log
};

// The whole layout pass for one view size and state.
LayoutResult compute_responsive_layout(const LayoutInput& in);
// The chat history popup's top edge, px from the view's top, for a view height and state.
float chat_history_top(float view_h, float safe_bot, bool in_room, bool chat_maximized);
// The UI content scale of a device class.
float ui_content_scale(bool is_mobile);

// How a chat history popup is treated on a state switch.
enum class ChatPopupRule { collapse_and_hide, collapse_hide_and_unmaximize, hide };

// The visibility matrix of one screen state (unknown names behave as a state that is none of
// the four: everything state-bound hidden, the showroom shown).
struct UiStateVisibility {
  bool unmaximize_chat = false;  // un-maximise the chat before anything else
  bool login_panel = false;
  bool top_bar = false, bottom_dock = false, news_strip = false, chat_bar = false;
  bool lobby_panel = false, room_panel = false;
  ChatPopupRule chat_popup = ChatPopupRule::hide;
  bool race_hud = false;
  bool showroom_root = false, race_root = false;
  bool hide_modal = false;            // false: the modal keeps its visibility
  bool reset_race_leftovers = false;  // every state but "racing"
};
UiStateVisibility ui_state_visibility(std::string_view st);
bool is_ui_state(std::string_view st);  // one of the four

// Modal window sizing: anchors as fractions of the screen plus pixel offsets.
struct AnchorRect {
  float anchor_left = 0, anchor_top = 0, anchor_right = 0, anchor_bottom = 0;
  float offset_left = 0, offset_top = 0, offset_right = 0, offset_bottom = 0;
};
// The two sizes the modal window opens at; a dialog kind carries one.
enum class ModalSize {
  large_window,  // 90% × 78% of the screen, pulled in by the safe margin: lists, stores, pickers
  small_box,     // the centred 60% × 58% box: a question with two or three buttons
};
AnchorRect modal_rect_for_size(ModalSize size, float safe_x);

// Channels of the lobby drop-down, in its order; -1 for an id outside the four.
int channel_index(std::string_view ch_id);
extern const char* const CHANNEL_IDS[4];

// The maximise button's label while the chat is not maximised.
std::string chat_unmaximized_label(bool is_en);

}  // namespace zv
