/*
 * Builds the parts of an event card and registers them with Main under string keys. A card starts
 * as a styled panel with a column inside; icons, labels and buttons then go into whatever parent
 * the caller passes. Styles, textures and buttons come from m.kit. Widgets are owned through the
 * tree, and callers that go on building get plain pointers back.
 */
#include "events/event_cards.h"

#include <memory>

#include "core/main.h"
#include "core/widget_kit.h"

namespace zv {

std::string item_icon(int64_t item_id) {
  return "assets/icons/items/" + std::to_string(item_id) + ".png";
}

ui::VBoxContainer* add_event_card(Main& m, ui::Control& parent, Color fill, Color border,
                                  const std::string& key, bool expand) {
  auto* card =
      parent.add<ui::PanelContainer>({.style = m.kit._make_panel_style(fill, border, 14, 8, 8),
                                      .h_flags = expand ? ui::SIZE_EXPAND_FILL : ui::SIZE_FILL});
  // The key names the panel while the caller receives the column inside it, so the panel itself is
  // reached through the key.
  m.set_widget(key, card);
  return card->add<ui::VBoxContainer>({.separation = 4, .alignment = ui::BoxAlign::center});
}

void add_card_click(Main& m, ui::Control& card, std::function<void()> press,
                    const std::string& key) {
  // One click area over the whole card, on top of what it shows.
  auto* area = card.add<ui::Button>(ui::ButtonOptions{
      .styles = {std::make_shared<ui::StyleBoxEmpty>(),
                 m.kit._make_panel_style({1, 1, 1, 0.06f}, {1, 1, 1, 0.5f}, 14, 0, 0),
                 std::make_shared<ui::StyleBoxEmpty>(), std::make_shared<ui::StyleBoxEmpty>()}});
  area->cursor = ui::CursorShape::pointing_hand;
  area->pressed.connect(std::move(press));
  m.set_widget(key + "_area", area);
}

void add_icon(Main& m, ui::Control& parent, const std::string& path, float size,
              const std::string& key, const std::string& fallback) {
  ui::TextureRef tex = m.kit.ui_texture(path);
  if (!tex.valid() && !fallback.empty()) tex = m.kit.ui_texture(fallback);
  // With no picture at all nothing is added and the key is not set, so a lookup of that key must
  // allow for a missing icon.
  if (!tex.valid()) return;
  auto* icon = parent.add<ui::TextureRect>({.texture = tex,
                                            .stretch = ui::StretchMode::keep_aspect_centered,
                                            .expand = true,
                                            .min_size = {size, size},
                                            .h_flags = ui::SIZE_SHRINK_CENTER,
                                            .mouse_filter = ui::MouseFilter::ignore});
  if (!key.empty()) m.set_widget(key, icon);
}

void add_item_icon(Main& m, ui::Control& parent, int64_t item_id, float size,
                   const std::string& key) {
  add_icon(m, parent, item_icon(item_id), size, key, "assets/ui/pro_icons/ic_gift_rookie.png");
}

ui::Label* add_label(Main& m, ui::Control& parent, const std::string& text, float size, Color color,
                     const std::string& key, bool centred) {
  // Clipping goes with centring: a left-aligned label keeps its full text. The pointer is ignored
  // so that a label placed on a button does not take its clicks.
  auto* l = parent.add<ui::Label>({.text = text,
                                   .size = size,
                                   .color = color,
                                   .outline = {2, {0, 0, 0, 0.7f}},
                                   .bold = true,
                                   .h_align = centred ? ui::HAlign::center : ui::HAlign::left,
                                   .v_align = ui::VAlign::center,
                                   .clip_text = centred,
                                   .mouse_filter = ui::MouseFilter::ignore});
  if (!key.empty()) m.set_widget(key, l);
  return l;
}

ui::Button* add_button(Main& m, ui::Control& parent, const std::string& text, Color fill,
                       bool enabled, std::function<void()> press, const std::string& key,
                       float min_w, float min_h, int font_size) {
  auto btn = m.kit._make_btn(text, fill, min_w, min_h, font_size);
  btn->set_disabled(!enabled);
  // An empty press connects nothing, which leaves the button without a listener from here.
  if (press) btn->pressed.connect(std::move(press));
  // btn is moved into the parent, so the later steps use the pointer that add_child returns.
  ui::Button* b = parent.add_child(std::move(btn));
  m.set_widget(key, b);
  return b;
}

ui::Button* add_two_line_button(Main& m, ui::Control& parent, const std::string& line1,
                                const std::string& line2, Color fill, bool enabled,
                                std::function<void()> press, const std::string& key) {
  // The button's own text stays empty because the two labels below carry it.
  ui::Button* b = add_button(m, parent, "", fill, enabled, std::move(press), key, 60, 48);
  b->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  auto* col = b->add<ui::VBoxContainer>({.separation = 0,
                                         .alignment = ui::BoxAlign::center,
                                         .mouse_filter = ui::MouseFilter::ignore});
  // The column spans the whole button, which keeps both lines centred at whatever width the row
  // gives it.
  col->set_anchors_and_offsets_preset(ui::LayoutPreset::full_rect);
  add_label(m, *col, line1, 12, WHITE, key + "_l1");
  // On a disabled button only the second line turns greyish; the first stays white.
  add_label(m, *col, line2, 12, enabled ? WHITE : Color{0.80f, 0.86f, 0.94f, 1}, key + "_l2");
  return b;
}

}  // namespace zv
