// lobby/event_tile_face.h: the inside of an event-rail tile, the icon over the caption, or in the
// compact form of a short window the icon beside the caption, so the rail takes half the height.
#pragma once

#include "engine/ui/containers.h"

namespace zv {

class EventTileFace : public ui::Container {
 public:
  static constexpr float ICON = 30;          // the icon's side over the caption
  static constexpr float COMPACT_ICON = 20;  // its side beside the caption
  // The icon may be null (its picture did not load); the caption is the face's label.
  EventTileFace(ui::Control* icon, ui::Label* caption) : icon_(icon), caption_(caption) {
    set_mouse_filter(ui::MouseFilter::ignore);
  }
  void set_compact(bool compact);
  bool compact() const { return compact_; }

 protected:
  ui::Vec2 get_minimum_size() const override;
  void layout_children() override;

 private:
  ui::WeakRef<ui::Control> icon_;
  ui::WeakRef<ui::Label> caption_;
  bool compact_ = false;
};

}  // namespace zv
