// The waiting room's six seats (players, bots, open and locked seats, the co-op teams) and the
// host's menu for a seat.
#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/modal_parts.h"
#include "core/net.h"
#include "core/palette.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "engine/ui/style_box.h"
#include "engine/util/utf8.h"
#include "lobby/duel_modals.h"
#include "lobby/room_rules.h"
#include "lobby/rooms.h"
#include "lobby/waiting_room_parts.h"

namespace zv {

namespace {

// Fills the seat grid with one box per seat index and answers clicks on the boxes.
// rebuild_room_seats empties the grid and looks up a record for each index: a found record becomes
// an occupied box, a missing one a locked or open button. Both kinds are registered under widget
// names that end in the seat index. A click on an occupied seat leads to
// _open_seat_host_action_modal, whose buttons send their op to the server, while an empty seat
// sends its op directly. No click handler here edits the room data or the grid.
void add_occupied_seat(Main& m, ui::GridContainer& grid, const Json& room, const Json& seat,
                       int index, const WaitingRoomFit& fit) {
  const std::string i = std::to_string(index);
  // The look settles the colours, the pill, the gold host name and whether the seat can be
  // clicked; the rest of the function only draws what it says.
  const SeatLook look = occupied_seat_look(room, seat, index, jint(m.net.profile, "id", -999));
  auto* box = grid.add<ui::PanelContainer>(
      ui::PanelOptions{.style = m.kit._make_panel_style(look.fill, look.border, 12, 8, 6),
                       .min_size = {fit.seat_w, fit.seat_h},
                       .h_flags = ui::SIZE_EXPAND_FILL});
  m.set_widget("rm_seat_" + i, box);
  auto* row = box->add<ui::HBoxContainer>(
      ui::BoxOptions{.separation = 6, .alignment = ui::BoxAlign::center});
  row->set_mouse_filter(ui::MouseFilter::ignore);

  // A seat without a kartId is looked up as kart 10020, so the icon and the kart line below still
  // have an id to work from.
  const Json kart = m.assets.find_kart(jint(seat, "kartId", 10020));
  auto* frame = row->add<ui::PanelContainer>(ui::PanelOptions{
      .style = m.kit._make_panel_style({0.02f, 0.04f, 0.10f, 0.85f}, look.border, 10, 3, 3),
      .v_flags = ui::SIZE_SHRINK_CENTER});
  frame->add<ui::TextureRect>(
      ui::TextureRectOptions{.texture = m.kit.ui_texture(jstr(kart, "iconPath")),
                             .stretch = ui::StretchMode::keep_aspect_centered,
                             .expand = true,
                             .min_size = {fit.kart_icon, fit.kart_icon}});

  auto* lines = row->add<ui::VBoxContainer>(ui::BoxOptions{
      .separation = 1, .h_flags = ui::SIZE_EXPAND_FILL, .v_flags = ui::SIZE_SHRINK_CENTER});
  // Only the label gets the shortened name. The click handler below reads the display name again
  // in full for the menu's title, and clip_text deals with a short name that is still too wide for
  // the seat.
  const std::string name = utf8_truncate(m.text_helpers._racer_display_name(seat), 12);
  m.set_widget("rm_seat_name_" + i, lines->add<ui::Label>(ui::LabelOptions{
                                        .text = name,
                                        .size = fit.name_size,
                                        .color = look.host ? palette::HOST_GOLD : WHITE,
                                        .bold = true,
                                        .clip_text = true}));
  // A kart without a grade shows as "[A]".
  const std::string kart_line =
      "[" + jstr(kart, "grade", "A") + "] " + utf8_truncate(m.i18n.item_name(kart), 11);
  m.set_widget("rm_seat_kart_" + i,
               lines->add<ui::Label>(ui::LabelOptions{.text = kart_line,
                                                      .size = fit.line_size,
                                                      .color = Color{0.78f, 0.86f, 1.0f, 1.0f},
                                                      .clip_text = true}));

  auto* pill = row->add<ui::PanelContainer>(ui::PanelOptions{
      .style = m.kit._make_panel_style(look.pill_color.darkened(0.25f), look.pill_color, 999, 7, 2),
      .v_flags = ui::SIZE_SHRINK_CENTER});
  m.set_widget("rm_seat_pill_" + i, pill->add<ui::Label>(ui::LabelOptions{
                                        .text = look.pill, .size = fit.line_size, .bold = true}));

  // A seat that can't be clicked ends here, so this pass registers no "rm_seat_btn_" widget for
  // it.
  if (!look.clickable) return;
  // One click area over the whole seat; the host opens the seat's menu from it.
  auto* area = box->add<ui::Button>(ui::ButtonOptions{
      .styles = {
          std::make_shared<ui::StyleBoxEmpty>(),
          m.kit._make_panel_style({1, 1, 1, 0.06f}, palette::GOLD_RIM.with_alpha(0.9f), 12, 0, 0),
          std::make_shared<ui::StyleBoxEmpty>(), std::make_shared<ui::StyleBoxEmpty>()}});
  area->cursor = ui::CursorShape::pointing_hand;
  // The uid, name and bot flag are copied into the handler because the click comes long after this
  // call, when the seat reference may no longer be valid. Only m is held by reference, so it has
  // to outlive the button.
  area->pressed.connect([&m, uid = jint(seat, "uid", 0),
                         full = m.text_helpers._racer_display_name(seat),
                         bot = jbool(seat, "isBot", false)] {
    m.rooms._open_seat_host_action_modal(uid, full, bot);
  });
  m.set_widget("rm_seat_btn_" + i, area);
}

void add_empty_seat(Main& m, ui::GridContainer& grid, const Json& room, int index,
                    const WaitingRoomFit& fit) {
  const bool locked = seat_locked(room, index);
  const Color fill = locked ? Color{0.26f, 0.04f, 0.06f, 0.88f} : Color{0.10f, 0.22f, 0.44f, 0.30f};
  const Color border = locked ? Color{1.0f, 0.30f, 0.32f, 0.95f} : Color{0.50f, 0.70f, 1.0f, 0.40f};
  // The sign shrinks to three quarters in a compact fit: "X" goes from 22 to 16.5 and "+" from 30
  // to 22.5.
  auto* seat = grid.add<ui::Button>(
      ui::ButtonOptions{.text = locked ? "X" : "+",
                        .size = (locked ? 22.0f : 30.0f) * (fit.compact ? 0.75f : 1.0f),
                        .color = locked ? palette::ALERT : Color{0.60f, 0.76f, 1.0f, 0.55f},
                        .styles = {m.kit._make_panel_style(fill, border, 12, 8, 4),
                                   m.kit._make_panel_style(fill.lightened(0.10f), border, 12, 8, 4),
                                   m.kit._make_panel_style(fill.darkened(0.15f), border, 12, 8, 4)},
                        .bold = true,
                        .min_size = {fit.seat_w, fit.seat_h},
                        .h_flags = ui::SIZE_EXPAND_FILL});
  // Offered to everyone: the server decides whose toggle counts.
  seat->pressed.connect([&m, index] { m.net.send_op("C2S_ROOM_TOGGLE_LOCK", {{"seat", index}}); });
  // Here the button is both the seat's box and its click area, so it takes both names that an
  // occupied seat gives to two separate widgets.
  m.set_widget("rm_seat_" + std::to_string(index), seat);
  m.set_widget("rm_seat_btn_" + std::to_string(index), seat);
}

}  // namespace

void rebuild_room_seats(Main& m, ui::GridContainer& grid, const Json& room,
                        const WaitingRoomFit& fit) {
  // The old boxes go before the new ones are added, and the loop then sets the same seat names
  // again for the new boxes.
  grid.queue_free_children();
  grid.set_h_separation(fit.seat_gap);
  grid.set_v_separation(fit.seat_gap);
  // The loop runs over seat indexes, not over the players, so gaps keep their place: with records
  // for seats 0 and 2 only, the grid gets occupied, empty, occupied and then three empty boxes.
  for (int i = 0; i < 6; ++i) {
    if (const Json* seat = seat_record(room, i))
      add_occupied_seat(m, grid, room, *seat, i, fit);
    else
      add_empty_seat(m, grid, room, i, fit);
  }
}

void Rooms::_open_seat_host_action_modal(int64_t target_uid, const std::string& target_name,
                                         bool is_bot) {
  const bool en = m_.text_helpers._is_en();
  // The small centred box of the duel dialogs.
  m_.modal._clear_modal(en_vi(en, "ROOM HOST • ", "QUẢN LÝ PHÒNG • ") + target_name,
                        DUEL_WAIT_MODAL);
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  // The title is already set at this point; without a body there is nowhere to put the buttons, so
  // the menu stops here.
  if (!body) return;
  auto* card = body->add<ui::PanelContainer>(ui::PanelOptions{
      .style = m_.kit._make_panel_style({0.04f, 0.09f, 0.20f, 0.90f},
                                        palette::PANEL_EDGE.with_alpha(0.5f), 14, 12, 10)});
  auto* col = card->add<ui::VBoxContainer>(ui::BoxOptions{.separation = 8});
  auto kick = m_.kit._make_btn(en_vi(en, "KICK PLAYER", "ĐUỔI KHỎI PHÒNG"),
                               {0.86f, 0.16f, 0.20f, 1.0f}, 200, 42, 15);
  // The uid is captured by value, since the menu's arguments are gone by the time of the click.
  // The handler also uses this, so the Rooms object must outlive the button.
  kick->pressed.connect([this, target_uid] {
    m_.net.send_op("C2S_ROOM_KICK", {{"targetUid", target_uid}});
    m_.modal.close();
  });
  // The move hands the button to the column, so kick must not be used after this line and its
  // handler has to be connected before it. The name is registered with what add_child returns.
  m_.set_widget("btn_seat_kick", col->add_child(std::move(kick)));
  // A bot's menu ends with the kick button; only a player can be offered the host role.
  if (is_bot) return;
  auto host = m_.kit._make_btn(en_vi(en, "MAKE HOST", "NHƯỜNG CHỦ PHÒNG"),
                               {0.98f, 0.52f, 0.08f, 1.0f}, 200, 42, 15);
  host->pressed.connect([this, target_uid] {
    m_.net.send_op("C2S_ROOM_TRANSFER_HOST", {{"targetUid", target_uid}});
    m_.modal.close();
  });
  m_.set_widget("btn_seat_make_host", col->add_child(std::move(host)));
}

}  // namespace zv
