/*
 * Draws glyphs on demand into one shared bitmap of 8-bit coverage and remembers where each one
 * lies. get_glyph() answers from its cache or finds a free spot with place(), rasterises with
 * stb_truetype and, for an outline, widens the shape with dilate(). Each new bitmap raises the
 * version and extends the dirty rectangle, two ways for a reader to learn which pixels to fetch
 * again. When the space runs out the whole atlas is cleared and the generation rises, so positions
 * handed out earlier no longer hold.
 */
#include <algorithm>
#include <cmath>

#include "engine/text/detail/font_impl.h"
#include "engine/text/font.h"
#include "engine/util/log.h"

namespace zv::text {

namespace {

// Largest glyph bitmap side rasterised; beyond it text would be absurdly large anyway.
constexpr int MAX_GLYPH_SIDE = 512;

// Grows coverage by r pixels with a soft one-pixel edge: the outline glyph drawn under the fill.
void dilate(const uint8_t* src, int w, int h, int r, uint8_t* dst, int dw, int dh) {
  // `dst` must hold dw * dh bytes; with the glyph shifted by r, its size should be w + 2r by h +
  // 2r to take the whole rim.
  std::fill(dst, dst + dw * dh, 0);
  const float reach = static_cast<float>(r) + 0.5f;
  for (int y = 0; y < dh; ++y) {
    for (int x = 0; x < dw; ++x) {
      float best = 0;
      // 255 is the highest coverage, so once it is reached no further row can change the result.
      for (int oy = -r - 1; oy <= r + 1 && best < 255; ++oy) {
        int sy = y - r + oy;
        if (sy < 0 || sy >= h) continue;
        for (int ox = -r - 1; ox <= r + 1; ++ox) {
          int sx = x - r + ox;
          if (sx < 0 || sx >= w) continue;
          uint8_t c = src[sy * w + sx];
          if (!c) continue;
          float d = std::sqrt(static_cast<float>(ox * ox + oy * oy));
          // Full weight up to distance r, then a fall to 0 at r + 1. With r = 2, a solid pixel at
          // offset (1, 2) is 2.236 away and weighs 0.764, which stores 195.
          float weight = std::clamp(reach + 0.5f - d, 0.0f, 1.0f);
          best = std::max(best, c * weight);
        }
      }
      dst[y * dw + x] = static_cast<uint8_t>(best + 0.5f);
    }
  }
}

}  // namespace

// The upper limit keeps every position and size within the 16-bit fields of AtlasGlyph.
GlyphAtlas::GlyphAtlas(int width, int height)
    : width_(std::clamp(width, 64, 8192)), height_(std::clamp(height, 64, 8192)) {
  pixels_.assign(static_cast<size_t>(width_) * height_, 0);
}

void GlyphAtlas::dirty_rect(int& x, int& y, int& w, int& h) const {
  x = dirty_x0_;
  y = dirty_y0_;
  w = dirty_x1_ - dirty_x0_;
  h = dirty_y1_ - dirty_y0_;
}

// Gives the rows from y0 up to but not including y1, or 0 and 0 for none. `placed_` is sorted
// because versions only grow, which the binary search needs. With glyphs of version 5 at y 1 and
// version 6 at y 20, asking since 5 gives y0 = 20. Pixels cleared by reset() are not counted here;
// that shows in the generation.
void GlyphAtlas::rows_changed_since(uint32_t version, int& y0, int& y1) const {
  // Shelves only move down, so every glyph placed after `version` lies at or below the first.
  auto it =
      std::upper_bound(placed_.begin(), placed_.end(), version,
                       [](uint32_t v, const std::pair<uint32_t, int>& p) { return v < p.first; });
  if (it == placed_.end()) {
    y0 = y1 = 0;
    return;
  }
  y0 = it->second;
  y1 = std::min(height_, shelf_y_ + shelf_h_ + 1);
}

void GlyphAtlas::clear_dirty() { dirty_x0_ = dirty_y0_ = dirty_x1_ = dirty_y1_ = 0; }

void GlyphAtlas::reset() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  glyphs_.clear();
  placed_.clear();
  // Starting at 1 keeps an empty texel along the top and left edges.
  shelf_x_ = shelf_y_ = 1;
  shelf_h_ = 0;
  ++generation_;
  // The version goes on rising instead of restarting, so numbers kept by readers still compare
  // correctly.
  ++version_;
  // The whole bitmap is dirty, since the old glyphs were wiped everywhere.
  dirty_x0_ = dirty_y0_ = 0;
  dirty_x1_ = width_;
  dirty_y1_ = height_;
}

// Shelf packing with a one-texel gap so bilinear sampling never bleeds between glyphs.
bool GlyphAtlas::place(int w, int h, int& x, int& y) {
  // One texel is kept on both sides, so an atlas 64 wide takes at most 62.
  if (w + 2 > width_ || h + 2 > height_) return false;
  if (shelf_x_ + w + 1 > width_) {
    // The step uses the old shelf's height, so it must come before the reset to 0: a shelf at y 1
    // with height 10 is followed by one at 12.
    shelf_y_ += shelf_h_ + 1;
    shelf_x_ = 1;
    shelf_h_ = 0;
  }
  if (shelf_y_ + h + 1 > height_) return false;
  x = shelf_x_;
  y = shelf_y_;
  shelf_x_ += w + 1;
  // The open shelf may still grow taller, as nothing lies below it yet.
  shelf_h_ = std::max(shelf_h_, h);
  return true;
}

// The reference is good only until a later call clears the full atlas, because reset() destroys
// all entries.
const AtlasGlyph& GlyphAtlas::get_glyph(const Font& font, int glyph, float size, float outline) {
  // Sizes are rounded to quarter pixels so that close ones share a bitmap: 13.3 gives q = 53,
  // drawn as 13.25. Outlines are rounded to whole pixels.
  int q = std::clamp(static_cast<int>(std::lround(size * 4)), 1, 0xFFFF);
  int o = std::clamp(static_cast<int>(std::lround(outline)), 0, 0xFF);
  glyph = std::clamp(glyph, 0, 0xFFFF);
  // Outline takes bits 0 to 7, size 8 to 23, glyph 24 to 39, and the font id the rest; the clamps
  // above keep the fields from overlapping.
  uint64_t key = (static_cast<uint64_t>(font.id_) << 40) | (static_cast<uint64_t>(glyph) << 24) |
                 (static_cast<uint64_t>(q) << 8) | static_cast<uint64_t>(o);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;

  const stbtt_fontinfo* info = &font.impl().info;
  float scale = font.impl().em_scale * (q / 4.0f);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  AtlasGlyph ag;
  if (!stbtt_IsGlyphEmpty(info, glyph))
    stbtt_GetGlyphBitmapBox(info, glyph, scale, scale, &x0, &y0, &x1, &y1);
  int w = x1 - x0, h = y1 - y0;
  // A blank such as a space, or a glyph over the limit, is cached without a bitmap, so it is
  // measured once.
  if (w <= 0 || h <= 0 || w > MAX_GLYPH_SIDE || h > MAX_GLYPH_SIDE) {
    return glyphs_.emplace(key, ag).first->second;
  }
  int ow = w + 2 * o, oh = h + 2 * o;
  int ax, ay;
  if (!place(ow, oh, ax, ay)) {
    log_info("font", "glyph atlas full (%zu glyphs): clearing it", glyphs_.size());
    reset();
    // A glyph that does not fit even the empty atlas is cached without a bitmap too; otherwise
    // each request would clear everything again.
    if (!place(ow, oh, ax, ay)) return glyphs_.emplace(key, ag).first->second;
  }
  scratch_.assign(static_cast<size_t>(w) * h, 0);
  stbtt_MakeGlyphBitmap(info, scratch_.data(), w, h, w, scale, scale, glyph);
  uint8_t* dst = pixels_.data() + static_cast<size_t>(ay) * width_ + ax;
  if (o == 0) {
    for (int r = 0; r < h; ++r)
      std::copy_n(&scratch_[static_cast<size_t>(r) * w], w, dst + r * width_);
  } else {
    std::vector<uint8_t> grown(static_cast<size_t>(ow) * oh);
    dilate(scratch_.data(), w, h, o, grown.data(), ow, oh);
    for (int r = 0; r < oh; ++r)
      std::copy_n(&grown[static_cast<size_t>(r) * ow], ow, dst + r * width_);
  }
  ag.x = static_cast<uint16_t>(ax);
  ag.y = static_cast<uint16_t>(ay);
  ag.w = static_cast<uint16_t>(ow);
  ag.h = static_cast<uint16_t>(oh);
  // The outline adds o pixels on the left and top, so the offset moves back by o: a box starting
  // at 1 with o = 2 starts at -1.
  ag.xoff = static_cast<float>(x0 - o);
  ag.yoff = static_cast<float>(y0 - o);
  // Raised before it is recorded, so a reader holding the previous version finds this glyph.
  ++version_;
  placed_.emplace_back(version_, ay);
  // Zero width means nothing is dirty; merging with that empty rectangle would stretch the area to
  // the corner at 0, 0.
  if (dirty_x1_ == dirty_x0_) {
    dirty_x0_ = ax, dirty_y0_ = ay, dirty_x1_ = ax + ow, dirty_y1_ = ay + oh;
  } else {
    dirty_x0_ = std::min(dirty_x0_, ax);
    dirty_y0_ = std::min(dirty_y0_, ay);
    dirty_x1_ = std::max(dirty_x1_, ax + ow);
    dirty_y1_ = std::max(dirty_y1_, ay + oh);
  }
  return glyphs_.emplace(key, ag).first->second;
}

}  // namespace zv::text
