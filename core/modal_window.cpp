/*
 * Runs one shared window that the dialogs take turns filling. The build step creates the frame,
 * header and scrolling body once, hidden; each dialog then calls _clear_modal, which resets the
 * header, empties the body and shows the window, and adds its own content to modal_body. Closing
 * only hides the window, so the old content and kind stay until the next opening; is_open tells
 * whether it is showing.
 */
#include "core/modal_window.h"

#include "core/format.h"
#include "core/host_bridge.h"
#include "core/layout_rules.h"
#include "core/main.h"
#include "core/net.h"
#include "core/palette.h"
#include "core/panel_styles.h"
#include "core/screen_states.h"
#include "core/text_filter.h"
#include "core/touch_scroll.h"
#include "core/widget_kit.h"
#include "lobby/chat.h"

namespace zv {

void ModalWindow::_build_modal_window() {
  ui::Control* root = m_.kit.root_ctrl.get();
  // Without a root control nothing is built and the handles stay empty, which is why the other
  // methods test them before use.
  if (!root) return;
  auto holder = std::make_unique<ui::PanelContainer>(ui::PanelOptions{
      .style = m_.kit._make_panel_style({0.04f, 0.09f, 0.21f, 0.97f}, palette::FRAME, 16, 16, 12),
      .z_index = 40,
      .visible = false,
      .name = "modal_holder"});
  auto* col = holder->add<ui::VBoxContainer>({.separation = 10});

  auto* header = col->add<ui::HBoxContainer>();
  // Expanding and clipping together let a long title be cut off instead of pushing the chips and
  // close button out.
  modal_title_lbl = header->add<ui::Label>({.size = 16,
                                            .color = {1.0f, 0.86f, 0.28f},
                                            .v_align = ui::VAlign::center,
                                            .clip_text = true,
                                            .h_flags = ui::SIZE_EXPAND_FILL});
  // The header's chips: the currency pill's chip, smaller.
  auto chip = [&](const char* icon, Color border, Color value) {
    ValueChip c = m_.kit.make_value_chip(icon, {.fill = {0.05f, 0.12f, 0.24f, 0.92f},
                                                .border = border.with_alpha(0.72f),
                                                .value_color = value,
                                                .radius = 12,
                                                .margin_h = 8,
                                                .margin_v = 3,
                                                .separation = 4,
                                                .icon_size = 18,
                                                .font_size = 12});
    // Must come before the move below, which leaves c.chip empty; the value label stays reachable
    // through its own handle.
    c.chip->set_v_size_flags(ui::SIZE_SHRINK_CENTER);
    header->add_child(std::move(c.chip));
    return c.value;
  };
  _modal_gold_lbl =
      chip("assets/ui/pro_icons/ic_gold.png", palette::GOLD_EDGE, palette::GOLD_FIGURE);
  _modal_xu_lbl =
      chip("assets/ui/pro_icons/ic_gem.png", {0.28f, 0.86f, 1.0f}, {0.45f, 0.95f, 1.0f});
  auto close_btn = m_.kit._make_btn("X", {0.68f, 0.16f, 0.24f, 1}, 40, 34, 14);
  close_btn->pressed.connect([this] { close(); });
  modal_close_btn = header->add_child(std::move(close_btn));

  auto* scroll = col->add<ui::ScrollContainer>();
  scroll->set_v_size_flags(ui::SIZE_EXPAND_FILL);
  // With no sideways scrolling the body keeps to the window's width, so wrapped lines have a width
  // to wrap at.
  scroll->set_horizontal_mode(ui::ScrollMode::disabled);
  modal_scroll = scroll;
  modal_body = scroll->add<ui::VBoxContainer>({.separation = 8, .h_flags = ui::SIZE_EXPAND_FILL});

  modal_holder = root->add_child(std::move(holder));
  m_._register_touch_scroll(scroll);
}

void ModalWindow::_clear_modal(const std::string& title_str, ModalKind modal_kind) {
  // A maximized chat is put back first, and the layout reapplied, before the window is placed.
  if (m_.chat.chat_maximized()) {
    m_.chat._unmaximize_chat();
    m_.screens._apply_responsive_layout();
  }
  // Counts every call, even for the same kind, so a number noted earlier shows whether the dialog
  // has since been replaced.
  ++openings_;
  _active_modal_kind = std::string(modal_kind.name);
  if (auto* t = modal_title_lbl.get()) t->set_text(strip_unsupported_glyphs(title_str));
  // The balances are read once per opening, with 0 for a missing field.
  if (auto* g = _modal_gold_lbl.get()) g->set_text(fmt_compact(jint(m_.net.profile, "gold", 0)));
  if (auto* x = _modal_xu_lbl.get()) x->set_text(fmt_compact(jint(m_.net.profile, "coupons", 0)));
  // The scroll container is shared, so the last dialog's position, or a glide still running, would
  // otherwise carry over into this one.
  if (auto* s = modal_scroll.get()) s->set_scroll_v(0);
  m_.touch.stop_glide();
  if (auto* c = modal_close_btn.get()) c->set_text("X");
  ui::PanelContainer* holder = modal_holder.get();
  if (!holder) return;
  // Worked out at each opening, since both the kind's size and the safe margin can differ from
  // last time.
  const AnchorRect r = modal_rect_for_size(modal_kind.size, m_.device.safe_x());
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
