// Style boxes: how a panel or a button face is drawn behind its content.
#pragma once

#include <memory>

#include "engine/ui/draw_list.h"

namespace zv::ui {

enum Side { SIDE_LEFT = 0, SIDE_TOP = 1, SIDE_RIGHT = 2, SIDE_BOTTOM = 3 };
enum Corner { CORNER_TL = 0, CORNER_TR = 1, CORNER_BR = 2, CORNER_BL = 3 };

class StyleBox {
 public:
  virtual ~StyleBox() = default;
  // Draws the box over rect (local units) with the control's transform and modulate.
  virtual void draw(DrawList& dl, const Rect2& rect, const Transform2D& xf,
                    const Color& modulate) const = 0;
  virtual std::shared_ptr<StyleBox> clone() const = 0;
  float content_margin[4] = {0, 0, 0, 0};  // left, top, right, bottom
  void set_content_margins(float h, float v) {
    content_margin[SIDE_LEFT] = content_margin[SIDE_RIGHT] = h;
    content_margin[SIDE_TOP] = content_margin[SIDE_BOTTOM] = v;
  }
  Vec2 minimum_size() const {
    return {content_margin[SIDE_LEFT] + content_margin[SIDE_RIGHT],
            content_margin[SIDE_TOP] + content_margin[SIDE_BOTTOM]};
  }
  Rect2 content_rect(const Rect2& r) const {
    return r.grow(-content_margin[0], -content_margin[1], -content_margin[2], -content_margin[3]);
  }
};
using StyleBoxPtr = std::shared_ptr<StyleBox>;

// Draws nothing; only its content margins count.
class StyleBoxEmpty final : public StyleBox {
 public:
  void draw(DrawList&, const Rect2&, const Transform2D&, const Color&) const override {}
  StyleBoxPtr clone() const override { return std::make_shared<StyleBoxEmpty>(*this); }
};

// A flat box: fill, border per side, radius per corner (capped at half the short side), a soft
// shadow or glow, anti-aliased edges.
class StyleBoxFlat final : public StyleBox {
 public:
  void draw(DrawList& dl, const Rect2& rect, const Transform2D& xf,
            const Color& modulate) const override;
  StyleBoxPtr clone() const override { return std::make_shared<StyleBoxFlat>(*this); }
  void set_corner_radius_all(float r) {
    corner_radius[0] = corner_radius[1] = corner_radius[2] = corner_radius[3] = r;
  }
  void set_border_width_all(float w) {
    border_width[0] = border_width[1] = border_width[2] = border_width[3] = w;
  }

  Color bg_color{0.6f, 0.6f, 0.6f, 1};
  bool draw_center = true;
  float border_width[4] = {0, 0, 0, 0};  // left, top, right, bottom
  Color border_color{0.8f, 0.8f, 0.8f, 1};
  float corner_radius[4] = {0, 0, 0, 0};  // top-left, top-right, bottom-right, bottom-left
  Color shadow_color{0, 0, 0, 0.6f};
  float shadow_size = 0;  // 0: no shadow
  Vec2 shadow_offset{0, 0};
  bool anti_aliasing = true;
  float anti_aliasing_size = 1;
  float expand_margin[4] = {0, 0, 0, 0};  // draws beyond the control's rect by these
};

// A nine-slice image: the texture margins keep their size, the middle stretches.
class StyleBoxTexture final : public StyleBox {
 public:
  void draw(DrawList& dl, const Rect2& rect, const Transform2D& xf,
            const Color& modulate) const override;
  StyleBoxPtr clone() const override { return std::make_shared<StyleBoxTexture>(*this); }
  TextureRef texture;
  float texture_margin[4] = {0, 0, 0, 0};  // left, top, right, bottom, in texels
  Color modulate_color = WHITE;
  bool draw_center = true;
};

}  // namespace zv::ui
