// The lobby screen over the showroom: the event rail and logo on the left; the Today card, the
// mode cards, the sub-mode pills, race-now and the room row in the right column.
#include "lobby/lobby_screen.h"

#include <algorithm>
#include <cmath>

#include "core/asset_mgr.h"
#include "core/host_bridge.h"
#include "core/i18n.h"
#include "core/layout_rules.h"
#include "core/main.h"
#include "core/net.h"
#include "core/palette.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "events/rookie_event.h"
#include "events/topup_events.h"
#include "lobby/chat.h"
#include "lobby/event_tile_face.h"
#include "lobby/lobby_rules.h"
#include "lobby/rooms.h"
#include "presentation/showroom.h"
#include "progression/evolution.h"
#include "store/store.h"
#include "store/vip.h"

namespace zv {
namespace {

constexpr const char* LOGO = "assets/ui/apple_art/logo_zorvik.png";
constexpr const char* CTA_GOLD = "assets/ui/apple_art/btn_cta_gold.jpg";
const ui::Outline DARK_OUTLINE{3, {0, 0, 0, 0.88f}};

// A layer that fills its parent and lets the pointer through to what is behind it.
template <typename T>
T* add_pass_through(ui::Control& parent, std::unique_ptr<T> c) {
  // The preset comes first because callers narrow the layer afterwards with their own anchors and
  // offsets; applied later, it would undo them.
  c->set_anchors_and_offsets_preset(ui::LayoutPreset::full_rect);
  c->set_mouse_filter(ui::MouseFilter::ignore);
  // The parent takes ownership, so the pointer returned is borrowed and lives as long as the child
  // does.
  return parent.add_child(std::move(c));
}

}  // namespace

// Only the translation step is registered here; the widgets come later, in
// _build_lobby_and_room_ui. A language change in between finds empty maps and references, which
// retranslate() skips. The callback holds this, so the screen must outlive the translations
// registry.
LobbyScreen::LobbyScreen(Main& m) : m_(m) {
  m_.translations.add("lobby_screen", [this] { retranslate(); });
}

// Without a root control nothing is built and the widget references stay empty. The calls also fix
// the order in which the lobby panel, ticker, chat dock and room panel become children, so moving
// one changes their order among the siblings.
void LobbyScreen::_build_lobby_and_room_ui() {
  ui::Control* root = m_.kit.root_ctrl.get();
  if (!root) return;
  build_lobby_panel(*root);
  m_.chat.build_news_ticker(*root);
  m_.chat.build_chat_dock(*root);
  m_.rooms._build_room_panel();
}

// Builds the rail, the logo and the right column under one pass-through panel, so a press between
// the widgets reaches the showroom behind. lobby_panel is set before the resize handler is
// connected, because _fit_event_rail reads the panel through it and gives up when it is empty.
void LobbyScreen::build_lobby_panel(ui::Control& root) {
  auto panel_own = std::make_unique<ui::Control>();
  panel_own->name = "lobby_panel";
  ui::Control* panel = add_pass_through(root, std::move(panel_own));
  lobby_panel = panel;
  build_event_rail(*panel);

  // The logo sits right of the rail, under the news strip and the toast that shows beneath it.
  if (ui::TextureRef logo = m_.kit.ui_texture(LOGO); logo.valid()) {
    auto* img = panel->add<ui::TextureRect>({.texture = logo,
                                             .stretch = ui::StretchMode::keep_aspect_centered,
                                             .expand = true,
                                             .mouse_filter = ui::MouseFilter::ignore,
                                             .name = "lobby_logo"});
    // The reference has to be set before place_logo, which works through it. The plain tile width
    // used there is a starting value: _fit_event_rail moves the logo again once it has measured
    // the tiles. If the picture does not load, the reference stays empty and both placements do
    // nothing.
    lobby_logo_ = img;
    m_.set_widget("lobby_logo", img);
    place_logo(EVENT_TILE_W);
  }
  // The rail follows the view's height, so the open chat history never covers a tile.
  panel->resized.connect([this] { _fit_event_rail(); });

  auto* col = panel->add<ui::VBoxContainer>(
      {.separation = 8, .mouse_filter = ui::MouseFilter::ignore, .name = "right_stack_box"});
  right_stack_box = col;
  build_right_column(*col);
}

void LobbyScreen::build_event_rail(ui::Control& panel) {
  auto* rail = panel.add<ui::VBoxContainer>(
      {.separation = 6, .mouse_filter = ui::MouseFilter::ignore, .name = "left_events_box"});
  left_events_box = rail;
  for (const EventTileDef& t : lobby_event_tiles(Main::PAYMENTS_ENABLED)) {
    const std::string id = t.id;
    // The table holds no callbacks, so each id is matched to its dialog here. An id added to
    // lobby_event_tiles without a line below leaves the action empty, and its tile then shows but
    // does nothing when pressed.
    std::function<void()> action;
    if (id == "rookie") action = [this] { m_.rookie_event._open_rookie_modal(); };
    if (id == "vip") action = [this] { m_.vip._open_vip_modal(); };
    if (id == "first") action = [this] { m_.topup_events._open_topup_events_modal("first"); };
    if (id == "cumul") action = [this] { m_.topup_events._open_topup_events_modal("cumul"); };
    rail->add_child(_make_floating_event_tile(id, t.icon, t.caption_key, t.border, action));
  }
}

void LobbyScreen::place_logo(float rail_w) {
  if (ui::Control* img = lobby_logo_.get()) {
    // The logo starts 22 px right of the rail. With a safe inset of 0 and a 62 px rail, x is 84
    // and the horizontal offsets run from 84 to 232; a compact rail widened to 86 px moves the
    // start to 108.
    const float x = m_.device.safe_x() + rail_w + 22;
    img->set_offsets(x, 130, x + 148, 180);
  }
}

void LobbyScreen::_fit_event_rail() {
  // build_event_rail stores a VBoxContainer in this reference, which is what makes the static cast
  // valid; another kind of widget put there would break it.
  auto* rail = static_cast<ui::VBoxContainer*>(left_events_box.get());
  ui::Control* panel = lobby_panel.get();
  if (!rail || !panel) return;
  // The history's place while not maximised: maximised, it is raised over the rail on purpose.
  const float top = chat_history_top(panel->size().y, m_.device.safe_bot(), false, false);
  // The 66 px come off the top of the chat history to give the usable height. With four tiles and
  // a top of 250, 184 px are left where full tiles need 250, so the rail turns compact: (184 - 12)
  // / 4 = 43, capped at 40 px a tile.
  const EventRailFit fit = fit_event_rail(top - 60 - 6, static_cast<int>(event_rail_tiles_.size()));
  rail->set_separation(fit.separation);
  float rail_w = EVENT_TILE_W;
  for (const EventRailTile& t : event_rail_tiles_) {
    ui::Button* tile = t.tile.get();
    EventTileFace* face = t.face.get();
    if (!tile || !face) continue;
    // The form is set before the face is measured, because its minimum size depends on it: side by
    // side the widths of icon and caption add up, stacked the larger one counts.
    face->set_compact(fit.compact);
    if (fit.compact) {
      // Room on the right for the red dot, which sits in the tile's corner.
      face->set_offsets(7, 2, -15, -2);
      // The 22 px restore the insets of 7 and 15 set just above. An icon of 20, a gap of 4 and a
      // caption of 40 make 64, so this tile asks for 86 px and the rail grows from 62 to fit it.
      rail_w = std::max(rail_w, face->combined_minimum_size().x + 22);
    } else {
      face->set_offsets(2, 4, -2, -3);
    }
  }
  // A second pass, since the widest caption is known only after the first has measured the tiles;
  // sizing them in one loop would leave the earlier ones narrower. In the full form rail_w stays
  // at the standard width.
  for (const EventRailTile& t : event_rail_tiles_)
    if (ui::Button* tile = t.tile.get())
      tile->set_custom_minimum_size(fit.compact ? ui::Vec2{rail_w, fit.tile_h}
                                                : ui::Vec2{EVENT_TILE_W, EVENT_TILE_H});
  place_logo(rail_w);
}

// Returns a tile the caller still has to add to the rail, while references to its parts are
// already recorded here. That works because moving the unique_ptr does not move the button itself,
// but a tile that is dropped instead leaves dead entries behind.
std::unique_ptr<ui::Button> LobbyScreen::_make_floating_event_tile(const std::string& event_id,
                                                                   const std::string& icon_path,
                                                                   const std::string& caption_key,
                                                                   Color border,
                                                                   std::function<void()> action) {
  WidgetKit& kit = m_.kit;
  const Color fill{0.05f, 0.10f, 0.24f, 0.86f};
  // No press feel: a tile gives neither haptic nor click.
  auto tile = std::make_unique<ui::Button>(
      ui::ButtonOptions{.styles = {kit._make_panel_style(fill, border, 14, 4, 4),
                                   kit._make_panel_style(fill.lightened(0.16f), WHITE, 14, 4, 4),
                                   kit._make_panel_style(fill.darkened(0.2f), border, 14, 4, 4)},
                        .min_size = {EVENT_TILE_W, EVENT_TILE_H},
                        .name = "btn_ev_" + event_id});
  tile->cursor = ui::CursorShape::pointing_hand;
  // An empty std::function throws when called, so it is never connected.
  if (action) tile->pressed.connect(std::move(action));
  m_.set_widget("btn_ev_" + event_id, tile.get());
  // Stays null when the picture does not load; EventTileFace accepts that and gives the caption
  // the icon's share of the width in compact form.
  std::unique_ptr<ui::TextureRect> icon;
  if (ui::TextureRef tex = kit.ui_texture(icon_path); tex.valid())
    icon = std::make_unique<ui::TextureRect>(
        ui::TextureRectOptions{.texture = tex,
                               .stretch = ui::StretchMode::keep_aspect_centered,
                               .expand = true,
                               .mouse_filter = ui::MouseFilter::ignore});
  auto caption =
      std::make_unique<ui::Label>(ui::LabelOptions{.text = m_.i18n.t(caption_key),
                                                   .size = 10,
                                                   .color = WHITE,
                                                   .outline = DARK_OUTLINE,
                                                   .bold = true,
                                                   .h_align = ui::HAlign::center,
                                                   .v_align = ui::VAlign::center,
                                                   .clip_text = true,
                                                   .mouse_filter = ui::MouseFilter::ignore});
  // The face takes references from icon.get() and caption.get(), so it must be constructed before
  // the two are moved in as its children: after the moves both unique_ptrs are null. The
  // references only serve layout; ownership comes with the add_child calls.
  auto* face = tile->add_child(std::make_unique<EventTileFace>(icon.get(), caption.get()));
  face->set_anchors_and_offsets_preset(ui::LayoutPreset::full_rect);
  // The same insets as the full form in _fit_event_rail, which overwrites them on a resize; a
  // change has to be made in both places.
  face->set_offsets(2, 4, -2, -3);
  if (icon) face->add_child(std::move(icon));
  ui::Label* caption_lbl = face->add_child(std::move(caption));
  // Keyed by the text key, since retranslate() looks the wording up by the map's key. Two tiles
  // sharing a caption key would leave only the later one translated. The red dots are keyed by
  // event id instead, which is what show_event_red_dot receives.
  event_labels[caption_key] = caption_lbl;
  m_.set_widget("lbl_" + caption_key, caption_lbl);
  event_rail_tiles_.push_back({tile.get(), face});
  ui::Control* dot = tile->add_child(kit._make_red_dot());
  // The anchors pin the dot to the tile's top right corner and the offsets make it 12 by 12 px, 1
  // px in from both edges. It reaches 13 px inwards, within the 15 px a compact face keeps free on
  // that side.
  dot->set_anchors(1, 0, 1, 0);
  dot->set_offsets(-13, 1, -1, 13);
  event_red_dots[event_id] = dot;
  m_.set_widget("ev_red_dot_" + event_id, dot);
  return tile;
}

// Stacks a clipped picture, a dark shade and the title on a button. These layers let the pointer
// through, so a press anywhere on the card still reaches the button. A picture that does not load
// leaves the plain fill, with shade and title unchanged.
std::unique_ptr<ui::Button> LobbyScreen::_make_mode_emblem_card(const std::string& card_id,
                                                                const std::string& picture,
                                                                const std::string& title_key,
                                                                Color border,
                                                                std::function<void()> action) {
  WidgetKit& kit = m_.kit;
  const Color fill{0.04f, 0.08f, 0.18f, 0.92f};
  auto card = std::make_unique<ui::Button>(
      ui::ButtonOptions{.styles = {kit._make_panel_style(fill, border, 14, 0, 0),
                                   kit._make_panel_style(fill, WHITE, 14, 0, 0),
                                   kit._make_panel_style(fill, border.darkened(0.2f), 14, 0, 0)},
                        .min_size = {0, 118},
                        .h_flags = ui::SIZE_EXPAND_FILL,
                        .name = "btn_card_" + card_id});
  kit._wire_btn_feedback(*card, card.get(), "medium", true);
  if (action) card->pressed.connect(std::move(action));
  m_.set_widget("btn_card_" + card_id, card.get());
  // The picture fills the card inside a clipping layer, a little inside the border.
  auto clip_own = std::make_unique<ui::Control>();
  // A picture scaled to cover the card keeps its proportions and so can be larger than the card in
  // one direction; clipping cuts off what sticks out.
  clip_own->set_clip_contents(true);
  ui::Control* clip = add_pass_through(*card, std::move(clip_own));
  clip->set_offsets(2, 2, -2, -2);
  if (ui::TextureRef tex = kit.ui_texture(picture); tex.valid())
    add_pass_through(
        *clip,
        std::make_unique<ui::TextureRect>(ui::TextureRectOptions{
            .texture = tex, .stretch = ui::StretchMode::keep_aspect_covered, .expand = true}));
  // The lower half darkened so the title reads over any picture.
  auto* shade = add_pass_through(*clip, std::make_unique<ui::ColorRect>(Color{0, 0, 0, 0.55f}));
  // Moves the top edge to half the height, and the zero offsets then make the shade exactly the
  // lower half. The title below uses the same anchors, so the two have to change together.
  shade->set_anchors(0, 0.5f, 1, 1);
  shade->set_offsets(0, 0, 0, 0);
  auto* title = add_pass_through(
      *card, std::make_unique<ui::Label>(ui::LabelOptions{.text = m_.i18n.t(title_key),
                                                          .size = 14,
                                                          .color = WHITE,
                                                          .outline = {4, {0, 0, 0, 0.95f}},
                                                          .bold = true,
                                                          .h_align = ui::HAlign::center,
                                                          .v_align = ui::VAlign::center,
                                                          .clip_text = true}));
  title->set_anchors(0, 0.5f, 1, 1);
  title->set_offsets(2, 0, -2, -2);
  // The map is keyed by card id, so the text key is stored with the label for retranslate() to
  // look up.
  mode_card_labels[card_id] = {title_key, title};
  m_.set_widget("lbl_card_" + card_id, title);
  return card;
}

// Adds the column's blocks from top to bottom, so the order of the code is the order on screen.
// Widgets that other code has to reach are registered by key or kept in a member; the rows and
// captions without either are not touched again from here.
void LobbyScreen::build_right_column(ui::VBoxContainer& col) {
  WidgetKit& kit = m_.kit;
  const bool en = m_.text_helpers._is_en();

  // 1. The Today card's frame; the evolution feature fills its rows.
  auto* today = col.add<ui::PanelContainer>(
      {.style = kit._make_panel_style(palette::CARD, {0.45f, 0.80f, 1.0f, 0.5f}, 14, 10, 6),
       .name = "today_card"});
  auto* today_col = today->add<ui::VBoxContainer>({.separation = 4});
  auto* head = today_col->add<ui::HBoxContainer>({.separation = 6});
  if (ui::TextureRef tex = kit.ui_texture("assets/ui/pro_icons/ic_dock_quest.png"); tex.valid())
    head->add<ui::TextureRect>({.texture = tex,
                                .stretch = ui::StretchMode::keep_aspect_centered,
                                .expand = true,
                                .min_size = {22, 22},
                                .v_flags = ui::SIZE_SHRINK_CENTER});
  m_.set_widget("today_card_title_lbl",
                head->add<ui::Label>({.text = en_vi(en, "TODAY'S ACTIVITY", "NHIỆM VỤ HÔM NAY"),
                                      .size = 13,
                                      .color = palette::TITLE_GOLD,
                                      .outline = DARK_OUTLINE,
                                      .bold = true,
                                      .v_align = ui::VAlign::center,
                                      .clip_text = true,
                                      .h_flags = ui::SIZE_EXPAND_FILL,
                                      .v_flags = ui::SIZE_SHRINK_CENTER}));
  ui::Button* cnt =
      head->add_child(kit._make_btn(en_vi(en, "►", "XEM ►"), palette::DOCK_BUTTON, 44, 26, 11));
  cnt->set_v_size_flags(ui::SIZE_SHRINK_CENTER);
  cnt->pressed.connect([this] { m_.evolution._open_evolution_modal("daily"); });
  m_.set_widget("today_card_cnt_btn", cnt);
  // Left empty on purpose: retranslate() takes a child in this box as the sign that the evolution
  // feature has filled the card and can redraw it.
  m_.set_widget("today_card_rows_vbox", today_col->add<ui::VBoxContainer>({.separation = 2}));

  // 2. The three mode cards.
  auto* cards = col.add<ui::HBoxContainer>({.separation = 6});
  for (const ModeCardDef& c : MODE_CARDS)
    cards->add_child(
        _make_mode_emblem_card(c.id, c.picture, c.title_key, c.border,
                               [this, mode = std::string(c.id)] { _quick_join(mode); }));

  // 3. The sub-mode pills, worded once in the language of start-up.
  auto* pills = col.add<ui::HBoxContainer>({.separation = 4});
  for (const SubModePill& p : SUB_MODE_PILLS) {
    ui::Button* b =
        pills->add_child(kit._make_btn(en ? p.en : p.vi, {0.10f, 0.18f, 0.36f, 0.9f}, 0, 32, 11));
    b->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    // The pill's mode goes straight into the create payload. "duel" sends a random track with a
    // stake of 500 gold, while "knockout", "drift_king" and "ghost" send the track and mode
    // without a stake.
    b->pressed.connect([this, mode = std::string(p.mode)] { _quick_create(mode); });
    m_.set_widget(std::string("btn_sub_") + p.mode, b);
  }

  // 4. Race now: dark text on the gold picture.
  auto* cta =
      col.add<ui::Button>({.text = en_vi(en, "► RACE NOW >>", "► ĐUA NGAY >>"),
                           .size = 17,
                           .color = {0.16f, 0.08f, 0.0f, 1},
                           .styles = {kit._make_tex_btn_style(CTA_GOLD),
                                      kit._make_tex_btn_style(CTA_GOLD, {1.12f, 1.10f, 1.04f, 1}),
                                      kit._make_tex_btn_style(CTA_GOLD, {0.85f, 0.80f, 0.72f, 1})},
                           .bold = true,
                           .min_size = {0, 48},
                           .name = "_lobby_evo_cta"});
  // Repeats the dark colour for hover and press, so the text stays readable on the gold picture in
  // those states too.
  for (auto s : {ui::ButtonState::hover, ui::ButtonState::pressed})
    cta->set_font_color(s, {0.16f, 0.08f, 0.0f, 1});
  kit._wire_btn_feedback(*cta, cta, "medium", true);
  // Sends the same request as the speed card, so the two always lead to the same kind of room.
  cta->pressed.connect([this] { _quick_join("speed"); });
  _lobby_evo_cta = cta;
  m_.set_widget("_lobby_evo_cta", cta);

  // 5. Rooms, quick create and the showroom camera.
  auto* row = col.add<ui::HBoxContainer>({.separation = 6});
  ui::Button* rooms = row->add_child(
      kit._make_btn(m_.i18n.t("btn_room_list"), {0.10f, 0.30f, 0.62f, 0.92f}, 0, 36, 12));
  rooms->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  // The icon sits at the left edge, in room kept for it beside the centred caption.
  if (ui::TextureRef tex = kit.ui_texture("assets/ui/pro_icons/ic_room_list.png"); tex.valid()) {
    auto* icon = rooms->add<ui::TextureRect>({.texture = tex,
                                              .stretch = ui::StretchMode::keep_aspect_centered,
                                              .expand = true,
                                              .mouse_filter = ui::MouseFilter::ignore});
    // Anchored at the middle of the left edge, the icon is 18 by 18 px, from 6 to 24 px across and
    // 9 px above and below the centre line.
    icon->set_anchors(0, 0.5f, 0, 0.5f);
    icon->set_offsets(6, -9, 24, 9);
    // The button is widened by 26 px, the icon's right edge plus 2, so a button that needed 80 px
    // now asks for 106. This happens only when the icon exists; otherwise the caption's own width
    // is enough.
    rooms->set_custom_minimum_size({rooms->combined_minimum_size().x + 26, 36});
  }
  rooms->pressed.connect([this] { m_.rooms._open_room_browser_modal(); });
  btn_room_list_pill = rooms;
  m_.set_widget("btn_room_list_pill", rooms);
  ui::Button* create = row->add_child(
      kit._make_btn(m_.i18n.t("btn_quick_create"), {0.08f, 0.20f, 0.42f, 0.92f}, 0, 36, 12));
  create->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  create->pressed.connect([this] { _quick_create("speed"); });
  btn_quick_create_pill = create;
  m_.set_widget("btn_quick_create_pill", create);
  // Without the expand flag this button keeps its own width, and the two beside it share the rest
  // of the row. Its label reads the same in both languages, so retranslate() has nothing to do for
  // it.
  ui::Button* cam = row->add_child(kit._make_btn("360°", {0.08f, 0.20f, 0.42f, 0.92f}, 48, 36, 12));
  cam->pressed.connect([this] { _cycle_showroom_camera(); });
  m_.set_widget("btn_showroom_cam", cam);

  // 6. The compact room list, in a panel that never shows.
  auto* hidden = col.add<ui::PanelContainer>({.visible = false, .name = "lobby_rooms_panel"});
  // The box is registered even though its panel is hidden, so code that looks the room list up by
  // key finds a container to fill.
  m_.set_widget("lobby_rooms_vbox", hidden->add<ui::VBoxContainer>({.separation = 4}));
}

void LobbyScreen::_cycle_showroom_camera() {
  // A reference to the showroom's own index, so the assignment below is the whole camera change; a
  // local copy would alter only the toast. The step comes before the toast, which names the new
  // preset: from index 2 it wraps to 0 and reads "Standard".
  int& idx = m_.showroom._showroom_cam_idx;
  idx = next_showroom_cam(idx);
  const bool en = m_.text_helpers._is_en();
  m_.kit._show_toast(en_vi(en, "♦ Showroom: ", "♦ Góc Sảnh 3D: ") + showroom_cam_name(idx, en));
}

// Only sends the request and changes nothing on screen. The move to the room comes with a later
// S2C_ROOM_STATE record, and the same holds for _quick_create.
void LobbyScreen::_quick_join(const std::string& mode) {
  m_.net.send_op("C2S_ROOM_QUICK_JOIN", quick_join_payload(mode));
}

void LobbyScreen::_quick_create(const std::string& mode) {
  m_.net.send_op("C2S_ROOM_CREATE", quick_create_payload(mode));
}

void LobbyScreen::show_event_red_dot(const std::string& event_id, bool on) {
  auto it = event_red_dots.find(event_id);
  // An id without a tile is ignored, as with "first" and "cumul" while payments are off, so
  // callers need not check which tiles exist.
  if (it == event_red_dots.end()) return;
  if (ui::Control* d = it->second.get()) d->set_visible(on);
}

void LobbyScreen::update_red_dots() {
  // The scale swings between 0.84 and 1.16, one full swing taking 2π / 6.2, about 1.01 units of
  // now(). It is worked out once per call, so the visible dots pulse in step; hidden ones are
  // skipped.
  const float s = 1.0f + 0.16f * static_cast<float>(std::sin(m_.now() * 6.2));
  for (auto& [id, dot] : event_red_dots)
    if (auto* d = dot.get(); d && d->visible()) d->set_scale({s, s});
}

// Can run at any time, since each widget is tested before use and one not yet built or already
// freed is passed over.
void LobbyScreen::retranslate() {
  for (auto& [key, lbl] : event_labels)
    if (auto* l = lbl.get()) l->set_text(m_.i18n.t(key));
  for (auto& [id, card] : mode_card_labels)
    if (auto* l = card.label.get()) l->set_text(m_.i18n.t(card.key));
  if (auto* b = btn_room_list_pill.get()) b->set_text(m_.i18n.t("btn_room_list"));
  if (auto* b = btn_quick_create_pill.get()) b->set_text(m_.i18n.t("btn_quick_create"));
  // The Today card follows at once: its own redraw once it has rows, else its header's words.
  if (auto* rows = m_.find_widget("today_card_rows_vbox"); rows && rows->child_count() > 0)
    return m_.evolution._refresh_living_lobby_evo_bar();
  // Reached only while the Today card has no rows; otherwise the evolution redraw has taken over
  // above and the lines below do not run. Their wording repeats that of build_right_column, so a
  // changed text has to be changed in both.
  const bool en = m_.text_helpers._is_en();
  if (auto* l = m_.find_widget<ui::Label>("today_card_title_lbl"))
    l->set_text(en_vi(en, "TODAY'S ACTIVITY", "NHIỆM VỤ HÔM NAY"));
  if (auto* b = m_.find_widget<ui::Button>("today_card_cnt_btn"))
    b->set_text(en_vi(en, "►", "XEM ►"));
  if (auto* b = _lobby_evo_cta.get()) b->set_text(en_vi(en, "► RACE NOW >>", "► ĐUA NGAY >>"));
}

}  // namespace zv
