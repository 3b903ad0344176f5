#include "lobby/event_tile_face.h"

#include <algorithm>
#include <cmath>

namespace zv {

void EventTileFace::set_compact(bool compact) {
  if (compact == compact_) return;
  compact_ = compact;
  if (ui::Label* c = caption_.get())
    c->set_h_align(compact ? ui::HAlign::left : ui::HAlign::center);
  update_minimum_size();
}

ui::Vec2 EventTileFace::get_minimum_size() const {
  const ui::Label* c = caption_.get();
  const ui::Vec2 cap = c ? c->combined_minimum_size() : ui::Vec2{};
  // A clipped caption asks for no width: measure its text, so the tile is as wide as its word.
  const float cap_w = c && c->font() ? std::ceil(c->font()->measure(c->text(), c->font_size())) : 0;
  const bool has_icon = icon_.get() != nullptr;
  if (compact_)
    return {(has_icon ? COMPACT_ICON + 4 : 0) + cap_w,
            std::max(has_icon ? COMPACT_ICON : 0, cap.y)};
  return {std::max(has_icon ? ICON : 0, cap.x), (has_icon ? ICON + 1 : 0) + cap.y};
}

void EventTileFace::layout_children() {
  const ui::Vec2 sz = size();
  ui::Label* c = caption_.get();
  ui::Control* icon = icon_.get();
  const float cap_h = c ? c->combined_minimum_size().y : 0;
  if (compact_) {
    const float side = icon ? COMPACT_ICON : 0;
    if (icon) icon->set_rect_from_parent({{0, std::floor((sz.y - side) * 0.5f)}, {side, side}});
    const float x = icon ? side + 4 : 0;
    if (c) c->set_rect_from_parent({{x, 0}, {std::max(0.0f, sz.x - x), sz.y}});
    return;
  }
  // The caption at the bottom; the icon takes the height above it.
  if (icon) icon->set_rect_from_parent({{0, 0}, {sz.x, std::max(0.0f, sz.y - cap_h - 1)}});
  if (c) c->set_rect_from_parent({{0, sz.y - cap_h}, {sz.x, cap_h}});
}

}  // namespace zv
