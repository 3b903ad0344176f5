#include "core/modal_window.h"

#include "core/format.h"
#include "core/layout_rules.h"
#include "core/main.h"
#include "core/net.h"
#include "core/panel_styles.h"
#include "core/text_filter.h"

namespace zv {

void ModalWindow::build_chip(ui::HBoxContainer& row, const char* icon, float br, float bg, float bb,
                             float vr, float vg, float vb, ui::WeakRef<ui::Label>& value_out) {
  auto* chip = row.add<ui::PanelContainer>();
  chip->set_style(
      m_.kit._make_panel_style({0.05f, 0.12f, 0.24f, 0.92f}, {br, bg, bb, 0.72f}, 12, 8, 3));
  chip->set_v_size_flags(ui::SIZE_SHRINK_CENTER);
  auto* center = chip->add<ui::CenterContainer>();
  auto* line = center->add<ui::HBoxContainer>();
  line->set_separation(4);
  ui::TextureRef tex = m_.kit.ui_texture(icon);
  if (tex.valid()) {
    auto* img = line->add<ui::TextureRect>();
    img->set_texture(tex);
    img->set_expand(true);
    img->set_stretch_mode(ui::StretchMode::keep_aspect_centered);
    img->set_custom_minimum_size({18, 18});
  }
  auto* value = line->add<ui::Label>("0");
  value->set_font_size(12);
  value->set_font_color({vr, vg, vb, 1});
  value_out = value;
}

void ModalWindow::_build_modal_window() {
  ui::Control* root = m_.kit.root_ctrl.get();
  if (!root) return;
  auto holder = std::make_unique<ui::PanelContainer>();
  holder->name = "modal_holder";
  holder->hide();
  holder->set_z_index(40);
  holder->set_mouse_filter(ui::MouseFilter::stop);
  holder->set_style(
      m_.kit._make_panel_style({0.04f, 0.09f, 0.21f, 0.97f}, {0.28f, 0.72f, 1.0f, 1}, 16, 16, 12));
  auto* col = holder->add<ui::VBoxContainer>();
  col->set_separation(10);

  auto* header = col->add<ui::HBoxContainer>();
  auto* title = header->add<ui::Label>();
  title->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  title->set_clip_text(true);
  title->set_v_align(ui::VAlign::center);
  title->set_font_color({1.0f, 0.86f, 0.28f, 1});
  title->set_font_size(16);
  modal_title_lbl = title;
  build_chip(*header, "assets/ui/pro_icons/ic_gold.png", 1.0f, 0.80f, 0.22f, 1.0f, 0.90f, 0.34f,
             _modal_gold_lbl);
  build_chip(*header, "assets/ui/pro_icons/ic_gem.png", 0.28f, 0.86f, 1.0f, 0.45f, 0.95f, 1.0f,
             _modal_xu_lbl);
  auto close_btn = m_.kit._make_btn("X", {0.68f, 0.16f, 0.24f, 1}, 40, 34, 14);
  close_btn->pressed.connect([this] { close(); });
  modal_close_btn = header->add_child(std::move(close_btn));

  auto* scroll = col->add<ui::ScrollContainer>();
  scroll->set_v_size_flags(ui::SIZE_EXPAND_FILL);
  scroll->set_horizontal_mode(ui::ScrollMode::disabled);
  modal_scroll = scroll;
  auto* body = scroll->add<ui::VBoxContainer>();
  body->set_separation(8);
  body->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  modal_body = body;

  modal_holder = root->add_child(std::move(holder));
  m_._register_touch_scroll(scroll);
}

void ModalWindow::_clear_modal(const std::string& title_str, std::string_view modal_kind) {
  if (m_.lobby._chat_maximized) {
    m_.lobby._unmaximize_chat();
    m_.screens._apply_responsive_layout();
  }
  _active_modal_kind = std::string(modal_kind);
  if (auto* t = modal_title_lbl.get()) t->set_text(strip_unsupported_glyphs(title_str));
  if (auto* g = _modal_gold_lbl.get()) g->set_text(fmt_compact(jint(m_.net.profile, "gold", 0)));
  if (auto* x = _modal_xu_lbl.get()) x->set_text(fmt_compact(jint(m_.net.profile, "coupons", 0)));
  if (auto* s = modal_scroll.get()) s->set_scroll_v(0);
  m_.touch._drag_scroll_vel_y = 0.0;
  if (auto* c = modal_close_btn.get()) c->set_text("X");
  ui::PanelContainer* holder = modal_holder.get();
  if (!holder) return;
  const AnchorRect r = modal_rect_for_kind(modal_kind, m_.device.safe_x);
  holder->set_anchors(r.anchor_left, r.anchor_top, r.anchor_right, r.anchor_bottom);
  holder->set_offsets(r.offset_left, r.offset_top, r.offset_right, r.offset_bottom);
  // Freed at the end of the frame: the button that asked for this may belong to the old body.
  if (auto* body = modal_body.get()) body->queue_free_children();
  holder->show();
  holder->move_to_front();
}

void ModalWindow::close() {
  if (auto* h = modal_holder.get()) h->hide();
}

bool ModalWindow::is_open() const {
  const ui::PanelContainer* h = modal_holder.get();
  return h && h->visible();
}

}  // namespace zv
