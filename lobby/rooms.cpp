// The rooms' start (their registries), the room list: mode titles and tags, track names and
// previews, and the lobby's short list of the channel's rooms.
#include "lobby/rooms.h"

#include "core/i18n.h"
#include "core/main.h"
#include "core/net.h"
#include "core/palette.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "engine/util/utf8.h"
#include "lobby/room_modals.h"
#include "lobby/room_rules.h"

namespace zv {

// Keeps the room list and the current room, and draws the lobby's short list from them. The
// constructor ties outside events to this state: a language change redraws, an entry op ends the
// ignoring of the left room, a race start drops an unconfirmed track choice, and a session reset
// empties both records. The setters only store, so whoever calls them decides when to redraw.
// _rebuild_room_list then turns the cache into at most five cards and, while the browser is shown,
// refills its rows from the same cache.
Rooms::Rooms(Main& m) : m_(m) {
  _register_ops();
  m_.translations.add("rooms", [this] {
    _populate_map_dropdown();
    _rebuild_room_list();
    if (!current_room.empty()) _rebuild_waiting_room();
  });
  // The room of the last session is no room of the next one, nor is its list.
  sent_listener_ = m_.net.op_sent.connect_scoped([this](const std::string& op) {
    // Cleared as the request goes out, not when the answer comes: on re-entering the room just
    // left, its first state would otherwise still be ignored as a late one.
    if (is_room_entry_op(op)) left_room_id_ = 0;
  });
  // A choice still unconfirmed when the race loads is never toasted.
  m_.race_starts.add("rooms", [this](const RaceStart&) { _pending_track_choice.active = false; });
  m_.session_resets.add("rooms", [this] {
    current_room = Json::object();
    rooms_cache_ = Json::array();
    left_room_id_ = 0;
    // Comes after the cache is emptied, so that this drawing shows the "no open rooms" line
    // instead of the old session's rooms.
    _rebuild_room_list();
  });
}

void Rooms::set_room_list(const Json& rooms) { rooms_cache_ = rooms; }

void Rooms::set_current_room(const Json& room) {
  current_room = room;
  // The player can be placed back in the room he left without sending an entry op, so storing a
  // room must also end the ignoring of its states.
  left_room_id_ = 0;
}

std::string Rooms::_mode_title_str(const std::string& mode) const {
  const ModeLook& look = mode_look(mode);
  if (!look.title_key.empty()) return m_.i18n.t(look.title_key);
  return std::string(m_.text_helpers._is_en() ? look.title_en : look.title_vi);
}

std::string Rooms::_mode_tag_str(const std::string& mode) const {
  // Looks the mode up through mode_badge, not mode_look: "drift_king" has a title of its own but
  // carries speed's tag.
  return m_.i18n.t(mode_badge(mode).tag_key);
}

std::string Rooms::_track_display_name(const Json& record) const {
  const std::string en = jstr(record, "trackNameEn");
  if (m_.text_helpers._is_en() && !en.empty()) return en;
  return jstr(record, "trackNameVi");
}

std::string Rooms::_map_preview_tex_path(const std::string& track_id) {
  return map_preview_tex_path(track_id);
}

void Rooms::_rebuild_room_list() {
  // Old keys go before the cards they name are freed. After a list of five rooms shrinks to two,
  // the keys ending in _2 to _4 would otherwise outlive their widgets.
  list_keys_.forget();
  if (auto* box = m_.find_widget<ui::VBoxContainer>("lobby_rooms_vbox")) {
    box->queue_free_children();
    const bool en = m_.text_helpers._is_en();
    const Json& rooms = rooms_cache_;
    if (!rooms.is_array() || rooms.empty()) {
      box->add<ui::Label>(ui::LabelOptions{.text = en_vi(en, "No open rooms yet — tap [+ CREATE]!",
                                                         "Chưa có phòng mở — bấm [+ TẠO NHANH]!"),
                                           .size = 13,
                                           .autowrap = true});
    }
    size_t shown = 0;
    for (const Json& r : rooms.is_array() ? rooms : Json::array()) {
      if (shown == 5) break;
      if (!r.is_object()) continue;
      // Only objects count towards the five, so a list of null, A, B gives A the key 0 and B the
      // key 1, without a gap.
      ++shown;
      const int64_t id = jint(r, "id");
      const std::string mode = jstr(r, "mode", "speed");
      std::string name = strip_unsupported_glyphs(jstr(r, "name"));
      if (name.empty()) name = "Phòng #" + std::to_string(id);
      Color border = mode_badge(mode).color.with_alpha(0.72f);
      if (mode_badge(mode).mode == "cooper") border.g = 0.92f;
      auto* card = box->add<ui::PanelContainer>(ui::PanelOptions{
          .style = m_.kit._make_panel_style({0.04f, 0.09f, 0.20f, 0.82f}, border, 12, 10, 6)});
      auto* row = card->add<ui::HBoxContainer>(ui::BoxOptions{.separation = 8});
      const std::string track = strip_unsupported_glyphs(_track_display_name(r));
      const std::string key = std::to_string(shown - 1);
      // Room 12 named "Abc" with three players reads "#12 Abc (3/6)" on the first line, then the
      // mode's title and the track; a record without playerCount counts one.
      auto* lbl = row->add<ui::Label>(
          ui::LabelOptions{.text = "#" + std::to_string(id) + " " + utf8_truncate(name, 16) + " (" +
                                   std::to_string(jint(r, "playerCount", 1)) + "/6)\n" +
                                   _mode_title_str(mode) + " • " + utf8_truncate(track, 14),
                           .size = 12,
                           .clip_text = true,
                           .h_flags = ui::SIZE_EXPAND_FILL});
      list_keys_.set("lobby_room_lbl_" + key, lbl);
      auto* join = row->add_child(
          m_.kit._make_btn(en_vi(en, "► JOIN", "► VÀO"), palette::ACTION, 64, 32, 12));
      // The id is copied, since r points into the cache and a newer list may have replaced that by
      // the time of the press.
      join->pressed.connect([this, id] { m_.net.send_op("C2S_ROOM_JOIN", {{"roomId", id}}); });
      list_keys_.set("lobby_room_join_" + key, join);
    }
  }
  // The browser follows every list, without reopening the window.
  if (!m_.modal.shows(ROOMS_MODAL)) return;
  if (auto* rows = m_.find_widget<ui::VBoxContainer>("room_browser_vbox"))
    _populate_room_browser_rows(*rows);
}

}  // namespace zv
