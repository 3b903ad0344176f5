/*
 * Turns a view size and a screen state into widget edges and visibility flags, without touching a
 * widget. compute_responsive_layout first settles the scale, then the margins, then the column
 * widths, and places the edges last, because each step uses the ones before it. The chat popup's
 * top comes from chat_history_top and is then matched against the same formula to choose its
 * anchor. The visibility matrix and the modal sizes are independent of that pass.
 */
#include "core/layout_rules.h"

#include <algorithm>
#include <cmath>

#include "core/text_pair.h"
#include "core/ui_state.h"

namespace zv {
namespace {

LayoutEdge from_start(float offset) { return {0.0f, offset}; }
// Takes a positive distance inward: from_end(80) is anchor 1 with offset -80.
LayoutEdge from_end(float distance) { return {1.0f, -distance}; }

}  // namespace

const char* const CHANNEL_IDS[4] = {"ch_rookie", "ch_pro", "ch_item", "ch_free"};

float chat_history_top(float view_h, float safe_bot, bool in_room, bool chat_maximized) {
  const float clearance = chat_maximized ? 60.0f : (in_room ? 88.0f : 180.0f);
  if (chat_maximized) return clearance;
  // In the lobby with safe_bot 8, a 720 px view gives 720 - 282 = 438, while a 400 px view gives
  // 118 and is held at 180.
  return std::max(clearance, view_h - (278.0f + safe_bot * 0.5f));
}

float ui_content_scale(bool is_mobile) { return is_mobile ? 1.24f : 1.0f; }

LayoutResult compute_responsive_layout(const LayoutInput& in) {
  LayoutResult r;
  r.content_scale = ui_content_scale(in.is_mobile);
  r.set_scale = std::fabs(r.content_scale - in.current_scale) > 0.01f;
  r.safe_x = in.safe_x;
  r.safe_bot = in.safe_bot;
  const float W = in.view_w, H = in.view_h;
  // A window shrunk this far keeps its previous layout.
  if (W < 100.0f || H < 100.0f) return r;
  r.placed = true;
  const float aspect = W / std::max(1.0f, H);
  if (in.is_mobile) {
    const bool wide = aspect >= 1.92f;
    // On a wide phone view W 1000 gives a margin of 25 px, and W 1600 gives 40, cut to 34.
    r.safe_x = wide ? std::clamp(W * 0.025f, 16.0f, 34.0f) : 12.0f;
    r.safe_bot = wide ? 8.0f : 6.0f;
  } else {
    r.safe_x = 16.0f;
    r.safe_bot = 8.0f;
  }
  const float sx = r.safe_x;
  const bool in_room = in.ui_state == UiState::room;
  r.right_w = std::clamp(W * 0.29f, 286.0f, 356.0f);
  r.room_w = std::clamp(W * 0.37f, 340.0f, 448.0f);
  float base = std::clamp(W * 0.30f, 310.0f, 368.0f);
  // The chat gives way so that a gap stays beside the right-hand column, 200 px in the room and
  // 280 elsewhere, until its own floor is reached. On a desktop room view with W 800, base starts
  // at 310, the space left is 800 - 340 - 32 - 200 = 228, and the floor makes it 290.
  if (in_room)
    base = std::min(base, std::max(290.0f, W - r.room_w - 2.0f * sx - 200.0f));
  else
    base = std::min(base, std::max(300.0f, W - r.right_w - 2.0f * sx - 280.0f));
  // A maximised chat ignores the column widths: at W 1000 it takes 680 px.
  r.chat_w = in.chat_maximized ? std::clamp(W * 0.68f, 440.0f, 700.0f) : base;

  const float b = r.safe_bot * 0.5f;
  r.left_event_rail.left = from_start(sx);
  r.left_event_rail.top = from_start(60.0f);
  r.right_column = {from_end(r.right_w + sx), from_start(60.0f), from_end(sx), from_end(80.0f + b)};
  r.room_panel = {from_end(r.room_w + sx), from_start(60.0f), from_end(sx), from_end(78.0f + b)};
  r.chat_bar = {from_start(sx), from_end(130.0f + b), from_start(sx + r.chat_w),
                from_end(80.0f + b)};
  // Anchored to the bottom while the clearance at the top allows it, else held at the clearance.
  const float top = chat_history_top(H, r.safe_bot, in_room, in.chat_maximized);
  // The exact float comparison works because chat_history_top computes the same expression.
  // Changing the 278 or the halved margin in one place alone would leave the popup anchored to the
  // top.
  const bool from_bottom = !in.chat_maximized && top == H - (278.0f + b);
  const LayoutEdge popup_top = from_bottom ? from_end(278.0f + b) : from_start(top);
  r.chat_history_popup = {from_start(sx), popup_top, from_start(sx + r.chat_w),
                          from_end(134.0f + b)};
  if (in_room)
    r.news_strip = {from_start(sx + 8.0f), from_start(58.0f), from_end(r.room_w + sx + 12.0f),
                    from_start(84.0f)};
  else
    r.news_strip = {from_start(sx + 152.0f), from_start(58.0f), from_end(r.right_w + sx + 12.0f),
                    from_start(84.0f)};
  r.chat_font_size = in.chat_maximized ? 15 : 14;
  return r;
}

bool is_ui_state(std::string_view st) {
  return st == UiState::login || st == UiState::lobby || st == UiState::room ||
         st == UiState::racing;
}

UiStateVisibility ui_state_visibility(std::string_view st) {
  // An unknown name leaves all four flags false, so the fields below that are negated come out
  // true for it.
  const bool login = st == UiState::login, lobby = st == UiState::lobby, room = st == UiState::room,
             racing = st == UiState::racing;
  UiStateVisibility v;
  v.unmaximize_chat = !(lobby || room);
  v.login_panel = login;
  v.top_bar = v.bottom_dock = v.news_strip = v.chat_bar = lobby || room;
  v.lobby_panel = lobby;
  v.room_panel = room;
  v.chat_popup = lobby  ? ChatPopupRule::collapse_and_hide
                 : room ? ChatPopupRule::collapse_hide_and_unmaximize
                        : ChatPopupRule::hide;
  v.race_hud = racing;
  v.showroom_root = !racing;
  v.race_root = racing;
  // Of the four states, the room alone lets an open modal stay through the switch.
  v.hide_modal = !room;
  v.reset_race_leftovers = !racing;
  return v;
}

AnchorRect modal_rect_for_size(ModalSize size, float safe_x) {
  if (size == ModalSize::small_box) return {0.20f, 0.20f, 0.80f, 0.78f, 0, 0, 0, 0};
  // With safe_x 16 both sides move inward by 6.4 px; the right offset is negative because it
  // counts from the right anchor.
  const float pull = 0.4f * safe_x;
  return {0.05f, 0.095f, 0.95f, 0.875f, pull, 0, -pull, 0};
}

int channel_index(std::string_view ch_id) {
  for (int i = 0; i < 4; ++i)
    if (ch_id == CHANNEL_IDS[i]) return i;
  return -1;
}

std::string chat_unmaximized_label(bool is_en) { return en_vi(is_en, "▲ MAX", "▲ TO"); }

}  // namespace zv
