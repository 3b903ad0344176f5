// The kit's rows and cards (value chip, tab row, item card, card grid) and a kit button disabled
// while it is held.
#include <gtest/gtest.h>

#include "core/touch_scroll.h"
#include "core/widget_kit.h"
#include "main/kit_fixture.h"
#include "store/store_modals.h"

namespace zv::maintest {
namespace {

using KitCards = Kit;

// The chip's row: [icon,] value.
const ui::HBoxContainer& chip_row(const ui::Control& chip) {
  return dynamic_cast<const ui::HBoxContainer&>(*chip.child(0)->child(0));
}

TEST_F(KitCards, OneChipForTheCurrencyPillAndTheModalHeader) {
  CurrencyPill pill = m.kit._make_currency_pill("assets/ui/pro_icons/ic_gold.png",
                                                {1, 0.8f, 0.2f, 1}, {1, 0.9f, 0.3f, 1});
  const ui::HBoxContainer& prow = chip_row(*pill.pill);
  ASSERT_EQ(prow.child_count(), 2);
  EXPECT_EQ(prow.separation(), 6);
  EXPECT_EQ(prow.child(0)->custom_minimum_size(), (ui::Vec2{24, 24}));
  EXPECT_EQ(prow.child(1), pill.lbl.get());
  EXPECT_EQ(pill.lbl->font_size(), 13);
  EXPECT_EQ(pill.lbl->font_color(), (Color{1, 0.9f, 0.3f, 1}));
  EXPECT_EQ(pill.lbl->custom_minimum_size(), (ui::Vec2{46, 0}));
  EXPECT_EQ(pill.pill->custom_minimum_size(), (ui::Vec2{0, 34}));
  auto* ps = dynamic_cast<const ui::StyleBoxFlat*>(pill.pill->style().get());
  EXPECT_FLOAT_EQ(ps->corner_radius[0], 22);
  EXPECT_FLOAT_EQ(ps->content_margin[ui::SIDE_LEFT], 10);

  // The modal header's gold chip: the same builder, smaller.
  const ui::Control* gold = m.modal._modal_gold_lbl->parent()->parent()->parent();
  const ui::HBoxContainer& mrow = chip_row(*gold);
  EXPECT_EQ(mrow.separation(), 4);
  EXPECT_EQ(mrow.child(0)->custom_minimum_size(), (ui::Vec2{18, 18}));
  EXPECT_EQ(m.modal._modal_gold_lbl->font_size(), 12);
  EXPECT_EQ(m.modal._modal_gold_lbl->font_color(), (Color{1.0f, 0.90f, 0.34f, 1}));
  EXPECT_EQ(gold->v_size_flags(), ui::SIZE_SHRINK_CENTER);
  auto* ms = dynamic_cast<const ui::StyleBoxFlat*>(
      dynamic_cast<const ui::PanelContainer*>(gold)->style().get());
  EXPECT_FLOAT_EQ(ms->corner_radius[0], 12);
  EXPECT_FLOAT_EQ(ms->content_margin[ui::SIDE_TOP], 3);

  // An icon that does not load leaves the value alone in the row.
  ValueChip bare = m.kit.make_value_chip("assets/none.png", {});
  EXPECT_EQ(chip_row(*bare.chip).child_count(), 1);
  EXPECT_EQ(bare.value->text(), "0");
}

TEST_F(KitCards, TabRowChoosesOneTabAndReportsChanges) {
  std::vector<int> picked;
  TabRow tabs =
      m.kit.make_tab_row({"Karts", "Pets", "Wings"}, 1, [&](int i) { picked.push_back(i); });
  ui::HBoxContainer* row = m.kit.root_ctrl->add_child(std::move(tabs.row));
  row->set_position({100, 100});
  ASSERT_EQ(tabs.tabs.size(), 3u);
  auto chosen = [&] {
    std::vector<bool> on;
    for (auto& t : tabs.tabs) on.push_back(t->button_pressed());
    return on;
  };
  EXPECT_EQ(chosen(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(tabs.tabs[1]->draw_state(), ui::ButtonState::pressed);
  rig.step(1.0 / 60);
  click(*tabs.tabs[2]);
  EXPECT_EQ(chosen(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(*tabs.chosen, 2);
  // The chosen tab again: it stays chosen and nothing is reported.
  click(*tabs.tabs[2]);
  EXPECT_EQ(chosen(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(picked, (std::vector<int>{2}));
  // From code: shown, not reported; out of range ignored.
  tabs.choose(0);
  tabs.choose(7);
  EXPECT_EQ(chosen(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(picked, (std::vector<int>{2}));
  click(*tabs.tabs[2]);
  EXPECT_EQ(picked, (std::vector<int>{2, 2}));
}

TEST_F(KitCards, ARebuildingDialogsTabsShareTheRowAndReportEveryClick) {
  std::vector<int> picked;
  TabRow tabs = m.kit.make_tab_row({"All", "Easy", "Hard"}, 0, [&](int i) { picked.push_back(i); },
                                   {.chosen_fill = {0.98f, 0.52f, 0.08f, 1.0f},
                                    .min_width = 80,
                                    .fill_width = true,
                                    .rechoose = true});
  ui::HBoxContainer* row = m.kit.root_ctrl->add_child(std::move(tabs.row));
  row->set_position({100, 100});
  row->set_size({600, 34});
  rig.step(1.0 / 60);
  m.kit.canvas->update_layout();
  // Equal widths across the row.
  EXPECT_FLOAT_EQ(tabs.tabs[0]->size().x, tabs.tabs[2]->size().x);
  EXPECT_NEAR(tabs.tabs[0]->size().x * 3 + 2 * 6, 600, 1);
  // The chosen tab wears the face a kit button of the chosen fill has at rest.
  auto face = [](const ui::Button& b, ui::ButtonState st) {
    return dynamic_cast<const ui::StyleBoxFlat*>(b.style(st).get());
  };
  auto orange = m.kit._make_btn("x", {0.98f, 0.52f, 0.08f, 1.0f});
  const ui::StyleBoxFlat* chosen = face(*tabs.tabs[0], ui::ButtonState::pressed);
  const ui::StyleBoxFlat* rest = face(*orange, ui::ButtonState::normal);
  EXPECT_EQ(chosen->bg_color, rest->bg_color);
  EXPECT_EQ(chosen->border_color, rest->border_color);
  EXPECT_FLOAT_EQ(chosen->shadow_size, rest->shadow_size);
  EXPECT_EQ(chosen->shadow_offset, rest->shadow_offset);
  // A click on the chosen tab is reported too.
  click(*tabs.tabs[0]);
  click(*tabs.tabs[2]);
  EXPECT_EQ(picked, (std::vector<int>{0, 2}));
  EXPECT_TRUE(tabs.tabs[2]->button_pressed());
}

TEST_F(KitCards, ItemCardShowsWhatItIsGivenAndActs) {
  int bought = 0;
  ItemCard card = m.kit.make_item_card({.icon = "assets/ui/pro_icons/ic_gem.png",
                                        .name = "Tia chớp",
                                        .grade = "S",
                                        .grade_color = {1.0f, 0.4f, 0.2f},
                                        .price = "12,000",
                                        .price_icon = "assets/ui/pro_icons/ic_gold.png",
                                        .action = "Mua",
                                        .on_action = [&] { ++bought; }},
                                       {.width = 160});
  ASSERT_TRUE(card.icon && card.name && card.grade && card.price && card.action);
  EXPECT_EQ(card.name->text(), "Tia chớp");
  EXPECT_EQ(card.grade->font_color(), (Color{1.0f, 0.4f, 0.2f, 1}));
  EXPECT_EQ(card.price->text(), "12,000");
  EXPECT_EQ(card.action->text(), "Mua");
  EXPECT_EQ(card.card->custom_minimum_size().x, 160);
  // Top down: picture, name, grade, price, button.
  const ui::Control* col = card.card->child(0);
  ASSERT_EQ(col->child_count(), 5);
  EXPECT_EQ(col->child(0), card.icon.get());
  EXPECT_EQ(col->child(4), card.action.get());
  ui::Button* action = card.action.get();
  m.kit.root_ctrl->add_child(std::move(card.card))->set_position({200, 100});
  rig.step(1.0 / 60);
  click(*action);
  EXPECT_EQ(bought, 1);

  // Only a name, and a picture that does not load: one line.
  ItemCard bare = m.kit.make_item_card({.icon = "assets/none.png", .name = "?"});
  EXPECT_FALSE(bare.icon);
  EXPECT_FALSE(bare.grade || bare.price || bare.action);
  EXPECT_EQ(bare.card->child(0)->child_count(), 1);
}

TEST_F(KitCards, ItemCardTopLineAndPlainLook) {
  ItemCard card = m.kit.make_item_card({.tag = "MAP12 • [DAY]",
                                        .tag_color = {0.4f, 0.8f, 1.0f},
                                        .badge = "♦♦ • 2L",
                                        .icon = "assets/ui/map_preview_1.png",
                                        .name = "City Circuit",
                                        .name_color = {1.0f, 0.94f, 0.82f},
                                        .action = "► SELECT"},
                                       {.width = 0,
                                        .picture_height = 92,
                                        .picture_fills = true,
                                        .plain_name = true,
                                        .action_min_width = 96});
  ASSERT_TRUE(card.tag && card.badge && card.icon && card.name && card.action);
  // Top down: the tag and badge row, picture, name, button.
  const ui::Control* col = card.card->child(0);
  ASSERT_EQ(col->child_count(), 4);
  EXPECT_EQ(col->child(0), card.tag->parent());
  EXPECT_EQ(card.badge->parent(), card.tag->parent());
  EXPECT_EQ(card.tag->font_color(), (Color{0.4f, 0.8f, 1.0f, 1}));
  EXPECT_EQ(card.tag->h_size_flags(), ui::SIZE_EXPAND_FILL);
  EXPECT_TRUE(card.icon->clip_contents());
  EXPECT_EQ(card.icon->custom_minimum_size(), (ui::Vec2{0, 92}));
  EXPECT_EQ(card.name->h_align(), ui::HAlign::left);
  EXPECT_EQ(card.name->font_color(), (Color{1.0f, 0.94f, 0.82f, 1}));
  EXPECT_EQ(card.action->custom_minimum_size(), (ui::Vec2{96, 32}));
  // Without a tag or badge the card has no top line.
  EXPECT_FALSE(m.kit.make_item_card({.name = "Kart"}).tag);
}

TEST_F(KitCards, ABareCardGridScrollsWithTheModalBody) {
  m.modal._clear_modal("Tracks", SHOP_MODAL);
  CardGrid g = m.kit.make_card_grid(3, 10, false);
  EXPECT_FALSE(g.scroll);
  EXPECT_EQ(g.root.get(), g.grid.get());
  ui::GridContainer* grid = g.grid.get();
  m.modal.modal_body->add_child(std::move(g.root));
  for (int i = 0; i < 9; ++i) grid->add_child(m.kit.make_item_card({.name = "Track"}).card);
  rig.step(1.0 / 60);
  m.kit.canvas->update_layout();
  // The grid is as tall as its rows, so the modal's scroll area carries it.
  EXPECT_EQ(grid->columns(), 3);
  EXPECT_GE(grid->size().y, 3 * grid->child(0)->size().y + 2 * 10);
}

TEST_F(KitCards, CardGridScrollsItsCardsByTouch) {
  m.modal._clear_modal("Shop", SHOP_MODAL);
  CardGrid g = m.kit.make_card_grid(4, 12);
  ui::GridContainer* grid = g.grid.get();
  m.modal.modal_body->add_child(std::move(g.root));
  ui::ScrollContainer* scroll = g.scroll.get();
  ASSERT_TRUE(scroll);
  EXPECT_EQ(grid->parent(), scroll);
  EXPECT_EQ(grid->columns(), 4);
  EXPECT_EQ(scroll->horizontal_mode(), ui::ScrollMode::disabled);
  EXPECT_EQ(scroll->v_size_flags(), ui::SIZE_EXPAND_FILL);
  bool registered = false;
  for (auto& a : m.touch._touch_scroll_targets) registered |= a->key() == scroll;
  EXPECT_TRUE(registered);
  for (int i = 0; i < 12; ++i) grid->add_child(m.kit.make_item_card({.name = "Kart"}).card);
  rig.step(1.0 / 60);
  m.kit.canvas->update_layout();
  // Four to a row, twelve apart.
  EXPECT_EQ(grid->child(1)->position().y, grid->child(0)->position().y);
  EXPECT_EQ(grid->child(4)->position().y,
            grid->child(0)->position().y + grid->child(0)->size().y + 12);
}

// Disabling a kit button while it is held lets its press feel go at once: the button returns to
// full size and white without waiting for the pointer to leave.
TEST_F(KitCards, ButtonDisabledWhileHeldLetsGo) {
  ui::Button* b = m.kit.root_ctrl->add_child(m.kit._make_btn("Mua"));
  b->set_position({100, 100});
  rig.step(1.0 / 60);
  const ui::Vec2 c = b->global_rect().center();
  mouse(platform::EventType::mouse_motion, c);
  mouse(platform::EventType::mouse_down, c);
  frames(0.1);
  ASSERT_NEAR(b->scale().x, 0.94f, 1e-4);
  b->set_disabled(true);  // e.g. the purchase it asked for is under way
  frames(0.2);
  EXPECT_NEAR(b->scale().x, 1.0f, 1e-4);
  EXPECT_EQ(b->modulate(), WHITE);
  mouse(platform::EventType::mouse_up, c);
  frames(0.2);
  EXPECT_NEAR(b->scale().x, 1.0f, 1e-4);
  EXPECT_EQ(b->modulate(), WHITE);
}

}  // namespace
}  // namespace zv::maintest
