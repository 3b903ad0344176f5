// The clans dialog: the create row or the leave button, then a card per clan.
#include "progression/clans.h"

#include "core/format.h"
#include "core/host_bridge.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/modal_window.h"
#include "core/net.h"
#include "core/palette.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "engine/ui/line_edit.h"
#include "progression/evolution_rules.h"

namespace zv {
namespace {

constexpr const char* CLAN_ICON = "assets/ui/pro_icons/ic_dock_clan.png";
constexpr Color GREEN{0.18f, 0.72f, 0.36f, 1.0f};
constexpr Color RED{0.86f, 0.22f, 0.24f, 1.0f};
constexpr Color YELLOW{1.0f, 0.90f, 0.30f, 1.0f};
constexpr Color LIGHT_BLUE{0.55f, 0.82f, 1.0f, 1.0f};

}  // namespace

// Two cases count as no clan, a missing field and a null one. The value itself is not looked at,
// because an id of 0 is still a membership and must bring up the leave button, not the create row.
bool clan_member(const Json& d) {
  const Json* id = jfind(d, "myClanId");
  return id && !id->is_null();
}

bool clan_is_own(const Json& d, const Json& card) {
  if (!clan_member(d)) return false;
  const Json* mine = jfind(d, "myClanId");
  // The number test comes before the reading because both sides fall back to 0. Without it a
  // myClanId that is not a number could read as 0 and match a card that has no id. A member with
  // such an id owns none of the cards.
  return mine->is_number() && jint_v(*mine, 0) == jint(card, "id", 0);
}

// The handler captures this object, so it must live as long as records can be dispatched through
// ops. Fresh data is drawn whether or not the dialog asked for it, provided the dialog is still
// showing.
Clans::Clans(Main& m) : m_(m) {
  m_.ops.add("S2C_CLAN_DATA", "clans", [this](const Json& d) { _render_clan_view(d); });
}

void Clans::_open_clan_modal() {
  m_.modal._clear_modal(m_.i18n.t("clan_title"));
  // Read after _clear_modal, so that the number belongs to this opening and not to the dialog
  // before it. _render_clan_view compares against it when the answer arrives, which may be after
  // the player has moved on.
  opening_ = m_.modal.openings();
  m_.net.send_op("C2S_CLAN_INFO", Json::object());
}

void Clans::_render_clan_view(const Json& d) {
  // Only into the clans dialog: another dialog opened since (a half-typed report, the shop) keeps
  // its body.
  if (opening_ == 0 || !m_.modal.shows_opening(opening_)) return;
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  // The old rows go and their keys are forgotten before anything is added, so a second answer
  // replaces the list and does not append to it. When five cards shrink to three, the keys of the
  // last two are not carried over.
  body->queue_free_children();
  row_keys_.forget();
  const bool en = m_.text_helpers._is_en();
  WidgetKit& kit = m_.kit;
  const bool member = clan_member(d);

  auto* top = body->add<ui::HBoxContainer>({.separation = 8, .h_flags = ui::SIZE_EXPAND_FILL});
  if (!member) {
    auto* field = top->add<ui::LineEdit>();
    field->set_placeholder(en_vi(en, "Clan name (10K Gold)...", "Tên Đội Đua mới (10K Vàng)..."));
    field->set_font_size(14);
    field->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    field->set_custom_minimum_size({160, 38});
    m_.device._bind_mobile_input(field, nullptr, "OK");
    row_keys_.set("clan_name_inp", field);
    ui::Button* create =
        top->add_child(kit._make_btn(en_vi(en, "+ CREATE", "+ LẬP BANG"), GREEN, 120, 38));
    // The button holds the field weakly, since the two are separate widgets and a redraw removes
    // both. If the field is gone at the press, an empty name is sent.
    create->pressed.connect([this, w = ui::WeakRef<ui::LineEdit>(field)] {
      // The name goes as typed; the server judges it and charges the price.
      const std::string name = w.get() ? w.get()->text() : std::string();
      m_.net.send_op("C2S_CLAN_CREATE", {{"name", name}, {"badge", "♦"}});
    });
    row_keys_.set("btn_clan_create", create);
  } else {
    ui::Button* leave =
        top->add_child(kit._make_btn(en_vi(en, "◄ LEAVE CLAN", "◄ RỜI BANG"), RED, 150, 38));
    // Only a request goes out. The cards and this button stay as they are until the next clan data
    // redraws the dialog.
    leave->pressed.connect([this] { m_.net.send_op("C2S_CLAN_LEAVE", Json::object()); });
    row_keys_.set("btn_clan_leave", leave);
  }

  CardGrid grid = kit.make_card_grid(2, 10, false);
  row_keys_.set("clan_grid", grid.grid.get());
  // The cells' pointer is taken before the grid's root is moved into the body. From then on the
  // body holds the tree, and cards are added through this pointer.
  ui::GridContainer* cells = grid.grid.get();
  body->add_child(std::move(grid.root));
  const ui::TextureRef icon = kit.ui_texture(CLAN_ICON);
  // The index counts the records list_records lets through, so the keys run without gaps from
  // clan_card_0 even when the server's list holds entries that are not objects.
  size_t i = 0;
  for (const Json* c : list_records(jarr(d, "clans"))) {
    const std::string key = "clan_card_" + std::to_string(i++);
    const bool own = clan_is_own(d, *c);
    auto* card = cells->add<ui::PanelContainer>(
        {.style = own ? kit._make_panel_style({0.24f, 0.18f, 0.05f, 0.95f}, palette::GOLD_EDGE, 14,
                                              12, 8)
                      : kit._make_panel_style(palette::CARD, LIGHT_BLUE, 14, 12, 8),
         .h_flags = ui::SIZE_EXPAND_FILL});
    row_keys_.set(key, card);
    auto* row = card->add<ui::HBoxContainer>({.separation = 10, .alignment = ui::BoxAlign::center});
    if (icon.valid())
      row->add<ui::TextureRect>({.texture = icon,
                                 .stretch = ui::StretchMode::keep_aspect_centered,
                                 .expand = true,
                                 .min_size = {40, 40},
                                 .v_flags = ui::SIZE_SHRINK_CENTER});
    auto* col = row->add<ui::VBoxContainer>({.separation = 2, .h_flags = ui::SIZE_EXPAND_FILL});
    row_keys_.set(key + "_name",
                  col->add<ui::Label>({.text = strip_unsupported_glyphs(jstr(*c, "name")),
                                       .size = 15,
                                       .color = YELLOW,
                                       .bold = true,
                                       .clip_text = true,
                                       .h_flags = ui::SIZE_EXPAND_FILL}));
    row_keys_.set(key + "_info", col->add<ui::Label>(
                                     {.text = strip_unsupported_glyphs(jstr(*c, "leaderName")) +
                                              "  •  " + fmt_compact(jint(*c, "points", 0)) + " pts",
                                      .size = 13,
                                      .color = LIGHT_BLUE,
                                      .clip_text = true,
                                      .h_flags = ui::SIZE_EXPAND_FILL}));
    // Three cases: without a clan each card gets a join button, a member's own card gets the tag,
    // and a member's other cards get neither. To change clans from this dialog a player has to
    // leave first.
    if (!member) {
      // The id is copied into the button's handler because c points into d, which need not outlive
      // this call.
      const int64_t id = jint(*c, "id", 0);
      ui::Button* join =
          row->add_child(kit._make_btn(en_vi(en, "► JOIN", "► VÀO"), palette::ACTION, 80, 34, 13));
      join->set_v_size_flags(ui::SIZE_SHRINK_CENTER);
      join->pressed.connect([this, id] { m_.net.send_op("C2S_CLAN_JOIN", {{"clanId", id}}); });
      row_keys_.set(key + "_join", join);
    } else if (own) {
      row_keys_.set(key + "_tag", row->add<ui::Label>({.text = en_vi(en, "MY CLAN", "BANG TÔI"),
                                                       .size = 13,
                                                       .color = GREEN,
                                                       .bold = true,
                                                       .v_flags = ui::SIZE_SHRINK_CENTER}));
    }
  }
}

}  // namespace zv
