// The kit's rows and cards: what the dialogs repeat, built once here.
#include "core/main.h"
#include "core/widget_kit.h"

namespace zv {

ValueChip WidgetKit::make_value_chip(const std::string& icon_path, const ValueChipLook& look) {
  ValueChip out;
  out.chip = std::make_unique<ui::PanelContainer>(ui::PanelOptions{
      .style = _make_panel_style(look.fill, look.border, look.radius, look.margin_h, look.margin_v),
      .min_size = {0, look.min_height}});
  auto* row =
      out.chip->add<ui::CenterContainer>()->add<ui::HBoxContainer>({.separation = look.separation});
  ui::TextureRef icon = ui_texture(icon_path);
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
  if (i < 0 || i >= static_cast<int>(tabs.size())) return;
  *chosen = i;
  for (size_t j = 0; j < tabs.size(); ++j)
    if (ui::Button* t = tabs[j].get()) t->set_pressed(static_cast<int>(j) == i);
}

TabRow WidgetKit::make_tab_row(const std::vector<std::string>& labels, int chosen,
                               std::function<void(int)> on_select, const TabLook& look) {
  TabRow out;
  out.row = std::make_unique<ui::HBoxContainer>(ui::BoxOptions{.separation = look.separation});
  out.chosen = std::make_shared<int>(-1);
  // The handlers share the row's state, never the row itself: it is moved to the caller.
  auto tabs = std::make_shared<std::vector<ui::WeakRef<ui::Button>>>();
  for (size_t i = 0; i < labels.size(); ++i) {
    auto tab = _make_btn(labels[i], look.fill, look.min_width, look.min_height, look.font_size);
    tab->set_toggle_mode(true);
    // The chosen tab keeps the pressed face of a call-to-action button in its colour.
    auto face = _make_panel_style(look.chosen_fill, {1.0f, 0.95f, 0.78f, 0.58f}, 14, 12, 6);
    tab->set_style(ui::ButtonState::pressed, face);
    const int index = static_cast<int>(i);
    tab->pressed.connect([tabs, shown = out.chosen, index, on_select] {
      const bool changed = *shown != index;
      TabRow{nullptr, *tabs, shown}.choose(index);  // the click's own toggle is undone here
      if (changed && on_select) on_select(index);
    });
    tabs->push_back(out.row->add_child(std::move(tab)));
  }
  out.tabs = *tabs;
  out.choose(chosen);
  return out;
}

ItemCard WidgetKit::make_item_card(const ItemCardInfo& info, float width) {
  ItemCard out;
  out.card = std::make_unique<ui::PanelContainer>(ui::PanelOptions{
      .style = _make_panel_style({0.06f, 0.12f, 0.26f, 0.92f}, {0.28f, 0.72f, 1.0f}, 14, 10, 8),
      .min_size = {width, 0}});
  auto* col = out.card->add<ui::VBoxContainer>({.separation = 6});
  ui::TextureRef icon = ui_texture(info.icon);
  if (icon.valid())
    out.icon = col->add<ui::TextureRect>({.texture = icon,
                                          .stretch = ui::StretchMode::keep_aspect_centered,
                                          .expand = true,
                                          .min_size = {0, 84}});
  if (!info.name.empty())
    out.name = col->add<ui::Label>({.text = info.name,
                                    .size = 13,
                                    .color = WHITE,
                                    .outline = {2, {0, 0, 0, 0.8f}},
                                    .h_align = ui::HAlign::center,
                                    .ellipsis = true});
  if (!info.grade.empty())
    out.grade = col->add<ui::Label>({.text = info.grade,
                                     .size = 12,
                                     .color = info.grade_color,
                                     .outline = {2, {0, 0, 0, 0.8f}},
                                     .h_align = ui::HAlign::center});
  if (!info.price.empty()) {
    ValueChip price = make_value_chip(info.price_icon, {.border = {1.0f, 0.80f, 0.22f},
                                                        .value_color = {1.0f, 0.90f, 0.34f},
                                                        .margin_h = 8,
                                                        .margin_v = 2,
                                                        .separation = 4,
                                                        .icon_size = 16,
                                                        .font_size = 12});
    price.value->set_text(info.price);
    price.chip->set_h_size_flags(ui::SIZE_SHRINK_CENTER);
    out.price = price.value;
    col->add_child(std::move(price.chip));
  }
  if (!info.action.empty()) {
    auto btn = _make_btn(info.action, info.action_fill, 0, 32, 13);
    if (info.on_action) btn->pressed.connect(info.on_action);
    out.action = col->add_child(std::move(btn));
  }
  return out;
}

CardGrid WidgetKit::make_card_grid(int columns, float separation) {
  CardGrid out;
  out.scroll = std::make_unique<ui::ScrollContainer>();
  out.scroll->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  out.scroll->set_v_size_flags(ui::SIZE_EXPAND_FILL);
  out.scroll->set_horizontal_mode(ui::ScrollMode::disabled);
  out.grid = out.scroll->add<ui::GridContainer>({.columns = columns,
                                                 .h_separation = separation,
                                                 .v_separation = separation,
                                                 .h_flags = ui::SIZE_EXPAND_FILL});
  m_._register_touch_scroll(out.scroll.get());
  return out;
}

}  // namespace zv
