#include "engine/ui/draw_list.h"

namespace zv::ui {

void DrawList::add_rect(const Rect2& r, const Transform2D& xf, const Color& fill) {
  if (fill.a <= 0) return;
  add_box(r, xf, fill);
}

DrawCmd& DrawList::add_box(const Rect2& r, const Transform2D& xf, const Color& fill) {
  DrawCmd& c = cmds.emplace_back();
  c.type = DrawCmdType::rect;
  c.rect = r;
  c.xform = xf;
  c.color = fill;
  return c;
}

void DrawList::add_texture(const Rect2& r, const Transform2D& xf, TextureRef tex, const Rect2& uv,
                           const Color& tint) {
  if (!tex.valid() || tint.a <= 0) return;
  DrawCmd& c = cmds.emplace_back();
  c.type = DrawCmdType::texture;
  c.rect = r;
  c.xform = xf;
  c.color = tint;
  c.texture = tex;
  c.uv = uv;
}

void DrawList::add_glyphs(const text::ShapedText& run, const text::GlyphAtlas* atlas,
                          const Transform2D& xf, const Color& color, std::string_view txt) {
  if (run.quads.empty() || color.a <= 0) return;
  DrawCmd& c = cmds.emplace_back();
  c.type = DrawCmdType::glyphs;
  c.xform = xf;
  c.color = color;
  c.atlas = atlas;
  c.glyph_begin = static_cast<uint32_t>(glyphs.size());
  c.glyph_count = static_cast<uint32_t>(run.quads.size());
  c.text = txt;
  glyphs.insert(glyphs.end(), run.quads.begin(), run.quads.end());
}

void DrawList::push_clip(const Rect2& ui_rect) {
  if (clip_depth_ >= static_cast<int>(clips_.size())) clips_.resize(clip_depth_ + 1);
  Rect2 r = clip_depth_ > 0 ? clips_[clip_depth_ - 1].intersection(ui_rect) : ui_rect;
  clips_[clip_depth_++] = r;
  DrawCmd& c = cmds.emplace_back();
  c.type = DrawCmdType::clip_push;
  c.rect = r;
}

void DrawList::pop_clip() {
  if (clip_depth_ == 0) return;
  --clip_depth_;
  DrawCmd& c = cmds.emplace_back();
  c.type = DrawCmdType::clip_pop;
  // The clip in force after the pop, so the renderer needs no stack of its own.
  c.rect = clip_depth_ > 0 ? clips_[clip_depth_ - 1] : Rect2{{0, 0}, {-1, -1}};
}

}  // namespace zv::ui
