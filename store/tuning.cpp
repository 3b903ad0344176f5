// The kart tuning dialog: the summary strip, the five branch cards beside the inspector of the
// selected branch, the tuning requests, and the tuning's row of the op table.
#include "store/tuning.h"

#include <algorithm>

#include "core/asset_mgr.h"
#include "core/format.h"
#include "core/i18n.h"
#include "core/login_screen.h"
#include "core/main.h"
#include "core/modal_window.h"
#include "core/net.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "presentation/showroom.h"
#include "store/store_modals.h"
#include "store/topup.h"
#include "store/tuning_rules.h"

namespace zv {
namespace {

// Stands in when the profile names no equipped kart, so the dialog and the requests have a kart id
// in every case.
constexpr int64_t STARTER_KART = 10020;
constexpr Color SUMMARY_GOLD{1.0f, 0.90f, 0.36f, 1.0f};
constexpr Color NAME_GOLD{1.0f, 0.92f, 0.42f, 1.0f};
constexpr Color CARD_DARK{0.04f, 0.08f, 0.18f, 0.92f};
constexpr Color CARD_LIT{0.10f, 0.18f, 0.34f, 0.96f};
constexpr Color CARD_DIM_EDGE{0.22f, 0.34f, 0.56f, 1.0f};
constexpr Color BTN_SELECTED{0.95f, 0.52f, 0.08f, 1.0f};
constexpr Color BTN_VIEW{0.14f, 0.36f, 0.68f, 1.0f};
constexpr Color STAT_GREEN{0.40f, 0.96f, 0.56f, 1.0f};
constexpr Color STAT_FILL{0.04f, 0.20f, 0.10f, 0.92f};
constexpr Color GOLD_TUNE{0.18f, 0.72f, 0.36f, 1.0f};
constexpr Color COUPON_TUNE{0.95f, 0.56f, 0.04f, 1.0f};
constexpr Color TOPUP_FILL{0.95f, 0.52f, 0.08f, 1.0f};

// The picture's file name comes from the branch table, so the card and the inspector show the same
// icon for a branch.
std::string icon_path(const RefitBranchDef& b) {
  return std::string("assets/ui/pro_icons/") + b.icon;
}

}  // namespace

// Registration hands out a pointer to this object, so it must neither move nor go away while the
// op table can still deliver results.
Tuning::Tuning(Main& m) : m_(m) { register_ops(); }

void Tuning::register_ops() {
  m_.ops.add("S2C_REFIT_RESULT", "tuning", [this](const Json& d) { _handle_refit_result(d); });
}

// Two cases lead to the starter kart: a missing kartId, through the default, and a stored 0 or
// negative id, through the test below.
int64_t Tuning::equipped_kart_id() const {
  const int64_t id = jint(jobj(m_.net.profile, "equipped"), "kartId", STARTER_KART);
  return id > 0 ? id : STARTER_KART;
}

// The one path by which the cards and the next-branch button change the selection. The key is
// stored first because the redraw reads it; in the reverse order the dialog would show the
// previous branch.
void Tuning::select_refit_part(const std::string& key) {
  _selected_refit_part = key;
  _open_refit_modal();
}

// Only sends the request. No level or balance changes here; the outcome arrives as
// S2C_REFIT_RESULT. The message carries no price or chance, so the figures on the buttons are for
// display. The branch goes through the same lookup as the inspector's, so the one sent is the one
// shown.
void Tuning::tune(const std::string& pay_with) {
  m_.net.send_op("C2S_REFIT_UPGRADE", {{"kartId", equipped_kart_id()},
                                       {"statKey", refit_branch(_selected_refit_part).key},
                                       {"payWith", pay_with}});
}

// Rebuilds the whole dialog from the profile and the selected branch. Opening it, choosing a
// branch and a successful tuning all end here, so the cards, the inspector and the summary always
// come from the same reading of the data.
void Tuning::_open_refit_modal() {
  const int64_t kart_id = equipped_kart_id();
  const Json kart = m_.assets.find_kart(kart_id);
  // A kart the catalog lacks reads as the starter kart here; the requests carry the equipped id.
  m_.modal._clear_modal(
      m_.i18n.t("refit_title") + m_.i18n.item_name(kart) + " [" + jstr(kart, "grade", "D") + "]",
      REFIT_MODAL);
  // The cards registered below reuse the same names, so the keys of the last drawing are dropped
  // first.
  row_keys_.forget();
  // Read after _clear_modal has set the dialog up, and tested because there may be no body to
  // fill.
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  const bool en = m_.text_helpers._is_en();
  // This view of the profile serves the current drawing only. The handlers connected below keep
  // copied keys, not this reference, so a later profile change can't leave them with stale data.
  const Json& refit = jobj(m_.net.profile, "kartRefit");
  const RefitBranchDef& shown = refit_branch(_selected_refit_part);

  add_summary(*body, refit, en);
  auto* split = body->add<ui::HBoxContainer>({.separation = 12});
  auto* list = split->add<ui::VBoxContainer>({.separation = 6, .h_flags = ui::SIZE_EXPAND_FILL});
  list->set_stretch_ratio(1.1f);
  // The chosen card is recognised by address, not by key. It works as long as refit_branch returns
  // an element of the refit_branches() table itself; a copy would leave no card marked.
  for (const RefitBranchDef& b : refit_branches())
    add_branch_card(*list, b, refit_level(refit, b.key), &b == &shown, en);
  add_inspector(*split, shown, refit, en);
}

// Adds the kart's picture, the total level and the VIP discount, and then the top-up button when
// payments are on.
void Tuning::add_summary(ui::VBoxContainer& body, const Json& refit, bool en) {
  auto* strip = body.add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style(CARD_DARK, palette::GOLD_EDGE, 14, 12, 6)});
  auto* row = strip->add<ui::HBoxContainer>({.separation = 12});
  row->add<ui::TextureRect>(
      {.texture =
           m_.kit.ui_texture("assets/icons/items/" + std::to_string(equipped_kart_id()) + ".png"),
       .stretch = ui::StretchMode::keep_aspect_centered,
       .expand = true,
       .min_size = {52, 52}});
  // The 145 in the text is the five branches times 29 levels, written by hand. A new branch or
  // another maximum means changing it in both languages.
  const std::string total = std::to_string(refit_total(refit));
  // Held to 0..100 for the label, so a stored 120 reads as 100 and a negative value as 0.
  const std::string off =
      std::to_string(std::clamp<int64_t>(jint(m_.net.profile, "vipRefitDiscountPct", 0), 0, 100));
  m_.set_widget(
      "refit_summary_lbl",
      row->add<ui::Label>(
          {.text =
               en ? "♦ Total Tuning: +" + total + " / 145   •   VIP Gold Discount: -" + off + "%"
                  : "♦ Tổng Cấp Độ Xe: +" + total + " / 145   •   Giảm giá VIP: -" + off + "% Vàng",
           .size = 15,
           .color = SUMMARY_GOLD,
           .bold = true,
           .v_align = ui::VAlign::center,
           .autowrap = true,
           .h_flags = ui::SIZE_EXPAND_FILL,
           .v_flags = ui::SIZE_EXPAND_FILL}));
  // Leaves out only the button, as the label is already in place. Anything added after this line
  // would vanish too while payments are off.
  if (!Main::PAYMENTS_ENABLED) return;
  auto topup = m_.kit._make_btn(en_vi(en, "+ TOP UP", "+ NẠP XU"), TOPUP_FILL, 110, 36, 13);
  topup->set_v_size_flags(ui::SIZE_SHRINK_CENTER);
  topup->pressed.connect([this] { m_.topup._open_quick_topup_modal(); });
  m_.set_widget("btn_refit_topup", row->add_child(std::move(topup)));
}

// Draws one branch as a card that can be pressed as a whole. The level and the chosen flag are
// passed in, so the card reads neither the profile nor the selection itself.
void Tuning::add_branch_card(ui::VBoxContainer& list, const RefitBranchDef& b, int level,
                             bool chosen, bool en) {
  const std::string key = b.key;
  auto* card = list.add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style(chosen ? CARD_LIT : CARD_DARK,
                                         chosen ? b.color : CARD_DIM_EDGE, 12, 10, 6)});
  // Each key holds the branch key, since the five cards share this code and would otherwise
  // overwrite one another's entries.
  row_keys_.set("refit_card_" + key, card);
  // A press anywhere on the card selects it, as its button does.
  card->gui_input.connect([this, key](ui::InputEvent& e) {
    // Lets only the left button going down through. The release arrives as an event of its own and
    // would select the branch a second time.
    if (!e.is_left_press() || !e.pressed) return;
    // The event is marked as handled before the selection, because selecting rebuilds the dialog
    // this card is part of.
    e.accept();
    select_refit_part(key);
  });
  auto* row = card->add<ui::HBoxContainer>({.separation = 10});
  // The icon, the column, the label and the bar all ignore the mouse, so a press on them reaches
  // the card's handler. A new child without that setting would leave a dead spot on the card.
  row->add<ui::TextureRect>({.texture = m_.kit.ui_texture(icon_path(b)),
                             .stretch = ui::StretchMode::keep_aspect_centered,
                             .expand = true,
                             .min_size = {40, 40},
                             .mouse_filter = ui::MouseFilter::ignore});
  auto* col = row->add<ui::VBoxContainer>({.separation = 4,
                                           .alignment = ui::BoxAlign::center,
                                           .h_flags = ui::SIZE_EXPAND_FILL,
                                           .mouse_filter = ui::MouseFilter::ignore});
  // The 29 is plain text here, while the bar below runs to REFIT_MAX_LEVEL, so the two must be
  // kept in step.
  row_keys_.set("refit_card_" + key + "_name",
                col->add<ui::Label>({.text = std::string(en ? b.name_en : b.name_vi) + "   [+" +
                                             std::to_string(level) + "/29]",
                                     .size = 14,
                                     .color = chosen ? NAME_GOLD : Color{0.86f, 0.92f, 1.0f, 1.0f},
                                     .bold = chosen,
                                     .clip_text = true,
                                     .mouse_filter = ui::MouseFilter::ignore}));
  auto* bar = col->add<ui::ProgressBar>();
  // The range goes in before the value, so the level is measured against 0..REFIT_MAX_LEVEL from
  // the start.
  bar->set_range(0, REFIT_MAX_LEVEL);
  bar->set_value(level);
  bar->fill_style = m_.kit._make_panel_style(b.color, b.color, 6, 0, 0);
  bar->set_custom_minimum_size({0, 10});
  bar->set_mouse_filter(ui::MouseFilter::ignore);
  row_keys_.set("refit_card_" + key + "_bar", bar);
  auto btn = m_.kit._make_btn(
      chosen ? en_vi(en, "♦ SELECTED", "♦ ĐANG CHỌN") : en_vi(en, "► VIEW", "► XEM"),
      chosen ? BTN_SELECTED : BTN_VIEW, 104, 32, 12);
  btn->set_v_size_flags(ui::SIZE_SHRINK_CENTER);
  // The button takes the mouse itself, so it needs its own handler to do what a press on the rest
  // of the card does.
  btn->pressed.connect([this, key] { select_refit_part(key); });
  row_keys_.set("btn_refit_card_" + key, row->add_child(std::move(btn)));
}

// Shows the selected branch in full, then one of two sets of buttons: the two ways to pay for the
// next level, or, at the maximum, the way to another branch.
void Tuning::add_inspector(ui::HBoxContainer& split, const RefitBranchDef& b, const Json& refit,
                           bool en) {
  const int level = refit_level(refit, b.key);
  auto* card = split.add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style({0.05f, 0.10f, 0.22f, 0.95f}, b.color, 16, 14, 12),
       .h_flags = ui::SIZE_EXPAND_FILL});
  // There is one inspector at a time, so its widgets have fixed names, unlike the cards with their
  // key per branch.
  m_.set_widget("refit_inspector", card);
  auto* col = card->add<ui::VBoxContainer>({.separation = 10});
  auto* head = col->add<ui::HBoxContainer>({.separation = 12});
  head->add<ui::TextureRect>({.texture = m_.kit.ui_texture(icon_path(b)),
                              .stretch = ui::StretchMode::keep_aspect_centered,
                              .expand = true,
                              .min_size = {64, 64}});
  auto* title = head->add<ui::VBoxContainer>(
      {.separation = 2, .alignment = ui::BoxAlign::center, .h_flags = ui::SIZE_EXPAND_FILL});
  m_.set_widget("refit_insp_name", title->add<ui::Label>({.text = en ? b.name_en : b.name_vi,
                                                          .size = 18,
                                                          .color = b.color,
                                                          .bold = true,
                                                          .autowrap = true}));
  m_.set_widget("refit_insp_level",
                title->add<ui::Label>({.text = "+" + std::to_string(level) + " / 29",
                                       .size = 16,
                                       .color = NAME_GOLD,
                                       .bold = true}));
  auto* gauge = col->add<ui::ProgressBar>();
  gauge->set_range(0, REFIT_MAX_LEVEL);
  gauge->set_value(level);
  gauge->fill_style = m_.kit._make_panel_style(b.color, b.color, 8, 0, 0);
  gauge->set_custom_minimum_size({0, 16});
  m_.set_widget("refit_insp_bar", gauge);
  auto* stat = col->add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style(STAT_FILL, STAT_GREEN, 12, 12, 8)});
  // Built from the current level, so it tells what the branch gives now, before the step the
  // buttons below offer.
  m_.set_widget("refit_stat_lbl", stat->add<ui::Label>({.text = refit_stat_text(b, level, en),
                                                        .size = 16,
                                                        .color = STAT_GREEN,
                                                        .bold = true,
                                                        .h_align = ui::HAlign::center,
                                                        .autowrap = true}));

  auto* actions = col->add<ui::VBoxContainer>({.separation = 8});
  // At the maximum neither tuning button exists, so btn_refit_gold and btn_refit_coupons are not
  // registered in this drawing.
  if (level >= REFIT_MAX_LEVEL) {
    const std::optional<std::string> next = next_unmaxed_branch(refit);
    // With every branch at its maximum there is nowhere to go, and the action column stays empty.
    if (!next) return;
    auto btn = m_.kit._make_btn(en_vi(en, "► NEXT BRANCH (NOT MAXED)", "► CHUYỂN NHÁNH TIẾP THEO"),
                                palette::ACTION, 220, 40, 14);
    // The key is copied into the handler because next ends with this block, long before the press.
    btn->pressed.connect([this, key = *next] { select_refit_part(key); });
    m_.set_widget("btn_refit_next", actions->add_child(std::move(btn)));
    return;
  }
  // Price and chance both follow from the level the branch has now, so each successful step needs
  // the redraw that _handle_refit_result makes.
  const std::string cost =
      fmt_num(refit_gold_cost(level, jint(m_.net.profile, "vipRefitDiscountPct", 0)));
  const std::string chance = std::to_string(refit_chance_pct(level));
  auto gold = m_.kit._make_btn(en ? "► TUNE +1 (" + cost + " Gold • " + chance + "%)"
                                  : "► ĐỘ +1 VÀNG (" + cost + " • " + chance + "%)",
                               GOLD_TUNE, 240, 42, 14);
  // The handler keeps no branch key: tune reads the selection when pressed. That is still the
  // branch shown here, since select_refit_part redraws the inspector with every change.
  gold->pressed.connect([this] { tune("gold"); });
  m_.set_widget("btn_refit_gold", actions->add_child(std::move(gold)));
  // The coupon price depends on the level alone; the VIP discount enters only the gold price
  // above, as the summary's label says.
  const std::string coupons = std::to_string(refit_coupon_cost(level));
  auto sure = m_.kit._make_btn(
      en ? "♦ INSTANT TUNE 100% (" + coupons + " CP)" : "♦ ĐỘ NHANH 100% (" + coupons + " XU)",
      COUPON_TUNE, 240, 42, 14);
  sure->pressed.connect([this] { tune("coupons"); });
  m_.set_widget("btn_refit_coupons", actions->add_child(std::move(sure)));
}

// Handles both outcomes of a request. A refusal ends after its toast and, if asked for, the top-up
// dialog; a success plays the effects, names the new level and redraws.
void Tuning::_handle_refit_result(const Json& d) {
  // A message without "ok" counts as a refusal, so a malformed record never sets off the success
  // effects.
  if (!jbool(d, "ok", false)) {
    // The server's text is filtered before it is shown, since it may hold characters the toast
    // can't draw.
    m_.kit._show_toast(strip_unsupported_glyphs(jstr(d, "message")));
    // The server decides whether a refusal leads to the top-up. While payments are off, that call
    // only adds its own toast.
    if (jbool(d, "openTopup", false)) m_.topup._open_quick_topup_modal();
    return;
  }
  m_.assets.play_sfx("sfx_win.ogg");
  m_.text_helpers._haptic("heavy");
  // The showroom flashes and spins the tuned kart.
  _refit_flash_timer = 0.85;
  m_.showroom.spin_showroom(5.2f);
  // Only the toast takes its level from the message: a newVal of 7 reads "Tuning +1 -> +7!" in
  // English.
  const std::string lvl = std::to_string(jint(d, "newVal", 0));
  m_.kit._show_toast(en_vi(m_.text_helpers._is_en(), "Tuning +1 -> +", "Độ xe thành công: +") +
                     lvl + "!");
  m_.login._update_profile_hud();
  // With no dialog open nothing is reopened. The redraw takes its levels from the profile, not
  // from this message, so it shows the new level only if the profile already holds it.
  if (m_.modal.is_open()) _open_refit_modal();
}

}  // namespace zv
