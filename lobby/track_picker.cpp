// The track picker: the catalog's tracks as cards under a star filter, a random choice for the
// host, read-only for guests; and the map button's label.
#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/modal_parts.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "lobby/room_modals.h"
#include "lobby/room_rules.h"
#include "lobby/rooms.h"

namespace zv {

namespace {

constexpr Color GOLD{1.0f, 0.86f, 0.24f, 1.0f};
// Long enough for a loaded server to answer; a choice it never confirms is then forgotten.
constexpr double TRACK_CHOICE_WAIT_SEC = 10.0;

// Takes the filter's value, not its position in the row. Only the value 0 uses n, so a catalog of
// 27 tracks gives "ALL (27)". The value 2 stands for one and two stars together, and a value
// without its own case falls through to the five-star label.
std::string filter_label(int filter, size_t n, bool en) {
  switch (filter) {
    case 0: return en_vi(en, "ALL (", "TẤT CẢ (") + std::to_string(n) + ")";
    case 2: return en_vi(en, "1-2♦ EASY", "1-2♦ DỄ");
    case 3: return en_vi(en, "3♦ MID", "3♦ TRUNG");
    case 4: return en_vi(en, "4♦ HARD", "4♦ KHÓ");
    default: return en_vi(en, "5♦ PRO", "5♦ SIÊU KHÓ");
  }
}

}  // namespace

// Runs on each room redraw and on a language change, and counts the catalog afresh each time.
// Before the panel has registered the button there is nothing to label and it returns.
void Rooms::_populate_map_dropdown() {
  auto* btn = m_.find_widget<ui::Button>("btn_rm_pick_map");
  if (!btn) return;
  const std::string n = std::to_string(jarr(m_.assets.catalog, "tracks").size());
  btn->set_text(m_.text_helpers._is_en() ? "► MAP (" + n + ")" : "► ĐỔI MAP (" + n + ")");
}

// Builds the whole modal anew for each opening and each filter click. The room is read once at the
// start, so host rights and the current track are those of the moment of opening; the callbacks
// send an op and leave current_room alone.
void Rooms::_open_map_picker_modal(int star_filter) {
  _map_star_filter = star_filter;
  const Json& tracks = jarr(m_.assets.catalog, "tracks");
  const size_t n = tracks.size();
  const std::string ns = std::to_string(n);
  const bool en = m_.text_helpers._is_en();
  m_.modal._clear_modal(
      en ? "SELECT 3D TRACK (" + ns + " MAPS)" : "CHỌN BẢN ĐỒ 3D (" + ns + " ĐƯỜNG ĐUA)",
      MAP_PICKER_MODAL);
  // Fetched only after _clear_modal has run; a null body ends the build here, with the filter
  // already stored.
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  const Json& room = current_room;
  // The two defaults differ on purpose of the comparison: with neither a profile id nor a hostUid
  // it is -999 against 0, so the player counts as a guest and not as host.
  const bool host = jint(m_.net.profile, "id", -999) == jint(room, "hostUid", 0);
  const std::string current = jstr(room, "trackId", "MAP12");

  if (!host) {
    add_modal_line(
        *body,
        en ? "Only the Room Host can change the track (previewing " + ns + " tracks)."
           : "Chỉ Chủ Phòng mới có quyền đổi đường đua (bạn có thể xem trước " + ns + " bản đồ).",
        14)
        ->set_font_color({1.0f, 0.76f, 0.24f, 1.0f});
  } else {
    auto rand = m_.kit._make_btn(
        en ? "♦ RANDOM " + ns + " MAPS (DAY / NIGHT / CYBERPUNK / STORM)"
           : "♦ CHỌN NGẪU NHIÊN " + ns + " BẢN ĐỒ 3D (NGÀY / ĐÊM / CYBERPUNK / BÃO TỐ)",
        {0.44f, 0.16f, 0.66f, 0.95f}, 300, 42, 14);
    rand->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    // The server draws the track, so the id passed on is empty: _confirm_track_choice then takes
    // any changed track as the answer. The toast is handed over for later and not shown at the
    // click.
    rand->pressed.connect([this, en] {
      m_.net.send_op("C2S_ROOM_SET_MAP", {{"trackId", "RANDOM"}});
      m_.modal.close();
      await_track_choice(
          "", en_vi(en, "♦ Random track selected!", "♦ Đã đổi sang đường đua ngẫu nhiên mới!"));
    });
    m_.set_widget("btn_mp_random", body->add_child(std::move(rand)));
  }

  // The filter bar, equal widths; the chosen filter orange. Each click reopens the picker.
  std::vector<std::string> labels;
  // Stays -1 when star_filter is not one of STAR_FILTERS, so no tab is named as the chosen one.
  int chosen = -1;
  for (size_t i = 0; i < STAR_FILTERS.size(); ++i) {
    labels.push_back(filter_label(STAR_FILTERS[i], n, en));
    if (STAR_FILTERS[i] == star_filter) chosen = static_cast<int>(i);
  }
  // The row reports a position, which STAR_FILTERS turns back into a filter value. Labels were
  // pushed in the same order, and that order has to hold for a tab to open the filter it shows.
  TabRow filters = m_.kit.make_tab_row(labels, chosen,
                                       [this](int i) { _open_map_picker_modal(STAR_FILTERS[i]); },
                                       {.fill = {0.08f, 0.16f, 0.34f, 0.92f},
                                        .chosen_fill = {0.98f, 0.52f, 0.08f, 1.0f},
                                        .min_width = 80,
                                        .font_size = 12,
                                        .fill_width = true,
                                        .rechoose = true});
  // The key carries the filter's value, not its position: the tab for value 3 is btn_mp_filter_3
  // wherever it stands in the row.
  for (size_t i = 0; i < STAR_FILTERS.size(); ++i)
    m_.set_widget("btn_mp_filter_" + std::to_string(STAR_FILTERS[i]), filters.tabs[i].get());
  body->add_child(std::move(filters.row));

  // The cards, in the modal's own scrolling.
  CardGrid grid = m_.kit.make_card_grid(3, 10, false);
  m_.set_widget("mp_grid", grid.grid.get());
  // The keys of the previous opening go before new ones are set. A narrower filter makes fewer
  // cards, and the tracks it leaves out would not have their old keys overwritten.
  picker_keys_.forget();
  for (const Json& t : tracks) {
    if (!t.is_object() || !passes_star_filter(star_filter, t)) continue;
    const std::string id = jstr(t, "id", "MAP12");
    const bool is_current = id == current;
    const AtmosphereTag& atm = atmosphere_tag(jstr(t, "atmosphere", "day"));
    // Two fallbacks for two cases: the default covers a record without thumbPath, the check after
    // it a path that yields no valid texture.
    std::string thumb = jstr(t, "thumbPath", FIRST_TRACK_PREVIEW);
    if (!m_.kit.ui_texture(thumb).valid()) thumb = FIRST_TRACK_PREVIEW;
    const std::string name = strip_unsupported_glyphs(m_.i18n.item_name(t));
    // Caps only what the badge draws: a record with 14 stars shows as 10. The filter above has
    // already judged the track itself.
    const int stars = std::min(track_card_stars(t), 10);
    // The action captures id and name by value, since both strings belong to this pass of the loop
    // and are gone by the time of a click.
    ItemCard card = m_.kit.make_item_card(
        {.tag = strip_unsupported_glyphs(id) + " • [" +
                std::string(en ? atm.label_en : atm.label_vi) + "]",
         .tag_color = atm.color.lightened(0.2f),
         .badge =
             diamonds(stars) + " • " + std::to_string(jint(t, "laps", 2)) + en_vi(en, "L", "V"),
         .badge_color = GOLD,
         .icon = thumb,
         .name = name,
         .name_color = is_current ? Color{1.0f, 0.94f, 0.82f, 1.0f} : WHITE,
         .action = is_current ? en_vi(en, "[SELECTED]", "[ĐANG CHỌN]")
                              : en_vi(en, "► SELECT", "► CHỌN MAP"),
         .action_fill =
             is_current ? Color{0.52f, 0.38f, 0.10f, 0.95f} : Color{0.10f, 0.44f, 0.90f, 0.95f},
         .on_action =
             [this, id, name, en] {
               m_.net.send_op("C2S_ROOM_SET_MAP", {{"trackId", id}});
               m_.modal.close();
               await_track_choice(id, en_vi(en, "♦ Track: ", "♦ Đã đổi đường đua: ") + name);
             }},
        {.fill = is_current ? Color{0.10f, 0.16f, 0.30f, 0.95f} : Color{0.04f, 0.08f, 0.18f, 0.90f},
         .border = is_current ? GOLD : atm.color.darkened(0.25f),
         .radius = 12,
         .margin_h = 8,
         .margin_v = 6,
         .width = 0,
         .separation = 4,
         .picture_height = 92,
         .picture_fills = true,
         .plain_name = true,
         .action_min_width = 96,
         .action_min_height = 34,
         .action_font_size = 12});
    card.card->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    ui::Button* select = card.action.get();
    // Guests can browse the cards but not choose. The current track is off for the host too:
    // choosing it again would change nothing in the room, and a choice without a change is not
    // confirmed.
    select->set_disabled(!host || is_current);
    if (is_current) {
      // The current track reads "selected" in gold-brown, not as a greyed-out button.
      select->set_style(ui::ButtonState::disabled,
                        m_.kit._make_panel_style({0.42f, 0.30f, 0.08f, 0.95f}, GOLD, 12, 10, 6));
      select->set_font_color(ui::ButtonState::disabled, GOLD);
    }
    picker_keys_.set("mp_meta_" + id, card.badge.get());
    picker_keys_.set("mp_name_" + id, card.name.get());
    picker_keys_.set("btn_mp_select_" + id, select);
    // Keyed by the pointer that add_child returns, because the move leaves card.card empty. This
    // has to be the last use of card.card in the pass.
    picker_keys_.set("mp_card_" + id, grid.grid->add_child(std::move(card.card)));
  }
  body->add_child(std::move(grid.root));
}

// Remembers one choice until the room state answers it; a newer choice overwrites the older one,
// toast included. from_track is the track before the answer, against which _confirm_track_choice
// later detects the change.
void Rooms::await_track_choice(const std::string& track_id, const std::string& toast) {
  PendingTrackChoice& p = _pending_track_choice;
  p.active = true;
  p.track_id = track_id;
  p.from_track = jstr(current_room, "trackId", "MAP12");
  p.toast = toast;
  // The number tells a timer whether its choice is still the latest. With choice 1 at 0 s and
  // choice 2 at 6 s, the first timer fires at 10 s, finds 2 instead of 1 and leaves the newer
  // choice waiting until 16 s.
  const int seq = ++p.seq;
  m_.after(
      TRACK_CHOICE_WAIT_SEC,
      [this, seq] {
        if (_pending_track_choice.seq == seq) _pending_track_choice.active = false;
      },
      life_);
}

// Compares the room's present track with the remembered choice. If MAP12 was set and MAP05 chosen,
// a room still on MAP12 or moved to MAP07 keeps the choice waiting, and MAP05 shows the toast.
// After a random choice MAP07 would confirm as well.
void Rooms::_confirm_track_choice() {
  PendingTrackChoice& p = _pending_track_choice;
  // Once the race loads, its own screen speaks: a late confirmation is not toasted over it.
  if (!p.active || m_.screens.ui_state == UiState::racing) return;
  // A refusal leaves the room's track as it was; any other room change (a guest readying) is
  // no answer either. Only a changed track, the chosen one when named, confirms.
  const std::string track = jstr(current_room, "trackId", "MAP12");
  if (track == p.from_track) return;
  if (!p.track_id.empty() && track != p.track_id) return;
  // Cleared before the toast, so that further room updates within the waiting time do not show it
  // again.
  p.active = false;
  m_.kit._show_toast(p.toast);
}

}  // namespace zv
