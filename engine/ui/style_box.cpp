/*
 * Turns a style box and a rectangle into draw commands. The flat box adds up to two, a shadow and
 * then the panel with its border; the textured box adds up to nine stretched pieces of one image.
 * Both multiply their colours by the caller's modulate and leave the style unchanged, so one style
 * can serve many controls.
 */
#include "engine/ui/style_box.h"

namespace zv::ui {

void StyleBoxFlat::draw(DrawList& dl, const Rect2& rect, const Transform2D& xf,
                        const Color& modulate) const {
  Rect2 r = rect.grow(expand_margin[0], expand_margin[1], expand_margin[2], expand_margin[3]);
  if (r.size.x <= 0 || r.size.y <= 0) return;
  // Opposite corners cannot overlap: a radius of 8 on a 40x10 box becomes 5.
  float cap = std::min(r.size.x, r.size.y) * 0.5f;
  float rad[4];
  for (int i = 0; i < 4; ++i) rad[i] = std::clamp(corner_radius[i], 0.0f, cap);
  float aa = anti_aliasing ? std::max(anti_aliasing_size, 0.01f) : 0.01f;

  Color sc = shadow_color * modulate;
  if (shadow_size > 0 && sc.a > 0) {
    // The shadow box is the panel grown by its size; it fades over the same distance.
    Rect2 sr = r.grow(shadow_size, shadow_size, shadow_size, shadow_size);
    sr.pos += shadow_offset;
    DrawCmd& c = dl.add_box(sr, xf, sc);
    // Widening the radius by the same amount keeps the shadow's corners concentric with the
    // panel's.
    for (int i = 0; i < 4; ++i) c.radius[i] = rad[i] + shadow_size;
    c.shadow_blur = shadow_size;
    c.aa = aa;
  }
  bool any_border = false;
  for (float w : border_width) any_border |= w > 0;
  Color fill = draw_center ? bg_color * modulate : TRANSPARENT;
  Color bc = border_color * modulate;
  // This test comes after the shadow, so a box with an invisible fill and border can still draw a
  // glow.
  if (fill.a <= 0 && (!any_border || bc.a <= 0)) return;
  DrawCmd& c = dl.add_box(r, xf, fill);
  for (int i = 0; i < 4; ++i) c.radius[i] = rad[i];
  if (any_border) {
    for (int i = 0; i < 4; ++i) c.border[i] = std::max(0.0f, border_width[i]);
    c.border_color = bc;
  }
  c.aa = aa;
}

void StyleBoxTexture::draw(DrawList& dl, const Rect2& rect, const Transform2D& xf,
                           const Color& modulate) const {
  if (!texture.valid()) return;
  Color tint = modulate_color * modulate;
  float tw = static_cast<float>(texture.width), th = static_cast<float>(texture.height);
  // Margins stop at half the texture, so the left and right bands never cross: 20 on a 32-texel
  // image becomes 16.
  float ml = std::min(texture_margin[0], tw * 0.5f), mt = std::min(texture_margin[1], th * 0.5f);
  float mr = std::min(texture_margin[2], tw * 0.5f), mb = std::min(texture_margin[3], th * 0.5f);
  // Screen bands shrink proportionally when the rect is smaller than the margins.
  float sx = std::min(1.0f, rect.size.x / std::max(ml + mr, 1e-3f));
  float sy = std::min(1.0f, rect.size.y / std::max(mt + mb, 1e-3f));
  float xs[4] = {rect.left(), rect.left() + ml * sx, rect.right() - mr * sx, rect.right()};
  float ys[4] = {rect.top(), rect.top() + mt * sy, rect.bottom() - mb * sy, rect.bottom()};
  // Texture coordinates use the unshrunk margins, so a squeezed corner still shows its whole part
  // of the image.
  float us[4] = {0, ml / tw, 1 - mr / tw, 1};
  float vs[4] = {0, mt / th, 1 - mb / th, 1};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !draw_center) continue;
      Rect2 r{{xs[i], ys[j]}, {xs[i + 1] - xs[i], ys[j + 1] - ys[j]}};
      // Bands without area are skipped, such as the middle when the margins fill the rectangle.
      if (r.size.x <= 0 || r.size.y <= 0) continue;
      Rect2 uv{{us[i], vs[j]}, {us[i + 1] - us[i], vs[j + 1] - vs[j]}};
      dl.add_texture(r, xf, texture, uv, tint);
    }
  }
}

}  // namespace zv::ui
