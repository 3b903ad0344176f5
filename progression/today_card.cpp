// The lobby's Today card: up to three activity rows drawn from the evolution record, each one
// flat button that claims a ready reward or opens the evolution dialog on the fitting tab.
#include <algorithm>

#include "core/main.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "progression/evolution.h"
#include "progression/evolution_rules.h"

namespace zv {
namespace {

constexpr Color READY_FILL{0.05f, 0.26f, 0.12f, 0.9f};
constexpr Color READY_EDGE{0.30f, 1.0f, 0.45f, 0.9f};
constexpr Color ROW_FILL{0.05f, 0.11f, 0.26f, 0.85f};
constexpr Color ROW_EDGE{0.35f, 0.55f, 0.95f, 0.35f};
constexpr Color HOVER_EDGE{0.30f, 0.95f, 1.0f, 0.9f};
constexpr Color GREEN{0.40f, 1.0f, 0.50f, 1.0f};
constexpr Color CYAN{0.30f, 0.90f, 1.0f, 1.0f};
constexpr Color YELLOW{1.0f, 0.88f, 0.30f, 1.0f};

}  // namespace

// Redraws the whole card from _evolution_data instead of updating it in place: the old keys go
// first, then the old rows, and both are made anew from one TodayCard. A row therefore never mixes
// two records. The language is read once here, so all texts of one drawing agree.
void Evolution::_refresh_living_lobby_evo_bar() {
  today_keys_.forget();
  auto* rows = m_.find_widget<ui::VBoxContainer>("today_card_rows_vbox");
  // Without the rows box nothing is drawn, and the keys of the last drawing are already forgotten
  // by then.
  if (!rows) return;
  rows->queue_free_children();
  const bool en = m_.text_helpers._is_en();
  if (auto* title = m_.find_widget<ui::Label>("today_card_title_lbl"))
    title->set_text(en_vi(en, "TODAY'S ACTIVITY", "NHIỆM VỤ HÔM NAY"));
  if (auto* cta = m_.find_widget<ui::Button>("_lobby_evo_cta"))
    cta->set_text(en_vi(en, "► RACE NOW >>", "► ĐUA NGAY >>"));
  // today_card decides which rows there are, their texts and what a press does; the code below
  // only turns that answer into widgets.
  const TodayCard card = today_card(_evolution_data, en);
  if (auto* cnt = m_.find_widget<ui::Button>("today_card_cnt_btn")) cnt->set_text(card.count_text);
  WidgetKit& kit = m_.kit;
  // Both bounds are needed: a card may hold fewer than three rows, and a longer list is cut at
  // index 2.
  for (size_t i = 0; i < card.rows.size() && i < 3; ++i) {
    const TodayRow& r = card.rows[i];
    const Color fill = r.ready ? READY_FILL : ROW_FILL;
    const Color edge = r.ready ? READY_EDGE : ROW_EDGE;
    // The button itself has no text. Its icon, label, bar and reward are children laid over it.
    auto* btn = rows->add<ui::Button>(
        {.styles = {kit._make_panel_style(fill, edge, 10, 6, 2),
                    kit._make_panel_style(fill.lightened(0.15f), HOVER_EDGE, 10, 6, 2),
                    kit._make_panel_style(fill.darkened(0.15f), HOVER_EDGE, 10, 6, 2)},
         .min_size = {0, 26},
         .h_flags = ui::SIZE_EXPAND_FILL});
    kit._wire_btn_feedback(*btn, btn, "light", true);
    // This line and what it holds cover the button, so each of them ignores the mouse; otherwise
    // they would take the press meant for the button beneath.
    auto* line = btn->add<ui::HBoxContainer>({.separation = 6,
                                              .alignment = ui::BoxAlign::center,
                                              .mouse_filter = ui::MouseFilter::ignore});
    line->set_anchors(0, 0, 1, 1);
    // The anchors stretch the line over the whole button and the offsets pull it in by 6 at the
    // sides and 1 at top and bottom, so a button 26 high leaves 24 for the content.
    line->set_offsets(6, 1, -6, -1);
    // An icon that does not load is left out, and the text column, which expands, takes its room.
    if (ui::TextureRef tex = kit.ui_texture(r.icon); tex.valid())
      line->add<ui::TextureRect>({.texture = tex,
                                  .stretch = ui::StretchMode::keep_aspect_centered,
                                  .expand = true,
                                  .min_size = {16, 16},
                                  .v_flags = ui::SIZE_SHRINK_CENTER,
                                  .mouse_filter = ui::MouseFilter::ignore});
    auto* mid = line->add<ui::VBoxContainer>({.separation = 1,
                                              .h_flags = ui::SIZE_EXPAND_FILL,
                                              .v_flags = ui::SIZE_SHRINK_CENTER,
                                              .mouse_filter = ui::MouseFilter::ignore});
    // The index makes the keys unique within a drawing: the first row has today_row_0 for the
    // button and today_row_0_lbl, today_row_0_bar and today_row_0_reward for its parts.
    const std::string key = "today_row_" + std::to_string(i);
    today_keys_.set(key + "_lbl", mid->add<ui::Label>({.text = r.label,
                                                       .size = 10,
                                                       .color = WHITE,
                                                       .clip_text = true,
                                                       .h_flags = ui::SIZE_EXPAND_FILL,
                                                       .mouse_filter = ui::MouseFilter::ignore}));
    auto* bar = mid->add<ui::ProgressBar>();
    bar->set_custom_minimum_size({0, 4});
    bar->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    bar->set_mouse_filter(ui::MouseFilter::ignore);
    bar->set_range(0, static_cast<double>(r.target));
    // Progress past the target is cut to it: 7 of 5 is drawn as 5 of 5, a full bar.
    bar->set_value(static_cast<double>(std::min(r.progress, r.target)));
    bar->bg_style = kit._make_panel_style({0.02f, 0.04f, 0.10f, 0.9f}, {0, 0, 0, 0}, 10, 0, 0);
    bar->fill_style = kit._make_panel_style(r.ready ? GREEN : CYAN, {0, 0, 0, 0}, 10, 0, 0);
    today_keys_.set(key + "_bar", bar);
    today_keys_.set(key + "_reward",
                    line->add<ui::Label>({.text = r.reward,
                                          .size = 10,
                                          .color = r.ready ? GREEN : YELLOW,
                                          .bold = true,
                                          .v_flags = ui::SIZE_SHRINK_CENTER,
                                          .mouse_filter = ui::MouseFilter::ignore}));
    // The row acts on the record it was drawn from; the answer redraws the card.
    btn->pressed.connect([this, press = r.press, id = r.milestone_id] {
      // press and id were copied into the handler because card and its rows are gone once this
      // function returns. Only the weekly claim sends the id; the other claims go without data.
      switch (press) {
        case TodayPress::claim_daily: return send_action("claim_daily");
        case TodayPress::claim_weekly: return send_action("claim_weekly", {{"milestoneId", id}});
        case TodayPress::claim_comeback: return send_action("claim_comeback");
        case TodayPress::open_rival: return _open_evolution_modal("rival");
        case TodayPress::open_daily: return _open_evolution_modal("daily");
      }
    });
    today_keys_.set(key, btn);
  }
}

}  // namespace zv
