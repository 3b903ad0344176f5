// The lobby's short room list, the waiting room's redraw, the pick-map button and track names.
#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/net.h"
#include "core/text_filter.h"
#include "engine/util/utf8.h"

namespace zv {

void Lobby::_build_room_panel() {
  ui::Control* root = m_.kit.root_ctrl.get();
  if (!root) return;
  auto* panel = root->add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style({0.03f, 0.07f, 0.16f, 0.86f}, {0.40f, 0.62f, 1.0f, 0.45f},
                                         16, 12, 10),
       .visible = false,
       .name = "room_panel"});
  room_panel = panel;
  auto* col = panel->add<ui::VBoxContainer>({.separation = 8});
  m_.set_widget("rm_title_lbl", col->add<ui::Label>({.size = 15, .bold = true, .clip_text = true}));
}

void Lobby::_open_room_browser_modal() {
  m_.modal._clear_modal(m_.i18n.t("room_browser_title"), ModalKind::rooms);
  m_.net.send_op("C2S_ROOM_LIST", Json::object());
}

std::string Lobby::_track_display_name(const Json& record) const {
  const std::string en = jstr(record, "trackNameEn");
  if (m_.text_helpers._is_en() && !en.empty()) return en;
  return jstr(record, "trackNameVi");
}

void Lobby::_rebuild_room_list() {
  auto* box = m_.find_widget<ui::VBoxContainer>("lobby_rooms_vbox");
  if (!box) return;
  box->queue_free_children();
  const bool en = m_.text_helpers._is_en();
  const Json& rooms = m_.dispatch.rooms_cache;
  if (!rooms.is_array() || rooms.empty()) {
    auto* hint = box->add<ui::Label>(en ? "No open rooms yet — tap [+ CREATE]!"
                                        : "Chưa có phòng mở — bấm [+ TẠO NHANH]!");
    hint->set_autowrap(true);
    return;
  }
  size_t shown = 0;
  for (const Json& r : rooms) {
    if (shown == 5) break;
    if (!r.is_object()) continue;
    ++shown;
    const int64_t id = jint(r, "id");
    std::string name = strip_unsupported_glyphs(jstr(r, "name"));
    if (name.empty()) name = "Phòng #" + std::to_string(id);
    auto* row = box->add<ui::HBoxContainer>();
    auto* lbl = row->add<ui::Label>("#" + std::to_string(id) + " " + utf8_truncate(name, 16) +
                                    " (" + std::to_string(jint(r, "playerCount")) + "/6)\n" +
                                    jstr(r, "mode", "speed") + " • " +
                                    utf8_truncate(_track_display_name(r), 14));
    lbl->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    auto* join = row->add_child(m_.kit._make_btn(en ? "► JOIN" : "► VÀO"));
    join->pressed.connect([this, id] { m_.net.send_op("C2S_ROOM_JOIN", {{"roomId", id}}); });
  }
}

void Lobby::_rebuild_waiting_room() {
  const Json& room = m_.dispatch.current_room;
  // Fetched ahead, so that a race start usually finds the pack ready.
  const std::string pack = jstr(m_.assets.find_track(jstr(room, "trackId", "MAP12")), "packName");
  if (!room.empty() && !pack.empty())
    m_.assets.ensure_track_pack(
        pack, m_.net.base_url, [](bool) {}, life_.alive_fn());
  if (auto* title = m_.find_widget<ui::Label>("rm_title_lbl"))
    title->set_text("#" + std::to_string(jint(room, "id")) + " • " +
                    strip_unsupported_glyphs(jstr(room, "mode", "speed")) + " • " +
                    _track_display_name(room));
}

void Lobby::_populate_map_dropdown() {
  auto* btn = m_.find_widget<ui::Button>("btn_rm_pick_map");
  if (!btn) return;
  const std::string n = std::to_string(jarr(m_.assets.catalog, "tracks").size());
  btn->set_text(m_.text_helpers._is_en() ? "► MAP (" + n + ")" : "► ĐỔI MAP (" + n + ")");
}

}  // namespace zv
