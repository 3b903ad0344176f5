// The kit's rows and cards: what the dialogs repeat, built once here.
#include "core/main.h"
#include "core/palette.h"
#include "core/panel_styles.h"
#include "core/widget_kit.h"

namespace zv {

// The value label belongs to the row, the row to a centring container and that to the panel, so
// the caller owns only the panel and the weak references die with it.
ValueChip WidgetKit::make_value_chip(const std::string& icon_path, const ValueChipLook& look) {
  ValueChip out;
  out.chip = std::make_unique<ui::PanelContainer>(ui::PanelOptions{
      .style = _make_panel_style(look.fill, look.border, look.radius, look.margin_h, look.margin_v),
      .min_size = {0, look.min_height}});
  auto* row =
      out.chip->add<ui::CenterContainer>()->add<ui::HBoxContainer>({.separation = look.separation});
  ui::TextureRef icon = ui_texture(icon_path);
  // Without a valid icon no gap is reserved, and the value becomes the first item in the row.
  if (icon.valid())
    row->add<ui::TextureRect>({.texture = icon,
                               .stretch = ui::StretchMode::keep_aspect_centered,
                               .expand = true,
                               .min_size = {look.icon_size, look.icon_size}});
  out.value = row->add<ui::Label>({.text = "0",
                                   .size = look.font_size,
                                   .color = look.value_color,
                                   .outline = look.outline,
                                   .h_align = ui::HAlign::center,
                                   // A taller neighbour (the "+") must not lift the figure.
                                   .v_align = ui::VAlign::center,
                                   .min_size = {look.value_min_width, 0}});
  out.row = row;
  return out;
}

void TabRow::choose(int i) const {
  // This test also protects a row without tabs, whose chosen pointer may be null: it returns
  // before the pointer is used.
  if (i < 0 || i >= static_cast<int>(tabs.size())) return;
  *chosen = i;
  // All tabs are set, not just the old and the new one, so a toggle caused by a click is corrected
  // too. Tabs that have been freed are skipped.
  for (size_t j = 0; j < tabs.size(); ++j)
    if (ui::Button* t = tabs[j].get()) t->set_pressed(static_cast<int>(j) == i);
}

TabRow WidgetKit::make_tab_row(const std::vector<std::string>& labels, int chosen,
                               std::function<void(int)> on_select, const TabLook& look) {
  TabRow out;
  out.row = std::make_unique<ui::HBoxContainer>(ui::BoxOptions{.separation = look.separation});
  // -1 means no tab is chosen. It remains when the initial index is out of range, and then a first
  // click on any tab counts as a change.
  out.chosen = std::make_shared<int>(-1);
  // The handlers share the row's state, never the row itself: it is moved to the caller.
  auto tabs = std::make_shared<std::vector<ui::WeakRef<ui::Button>>>();
  // The chosen tab shows the face a kit button of the chosen fill has at rest.
  const auto chosen_face = make_button_face_box(standard_button_look(look.chosen_fill).normal);
  for (size_t i = 0; i < labels.size(); ++i) {
    auto tab = _make_btn(labels[i], look.fill, look.min_width, look.min_height, look.font_size);
    // Toggle mode lets a tab stay in its pressed state after the click, which is how the choice is
    // shown.
    tab->set_toggle_mode(true);
    // The pressed face is replaced so that the chosen tab looks like a button at rest and not like
    // one being held down.
    tab->set_style(ui::ButtonState::pressed, chosen_face);
    if (look.fill_width) tab->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    const int index = static_cast<int>(i);
    // The vector is still being filled when the handlers are connected, but they share it, so at
    // click time each sees the whole row. It holds weak references, so the handlers do not keep
    // the buttons alive.
    tab->pressed.connect([tabs, shown = out.chosen, index, on_select, again = look.rechoose] {
      // Must be read before choose, which overwrites the shared index.
      const bool changed = *shown != index;
      // A temporary row without a container is enough to reuse choose. If tab 1 is chosen and
      // clicked again, the toggle releases it, choose(1) presses it again, and on_select stays
      // silent unless the look rechooses.
      TabRow{nullptr, *tabs, shown}.choose(index);  // the click's own toggle is undone here
      // Called last, so the callback finds the new tab already shown and the shared index up to
      // date.
      if ((changed || again) && on_select) on_select(index);
    });
    tabs->push_back(out.row->add_child(std::move(tab)));
  }
  // The list has to be copied before the next call, because choose checks the index against
  // out.tabs and would ignore it while that is empty.
  out.tabs = *tabs;
  out.choose(chosen);
  return out;
}

// Parts left out keep empty references in the result, so callers must test each one before they
// use it.
ItemCard WidgetKit::make_item_card(const ItemCardInfo& info, const ItemCardLook& look) {
  ItemCard out;
  out.card = std::make_unique<ui::PanelContainer>(ui::PanelOptions{
      .style = _make_panel_style(look.fill, look.border, look.radius, look.margin_h, look.margin_v),
      .min_size = {look.width, 0}});
  auto* col = out.card->add<ui::VBoxContainer>({.separation = look.separation});
  // Either text creates both labels. With only a badge, the empty tag still expands and pushes the
  // badge to the right edge.
  if (!info.tag.empty() || !info.badge.empty()) {
    auto* top = col->add<ui::HBoxContainer>({.separation = 4});
    out.tag = top->add<ui::Label>({.text = info.tag,
                                   .size = 11,
                                   .color = info.tag_color,
                                   .bold = true,
                                   .clip_text = true,
                                   .h_flags = ui::SIZE_EXPAND_FILL});
    out.badge = top->add<ui::Label>(
        {.text = info.badge, .size = 11, .color = info.badge_color, .bold = true});
  }
  ui::TextureRef icon = ui_texture(info.icon);
  // A picture that does not load leaves no placeholder, so such a card is shorter than its
  // neighbours by the picture height and one gap.
  if (icon.valid()) {
    out.icon = col->add<ui::TextureRect>({.texture = icon,
                                          .stretch = look.picture_fills
                                                         ? ui::StretchMode::keep_aspect_covered
                                                         : ui::StretchMode::keep_aspect_centered,
                                          .expand = true,
                                          .min_size = {0, look.picture_height}});
    // A covering picture is cropped to its box.
    if (look.picture_fills) out.icon->set_clip_contents(true);
  }
  if (!info.name.empty()) {
    if (look.plain_name)
      out.name = col->add<ui::Label>({.text = info.name,
                                      .size = 13,
                                      .color = info.name_color,
                                      .clip_text = true,
                                      .max_lines = 1});
    else
      out.name = col->add<ui::Label>({.text = info.name,
                                      .size = 13,
                                      .color = info.name_color,
                                      .outline = {2, {0, 0, 0, 0.8f}},
                                      .h_align = ui::HAlign::center,
                                      .ellipsis = true});
  }
  if (!info.grade.empty())
    out.grade = col->add<ui::Label>({.text = info.grade,
                                     .size = 12,
                                     .color = info.grade_color,
                                     .outline = {2, {0, 0, 0, 0.8f}},
                                     .h_align = ui::HAlign::center});
  if (!info.price.empty()) {
    ValueChip price = make_value_chip(info.price_icon, {.border = palette::GOLD_EDGE,
                                                        .value_color = palette::GOLD_FIGURE,
                                                        .margin_h = 8,
                                                        .margin_v = 2,
                                                        .separation = 4,
                                                        .icon_size = 16,
                                                        .font_size = 12});
    // The chip is built showing "0", so the formatted price replaces it here.
    price.value->set_text(info.price);
    // Keeps the chip at its own width in the middle of the card; otherwise the column could
    // stretch it.
    price.chip->set_h_size_flags(ui::SIZE_SHRINK_CENTER);
    // The reference points to the label itself and stays valid when the chip moves into the column
    // on the next line.
    out.price = price.value;
    col->add_child(std::move(price.chip));
  }
  if (!info.action.empty()) {
    auto btn = _make_btn(info.action, info.action_fill, look.action_min_width,
                         look.action_min_height, look.action_font_size);
    // Without a callback the button still appears, with its press feel and click sound, and the
    // caller can connect to out.action later.
    if (info.on_action) btn->pressed.connect(info.on_action);
    out.action = col->add_child(std::move(btn));
  }
  return out;
}

CardGrid WidgetKit::make_card_grid(int columns, float separation, bool own_scroll) {
  CardGrid out;
  auto grid = std::make_unique<ui::GridContainer>(ui::GridOptions{.columns = columns,
                                                                  .h_separation = separation,
                                                                  .v_separation = separation,
                                                                  .h_flags = ui::SIZE_EXPAND_FILL});
  // Taken before the grid is moved, since the local pointer is null afterwards. The grid object
  // itself does not move, so the reference holds in both layouts.
  out.grid = grid.get();
  // A bare grid is not registered for touch scrolling; dragging over it is left to the scroll area
  // it is placed in.
  if (!own_scroll) {
    out.root = std::move(grid);
    return out;
  }
  auto scroll = std::make_unique<ui::ScrollContainer>();
  scroll->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  scroll->set_v_size_flags(ui::SIZE_EXPAND_FILL);
  // With sideways scrolling off, the touch scroller's scrolls_horizontally also answers false for
  // this area.
  scroll->set_horizontal_mode(ui::ScrollMode::disabled);
  scroll->add_child(std::move(grid));
  // Registered while still unplaced. The scroller's adapter holds only a weak reference, so it
  // does not keep the area alive if the caller drops the grid.
  m_._register_touch_scroll(scroll.get());
  out.scroll = scroll.get();
  out.root = std::move(scroll);
  return out;
}

}  // namespace zv
