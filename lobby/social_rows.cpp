/*
 * Builds list rows from kit widgets and hands back raw pointers to controls that their parents
 * own. A caller first makes a row, then puts labels and chips into its text column and appends
 * buttons to the row itself, so the order of calls is the order on screen. Images are optional
 * throughout: a texture that does not load leaves out its control and the rest is still built.
 * Nothing is kept here between calls; what is needed comes in through the arguments.
 */
#include "lobby/social_rows.h"

#include "core/asset_mgr.h"
#include "core/main.h"
#include "core/widget_kit.h"

namespace zv {

SocialRow add_social_row(Main& m, ui::Control& parent, Color border, const std::string& icon,
                         Color frame) {
  auto* panel = parent.add<ui::PanelContainer>(
      {.style = m.kit._make_panel_style(palette::CARD, border, 12, 10, 6)});
  panel->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  SocialRow out;
  out.row = panel->add<ui::HBoxContainer>({.separation = 8});
  ui::TextureRef tex = m.kit.ui_texture(icon);
  // The frame is made inside this check too, so a missing icon leaves no empty box and the text
  // column becomes the row's first child.
  if (tex.valid()) {
    auto* box = out.row->add<ui::PanelContainer>(
        {.style = m.kit._make_panel_style({0.02f, 0.05f, 0.12f, 0.9f}, frame, 10, 3, 3),
         .v_flags = ui::SIZE_SHRINK_CENTER});
    box->add<ui::TextureRect>({.texture = tex,
                               .stretch = ui::StretchMode::keep_aspect_centered,
                               .expand = true,
                               .min_size = {40, 40}});
  }
  // Taking the spare width here pushes buttons appended to the row later to its right edge.
  out.text_col = out.row->add<ui::VBoxContainer>(
      {.separation = 2, .h_flags = ui::SIZE_EXPAND_FILL, .v_flags = ui::SIZE_SHRINK_CENTER});
  return out;
}

ui::Label* add_row_text(ui::Control& parent, const std::string& text, Color color, float size) {
  return parent.add<ui::Label>({.text = text,
                                .size = size,
                                .color = color,
                                .clip_text = true,
                                .h_flags = ui::SIZE_EXPAND_FILL});
}

ui::Button* add_row_button(Main& m, ui::Control& row, const std::string& label, Color fill,
                           std::function<void()> on_press, float min_w) {
  auto* b = row.add_child(m.kit._make_btn(label, fill, min_w, 34, 13));
  b->set_v_size_flags(ui::SIZE_SHRINK_CENTER);
  b->pressed.connect(std::move(on_press));
  return b;
}

ui::TextureRect* add_icon(Main& m, ui::Control& parent, const std::string& path, float size) {
  ui::TextureRef tex = m.kit.ui_texture(path);
  // Callers that use the result must allow for null, as nothing was added to the parent.
  if (!tex.valid()) return nullptr;
  return parent.add<ui::TextureRect>({.texture = tex,
                                      .stretch = ui::StretchMode::keep_aspect_centered,
                                      .expand = true,
                                      .min_size = {size, size},
                                      .h_flags = ui::SIZE_SHRINK_CENTER,
                                      .v_flags = ui::SIZE_SHRINK_CENTER});
}

void add_rows_left_out(ui::Control& parent, size_t rest, bool en) {
  if (rest == 0) return;
  const std::string n = std::to_string(rest);
  parent.add<ui::Label>({.text = en ? "+ " + n + " more" : "+ " + n + " người nữa",
                         .size = 13,
                         .color = SOCIAL_OFFLINE,
                         .h_align = ui::HAlign::center,
                         .h_flags = ui::SIZE_EXPAND_FILL,
                         .name = "social_rows_left_out"});
}

std::string kart_icon_path(Main& m, int64_t kart_id, const std::string& fallback) {
  // A kart whose record gives no iconPath reads as empty text and so takes the fallback, which may
  // itself be empty.
  const std::string path = jstr(m.assets.find_kart(kart_id), "iconPath");
  return path.empty() ? fallback : path;
}

}  // namespace zv
