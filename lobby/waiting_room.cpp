// The waiting room: the panel at the right edge in "room" (title, track card, the host's track
// and mode controls, the six seats, the action row) and its redraw from current_room.
#include <utility>

#include "core/asset_mgr.h"
#include "core/host_bridge.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/net.h"
#include "core/palette.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "engine/ui/option_button.h"
#include "lobby/chat.h"
#include "lobby/room_rules.h"
#include "lobby/rooms.h"
#include "lobby/social.h"
#include "lobby/waiting_room_parts.h"

namespace zv {

namespace {

constexpr Color GOLD = palette::HOST_GOLD;
constexpr Color DARK_TEXT{0.10f, 0.07f, 0.02f, 1.0f};
constexpr const char* CTA_GOLD = "assets/ui/apple_art/btn_cta_gold.jpg";
constexpr const char* CTA_GREEN = "assets/ui/apple_art/btn_cta_green.jpg";

// The drop-down's entries in the current language, in RACE_MODES order.
std::string mode_entry_text(Main& m, int i) {
  // The cases follow the positions in RACE_MODES by hand: a mode added or moved there needs the
  // same change here. Index 6 and anything above it get the last label.
  const bool en = m.text_helpers._is_en();
  switch (i) {
    case 0: return m.i18n.t("mode_speed");
    case 1: return m.i18n.t("mode_item");
    case 2: return m.i18n.t("mode_cooper");
    case 3: return en_vi(en, "Knockout", "Sinh Tồn");
    case 4: return en_vi(en, "Drift King", "Vua Drift");
    case 5: return "Solo 1v1";
    default: return en_vi(en, "Top 1 Ghost", "Bóng Ma Top 1");
  }
}

// The fallback -999 differs from the 0 used for a missing hostUid, so a player without a profile
// id does not pass for the host of an empty room.
int64_t my_uid(Main& m) { return jint(m.net.profile, "id", -999); }

// An icon-only button of the action row; kept under its widget key.
ui::Button* add_icon_action(Main& m, ui::Control& row, const std::string& key,
                            const std::string& icon, std::function<void()> action) {
  // The size given here is only a start: the minimum size is set to 46 by 42 below, and
  // fit_waiting_room_to_view replaces that with the sizes for the view.
  auto btn = m.kit._make_round_icon_badge("", icon, 46, {0.06f, 0.14f, 0.30f, 0.90f},
                                          palette::PANEL_EDGE.with_alpha(0.70f), std::move(action));
  // A look of its own for the disabled state, needed by the bot button, which the redraw switches
  // off for guests and in a duel.
  btn->set_style(ui::ButtonState::disabled,
                 m.kit._make_panel_style({0.10f, 0.11f, 0.14f, 0.80f}, {0.30f, 0.32f, 0.36f, 0.5f},
                                         999, 8, 5));
  btn->set_custom_minimum_size({46, 42});
  // The row takes ownership with the move; the pointer returned and the one kept under the key
  // only refer to the button.
  ui::Button* b = row.add_child(std::move(btn));
  m.set_widget(key, b);
  return b;
}

}  // namespace

// Creates the panel hidden, with its title, track labels and seat grid still empty;
// _rebuild_waiting_room fills them from the room. The other methods reach these widgets by key or
// weak reference, so a key renamed here must be renamed there too, or the lookup finds nothing and
// that part is skipped without notice.
void Rooms::_build_room_panel() {
  ui::Control* root = m_.kit.root_ctrl.get();
  if (!root) return;
  const bool en = m_.text_helpers._is_en();
  auto* panel = root->add<ui::PanelContainer>(ui::PanelOptions{
      .style = m_.kit._make_panel_style({0.03f, 0.07f, 0.16f, 0.86f},
                                        palette::PANEL_EDGE.with_alpha(0.45f), 16, 12, 10),
      .visible = false,
      .name = "room_panel"});
  room_panel = panel;
  auto* col = panel->add<ui::VBoxContainer>(ui::BoxOptions{.separation = 8});
  room_col_ = col;

  m_.set_widget("rm_title_lbl", col->add<ui::Label>(ui::LabelOptions{.size = 15,
                                                                     .color = GOLD,
                                                                     .bold = true,
                                                                     .clip_text = true,
                                                                     .ellipsis = true,
                                                                     .max_lines = 1}));

  // The track card: the generic preview, the track's own picture, stars and laps, then its line.
  auto* card = col->add<ui::PanelContainer>(ui::PanelOptions{
      .style = m_.kit._make_panel_style({0.02f, 0.05f, 0.12f, 0.80f},
                                        palette::PANEL_EDGE.with_alpha(0.35f), 12, 8, 6)});
  auto* card_col = card->add<ui::VBoxContainer>(ui::BoxOptions{.separation = 4});
  auto* pics = card_col->add<ui::HBoxContainer>(ui::BoxOptions{.separation = 8});
  // Kept as a member, not under a key: only the fit to the view touches it, to resize or hide it.
  room_generic_preview_ = pics->add<ui::TextureRect>(
      ui::TextureRectOptions{.texture = m_.kit.ui_texture(GENERIC_TRACK_PREVIEW),
                             .stretch = ui::StretchMode::keep_aspect_covered,
                             .expand = true,
                             .min_size = {56, 56}});
  // Starts with the first track's picture, until a redraw puts in the one for the room's track.
  auto* thumb = pics->add<ui::TextureRect>(
      ui::TextureRectOptions{.texture = m_.kit.ui_texture(FIRST_TRACK_PREVIEW),
                             .stretch = ui::StretchMode::keep_aspect_covered,
                             .expand = true,
                             .min_size = {118, 56},
                             .h_flags = ui::SIZE_EXPAND_FILL});
  thumb->set_clip_contents(true);
  m_.set_widget("rm_map_thumb", thumb);
  m_.set_widget("rm_map_meta_lbl",
                pics->add<ui::Label>(ui::LabelOptions{.size = 14,
                                                      .color = GOLD,
                                                      .bold = true,
                                                      .h_align = ui::HAlign::right,
                                                      .v_align = ui::VAlign::center,
                                                      .min_size = {92, 0},
                                                      .v_flags = ui::SIZE_SHRINK_CENTER}));
  m_.set_widget("rm_map_sub_lbl",
                card_col->add<ui::Label>(ui::LabelOptions{
                    .size = 12, .color = Color{0.80f, 0.88f, 1.0f, 1.0f}, .clip_text = true}));

  // The host's controls for the track and the mode; the picker opens for everyone.
  auto* map_row = col->add<ui::HBoxContainer>(ui::BoxOptions{.separation = 6});
  room_map_row_ = map_row;
  // The 27 is only a first label; _populate_map_dropdown writes the real count from the catalog.
  auto pick = m_.kit._make_btn(en_vi(en, "► MAP (27)", "► ĐỔI MAP (27)"),
                               {0.10f, 0.40f, 0.80f, 0.92f}, 96, 36, 13);
  // Opens with filter 0, so the picker starts with the whole catalog each time, whatever filter
  // was used last.
  pick->pressed.connect([this] { _open_map_picker_modal(0); });
  m_.set_widget("btn_rm_pick_map", map_row->add_child(std::move(pick)));
  auto rand = m_.kit._make_btn("♦ RANDOM", {0.30f, 0.14f, 0.50f, 0.92f}, 86, 36, 13);
  // Sends the same op as the random button in the picker but toasts at once that a draw is under
  // way. It does not go through await_track_choice, so no second toast follows from here.
  rand->pressed.connect([this] {
    const std::string n = std::to_string(jarr(m_.assets.catalog, "tracks").size());
    m_.net.send_op("C2S_ROOM_SET_MAP", {{"trackId", "RANDOM"}});
    m_.kit._show_toast(m_.text_helpers._is_en() ? "♦ Randomizing " + n + " 3D tracks..."
                                                : "♦ Đang chọn ngẫu nhiên " + n + " bản đồ 3D...");
  });
  m_.set_widget("btn_rm_rand_map", map_row->add_child(std::move(rand)));
  auto* mode = map_row->add<ui::OptionButton>();
  mode->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  mode->set_custom_minimum_size({110, 36});
  mode->set_font_size(13);
  // Entry i must stand for RACE_MODES[i]: the pick is sent through mode_at(i) and the redraw
  // selects through mode_index, so both directions rest on this order.
  for (int i = 0; i < static_cast<int>(RACE_MODES.size()); ++i)
    mode->add_item(mode_entry_text(m_, i));
  mode->select(0);
  // Only the player's own pick reaches here: the room state selects without reporting.
  mode->item_selected.connect([this](int i) {
    // The mode travels in the op that sets the track, so the room's present track is sent along to
    // keep it unchanged. Nothing here checks for the host; the redraw disables the drop-down for
    // guests.
    m_.net.send_op("C2S_ROOM_SET_MAP", {{"trackId", jstr(current_room, "trackId", "MAP12")},
                                        {"mode", std::string(mode_at(i))}});
  });
  m_.set_widget("rm_opt_mode", mode);

  // The seats, two to a row, in a scroll area that follows a finger.
  auto* scroll = col->add<ui::ScrollContainer>();
  // The seats take the height left over by the rows around them, which keeps the action row at the
  // bottom edge and lets a long seat list scroll.
  scroll->set_v_size_flags(ui::SIZE_EXPAND_FILL);
  m_._register_touch_scroll(scroll);
  auto* grid = scroll->add<ui::GridContainer>(
      ui::GridOptions{.columns = 2, .h_separation = 8, .v_separation = 8});
  grid->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  m_.set_widget("rm_seats_grid", grid);

  // The action row: start or ready, invite to world chat, add bot, friends, mic, leave.
  auto* actions = col->add<ui::HBoxContainer>(ui::BoxOptions{.separation = 6});
  room_actions_ = actions;
  auto start = m_.kit._make_btn(m_.i18n.t("start_race"), {0.98f, 0.70f, 0.10f, 1.0f}, 120, 44, 15);
  start->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  // Host or guest is decided at the press: a host change may have come since the last redraw.
  start->pressed.connect([this] {
    // Decides by role alone, not by the label: READY and CANCEL both send C2S_ROOM_READY with an
    // empty body, so the op itself does not say which of the two was meant.
    const bool host = my_uid(m_) == jint(current_room, "hostUid", 0);
    m_.net.send_op(host ? "C2S_RACE_START" : "C2S_ROOM_READY", Json::object());
  });
  m_.set_widget("btn_rm_start", actions->add_child(std::move(start)));
  // The five keys of these icon buttons are listed again in fit_waiting_room_to_view. A button
  // added here but not there keeps its 46 by 42 minimum in each view.
  add_icon_action(
      m_, *actions, "btn_rm_invite_world", "assets/ui/pro_icons/ic_dock_clan.png", [this] {
        // The toast follows the sending, not an answer from the server.
        m_.net.send_op("C2S_ROOM_INVITE_WORLD", Json::object());
        m_.kit._show_toast(en_vi(m_.text_helpers._is_en(), "Room invite sent to World Chat!",
                                 "Đã gửi lời mời ra Kênh Thế Giới!"));
      });
  add_icon_action(m_, *actions, "btn_rm_bot", "assets/ui/pro_icons/ic_room_bot.png",
                  [this] { m_.net.send_op("C2S_ROOM_ADD_BOT", Json::object()); });
  add_icon_action(m_, *actions, "btn_rm_friends", "assets/ui/pro_icons/ic_top_friends.png",
                  [this] { m_.social._open_friends_modal("online"); });
  add_icon_action(m_, *actions, "_btn_room_mic", "assets/ui/pro_icons/ic_hud_mic_off.png",
                  [this] { m_.device._toggle_voice_mic(); });
  add_icon_action(m_, *actions, "btn_rm_leave", "assets/ui/pro_icons/ic_hud_exit.png",
                  [this] { m_.net.send_op("C2S_ROOM_LEAVE", Json::object()); });

  // A short or narrow view takes the compact sizes, so that every seat and button shows.
  panel->resized.connect([this] { fit_waiting_room_to_view(); });
  // Called once directly, so the first sizes do not depend on a resize. It must come after the
  // widgets are registered, since a key not found yet is skipped.
  fit_waiting_room_to_view();

  // The drop-down's entries and, outside a room, the main button follow the language; a room's
  // redraw (the rooms step) sets the button by role.
  m_.translations.add("room_panel", [this] {
    // Replaces the label from the build and needs no room, since it reads just the catalog and the
    // language.
    _populate_map_dropdown();
    if (auto* opt = m_.find_widget<ui::OptionButton>("rm_opt_mode"))
      for (int i = 0; i < opt->item_count(); ++i) opt->set_item_text(i, mode_entry_text(m_, i));
    if (current_room.empty())
      if (auto* b = m_.find_widget<ui::Button>("btn_rm_start"))
        b->set_text(m_.i18n.t("start_race"));
  });
}

// Redraws the panel from current_room and can be repeated at will: texts, pictures and states are
// set anew on the existing widgets, and the seats are handed to rebuild_room_seats. A room without
// a mode or track is drawn as "speed" on MAP12.
void Rooms::_rebuild_waiting_room() {
  const Json& room = current_room;
  const bool en = m_.text_helpers._is_en();
  const std::string mode = jstr(room, "mode", "speed");
  const std::string track_id = jstr(room, "trackId", "MAP12");
  const std::string track_name = strip_unsupported_glyphs(_track_display_name(room));

  // 1. Title.
  if (auto* title = m_.find_widget<ui::Label>("rm_title_lbl"))
    title->set_text(en_vi(en, "♦ Room #", "♦ Phòng #") + std::to_string(jint(room, "id", 0)) +
                    " • " + _mode_title_str(mode) + " • " + track_name);

  // 2-5. The track card, from the catalog's record (the built-in one for an unknown id).
  const Json track = m_.assets.find_track(track_id);
  if (auto* thumb = m_.find_widget<ui::TextureRect>("rm_map_thumb")) {
    // Tries three pictures in turn, each only if the one before gave no valid texture: the
    // record's own thumbPath, the preview derived from the track id, then the generic one. An
    // empty path skips the first lookup.
    ui::TextureRef tex;
    const std::string own = jstr(track, "thumbPath");
    if (!own.empty()) tex = m_.kit.ui_texture(own);
    if (!tex.valid()) tex = m_.kit.ui_texture(map_preview_tex_path(track_id));
    if (!tex.valid()) tex = m_.kit.ui_texture(GENERIC_TRACK_PREVIEW);
    thumb->set_texture(tex);
  }
  // The room's value goes before the catalog's, and the lower bound applies last. A room without
  // stars on a track with 4 shows 4, while a room that says 0 shows 1, as the catalog is asked
  // only when the field is missing.
  const int64_t stars = std::max<int64_t>(1, jint(room, "stars", jint(track, "stars", 1)));
  // Same order as for the stars, but with 2 as the last resort: laps missing in both places give
  // 2, and a negative count gives 1.
  const int64_t laps = std::max<int64_t>(1, jint(room, "laps", jint(track, "laps", 2)));
  // The cap at 10 limits the drawing and comes before the narrowing to int, so a huge count from
  // the server cannot overflow it.
  if (auto* meta = m_.find_widget<ui::Label>("rm_map_meta_lbl"))
    meta->set_text(diamonds(static_cast<int>(std::min<int64_t>(stars, 10))) + "  •  " +
                   std::to_string(laps) + en_vi(en, " Laps", " Vòng"));
  if (auto* sub = m_.find_widget<ui::Label>("rm_map_sub_lbl"))
    sub->set_text(strip_unsupported_glyphs(track_id) + " • " + track_name);

  // 6. The pack is fetched while the players wait; a second rebuild joins the running download.
  const std::string pack = jstr(track, "packName");
  // A record without a pack name starts no download. The callback ignores its result, so the panel
  // neither waits for the pack nor shows whether it arrived.
  if (!pack.empty())
    m_.assets.ensure_track_pack(
        pack, m_.net.base_url, [](bool) {}, life_.alive_fn());

  // 7. The drop-down follows the room without reporting it as a choice.
  if (auto* opt = m_.find_widget<ui::OptionButton>("rm_opt_mode"))
    if (opt->selected() != mode_index(mode)) opt->select(mode_index(mode));

  // 8-9. Roles and the host's controls.
  const RoomRoles roles = room_roles(room, my_uid(m_));
  // Only the label is refreshed; the button stays enabled for guests, who may open the picker to
  // look.
  _populate_map_dropdown();
  if (auto* b = m_.find_widget<ui::Button>("btn_rm_rand_map")) b->set_disabled(!roles.is_host);
  if (auto* b = m_.find_widget<ui::OptionButton>("rm_opt_mode")) b->set_disabled(!roles.is_host);
  if (auto* b = m_.find_widget<ui::Button>("btn_rm_bot")) {
    // In a duel bots are off for the host as well. Both outcomes must be written, disabled state
    // and fade, because the role or the mode may change back between two redraws.
    const bool off = !roles.is_host || mode == "duel";
    b->set_disabled(off);
    // An icon alone does not show that it is off: the whole button fades.
    b->set_modulate(off ? Color{1, 1, 1, 0.4f} : WHITE);
  }

  // 10. The main button by role.
  if (auto* b = m_.find_widget<ui::Button>("btn_rm_start")) {
    // Each role passes either an image with an empty flat look, or an empty image with a flat
    // look. Every case sets text, styles and text color together, so nothing of the previous role
    // is left on the button.
    switch (main_button_role(roles)) {
      case MainButtonRole::start:
        style_room_main_button(m_, *b, m_.i18n.t("start_race"), CTA_GOLD, {}, DARK_TEXT);
        break;
      case MainButtonRole::wait:
        style_room_main_button(m_, *b, en_vi(en, "WAIT...", "CHỜ SẴN SÀNG..."), "",
                               {{0.22f, 0.26f, 0.32f, 0.92f}, {0.42f, 0.46f, 0.52f, 0.8f}},
                               {0.86f, 0.88f, 0.92f, 1.0f});
        break;
      case MainButtonRole::cancel:
        style_room_main_button(m_, *b, en_vi(en, "CANCEL", "HỦY SẴN SÀNG"), "",
                               {{0.04f, 0.10f, 0.28f, 0.94f}, {0.20f, 0.90f, 1.0f, 1.0f}}, WHITE);
        break;
      case MainButtonRole::ready:
        style_room_main_button(m_, *b, en_vi(en, "► READY", "► SẴN SÀNG"), CTA_GREEN, {},
                               DARK_TEXT);
        break;
    }
  }

  // 11. The seats.
  if (auto* grid = m_.find_widget<ui::GridContainer>("rm_seats_grid"))
    rebuild_room_seats(m_, *grid, room, room_fit_);
}

// Takes its measure from the root control, not from the panel, whose own size depends on what is
// set here. It runs at the end of the build and whenever the panel is resized, and passes over
// widgets that do not exist.
void Rooms::fit_waiting_room_to_view() {
  ui::Control* root = m_.kit.root_ctrl.get();
  if (!root) return;
  const WaitingRoomFit f = fit_waiting_room(root->size().x, root->size().y);
  // Must be worked out before the next line overwrites the stored fit. That in turn has to happen
  // before the seats are rebuilt, because they are drawn from room_fit_.
  const bool changed = f.compact != room_fit_.compact;
  room_fit_ = f;
  if (auto* col = room_col_.get()) col->set_separation(f.separation);
  if (auto* l = m_.find_widget<ui::Label>("rm_title_lbl")) l->set_font_size(f.title_size);
  if (auto* pic = room_generic_preview_.get()) {
    // Where the fit has no place for the generic preview it is hidden, which leaves the row's
    // width to the track's own picture. When shown it is a square of the picture's height.
    pic->set_visible(f.generic_preview);
    pic->set_custom_minimum_size({f.thumb_h, f.thumb_h});
  }
  // Only the height follows the view; the minimum width stays at the 118 of the build, and the
  // picture expands from there.
  if (auto* pic = m_.find_widget("rm_map_thumb")) pic->set_custom_minimum_size({118, f.thumb_h});
  if (auto* l = m_.find_widget<ui::Label>("rm_map_meta_lbl")) l->set_font_size(f.row_font + 1);
  if (auto* row = room_map_row_.get()) row->set_separation(f.action_gap);
  // Minimum widths by key. The roomy values 96 and 86 repeat those of the build, so leaving the
  // compact view restores them; the drop-down's width comes from the fit. The drop-down is looked
  // up as a Button here, like its two neighbors.
  const std::pair<const char*, float> map_row[] = {{"btn_rm_pick_map", f.compact ? 84 : 96},
                                                   {"btn_rm_rand_map", f.compact ? 74 : 86},
                                                   {"rm_opt_mode", f.mode_w}};
  for (const auto& [key, w] : map_row)
    if (auto* b = m_.find_widget<ui::Button>(key)) {
      b->set_font_size(f.row_font);
      b->set_custom_minimum_size({w, f.row_h});
    }
  if (auto* row = room_actions_.get()) row->set_separation(f.action_gap);
  if (auto* b = m_.find_widget<ui::Button>("btn_rm_start")) {
    b->set_font_size(f.start_font);
    b->set_custom_minimum_size({f.start_w, f.start_h});
  }
  for (const char* key :
       {"btn_rm_invite_world", "btn_rm_bot", "btn_rm_friends", "_btn_room_mic", "btn_rm_leave"})
    if (auto* b = m_.find_widget(key)) b->set_custom_minimum_size({f.action_w, f.action_h});
  // Resizing within one layout stops here, so dragging a window edge does not rebuild the seats at
  // each step. Only a flip between compact and roomy goes on.
  if (!changed) return;
  // The seats alone are rebuilt, from the room as it stands; title, track card and roles do not
  // depend on the fit.
  if (auto* grid = m_.find_widget<ui::GridContainer>("rm_seats_grid"))
    rebuild_room_seats(m_, *grid, current_room, room_fit_);
}

// A non-empty image decides for the textured look, and flat is then not read. Normal, hover and
// pressed are replaced together; the disabled state is left as it was.
void style_room_main_button(Main& m, ui::Button& b, const std::string& text,
                            const std::string& image, const FlatLook& flat, Color text_color) {
  b.set_text(text);
  if (!image.empty()) {
    b.set_style(ui::ButtonState::normal, m.kit._make_tex_btn_style(image));
    // The tint multiplies the picture: factors above 1 brighten it under the pointer, and those
    // below 1 darken it while pressed, so one image serves three states.
    b.set_style(ui::ButtonState::hover, m.kit._make_tex_btn_style(image, {1.12f, 1.10f, 1.04f, 1}));
    b.set_style(ui::ButtonState::pressed,
                m.kit._make_tex_btn_style(image, {0.85f, 0.80f, 0.72f, 1}));
  } else {
    b.set_style(ui::ButtonState::normal, m.kit._make_panel_style(flat.fill, flat.border, 12));
    b.set_style(ui::ButtonState::hover,
                m.kit._make_panel_style(flat.fill.lightened(0.12f), flat.border, 12));
    b.set_style(ui::ButtonState::pressed,
                m.kit._make_panel_style(flat.fill.darkened(0.15f), flat.border, 12));
  }
  // The color is set for each of the three states, or the dark text of a gold or green button
  // would remain on the dark fill of the next role.
  for (ui::ButtonState s :
       {ui::ButtonState::normal, ui::ButtonState::hover, ui::ButtonState::pressed})
    b.set_font_color(s, text_color);
}

}  // namespace zv
