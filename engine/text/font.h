// TrueType fonts on the CPU: faces loaded from bytes, one shared single-channel glyph atlas,
// per-size metrics, measurement and shaping of UTF-8 text into positioned glyph quads.
//
// No GL here: a renderer uploads `GlyphAtlas::pixels()` (one byte of coverage per texel, R8)
// whenever `version()` changed, and samples the red channel as alpha.
//
// Units: sizes are the em size in pixels (as stbtt_ScaleForMappingEmToPixels takes it). Shaped
// coordinates are pixels with y down, relative to the top-left of the first line box; the
// baseline of a line sits `ascent` below the line's top. Advances are not rounded, so measuring at
// size s*k gives k times the width at size s (the UI lays out at one scale and draws at another).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zv::text {

// Vertical metrics of one line at one size (pixels, all positive).
struct LineMetrics {
  float ascent = 0;       // top of the line box to the baseline; covers stacked capitals ("Ấ")
  float descent = 0;      // baseline to the bottom of the line box
  float line_gap = 0;     // extra space the font asks for between lines
  float line_height = 0;  // ascent + descent + line_gap: the distance from one baseline to the next
};

// One glyph placed by shaping: a textured quad in the atlas.
struct GlyphQuad {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // screen rect (pixels, relative to the run origin)
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas texture coordinates (0..1)
  uint32_t byte_offset = 0;              // offset of the code point in the shaped string
};

// The result of shaping: quads to draw (empty glyphs like spaces emit none) and the pen.
struct ShapedText {
  std::vector<GlyphQuad> quads;
  float width = 0;   // advance width of the widest line
  float height = 0;  // line count * line_height (the last line without its gap)
  int lines = 1;
  uint32_t atlas_generation = 0;  // UVs are valid while the atlas generation stays the same
  void clear() {
    quads.clear();
    width = height = 0;
    lines = 1;
    atlas_generation = 0;
  }
};

struct ShapeOptions {
  float size = 16;       // em size in pixels
  float outline = 0;     // outline thickness in pixels; >0 shapes the dilated outline glyphs
  float x = 0, y = 0;    // origin added to every quad
  bool kerning = true;   // pair kerning from the font's kern/GPOS tables
  bool newlines = true;  // '\n' starts a new line (otherwise it is skipped)
};

class GlyphAtlas;

// One face (Regular, Bold) loaded from TTF bytes. Code points the face lacks are taken from the
// fallback face when one is set, else drawn as the face's missing-glyph box.
class Font {
 public:
  // Parses the TTF; returns null (and logs) when the bytes are not a usable font.
  static std::shared_ptr<Font> load_from_memory(std::vector<uint8_t> ttf, std::string name,
                                                std::shared_ptr<GlyphAtlas> atlas);
  // Reads the file and calls load_from_memory; null when missing or corrupt.
  static std::shared_ptr<Font> load_from_file(const std::string& path,
                                              std::shared_ptr<GlyphAtlas> atlas);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  GlyphAtlas& atlas() const { return *atlas_; }
  // The face asked for code points this one lacks (a chain: it may have its own fallback).
  void set_fallback(std::shared_ptr<Font> f) { fallback_ = std::move(f); }
  bool has_glyph(char32_t cp) const;  // this face alone, without the fallback
  // The face of the chain that draws cp (this one when none has it) and its glyph index.
  const Font* face_for(char32_t cp, int& glyph) const;

  LineMetrics metrics(float size) const;
  float line_height(float size) const { return metrics(size).line_height; }
  // Advance width of one line of text (up to the first '\n' when stop_at_newline).
  float measure(std::string_view utf8, float size, bool stop_at_newline = false) const;
  // Advance of one code point, with kerning against prev (0 for none).
  float advance(char32_t cp, char32_t prev, float size, bool kerning = true) const;
  // Appends the quads of utf8 to out (clear it first for a fresh run); rasterises missing glyphs
  // into the atlas.
  void shape(std::string_view utf8, const ShapeOptions& opt, ShapedText& out);

  // Internal: the parsed face (stbtt_fontinfo), for the atlas rasteriser.
  struct Impl;
  Impl& impl() const { return *impl_; }

 private:
  Font() = default;
  void shape_pass(std::string_view utf8, const ShapeOptions& opt, ShapedText& out, bool retry);
  std::unique_ptr<Impl> impl_;
  std::string name_;
  std::shared_ptr<GlyphAtlas> atlas_;
  std::shared_ptr<Font> fallback_;
  uint32_t id_ = 0;
  friend class GlyphAtlas;
};

// Where one rasterised glyph sits in the atlas, and how to place it relative to the pen.
struct AtlasGlyph {
  uint16_t x = 0, y = 0, w = 0, h = 0;  // texel rect (w or h 0: nothing to draw)
  float xoff = 0, yoff = 0;             // top-left relative to the pen on the baseline
};

// The single-channel atlas every font shares (one texture for all UI text). When it fills up it
// is cleared and its generation bumps: shaped text from an older generation must be re-shaped.
class GlyphAtlas {
 public:
  explicit GlyphAtlas(int width = 2048, int height = 2048);
  int width() const { return width_; }
  int height() const { return height_; }
  const uint8_t* pixels() const { return pixels_.data(); }
  uint32_t version() const { return version_; }        // bumps on every pixel change
  uint32_t generation() const { return generation_; }  // bumps when the atlas is cleared
  // The texel rect changed since clear_dirty() (w == 0 when clean); for partial uploads.
  void dirty_rect(int& x, int& y, int& w, int& h) const;
  void clear_dirty();
  // The texel rows [y0, y1) that changed after `version` within this generation (y0 == y1: none),
  // so several uploaders can each update only what they miss.
  void rows_changed_since(uint32_t version, int& y0, int& y1) const;
  size_t glyph_count() const { return glyphs_.size(); }

  // The atlas entry of glyph index `glyph` of `font` at `size` with `outline` (rasterised on
  // first use). Sizes are quantised to quarter pixels, outlines to whole pixels.
  const AtlasGlyph& get_glyph(const Font& font, int glyph, float size, float outline);

 private:
  bool place(int w, int h, int& x, int& y);
  void reset();
  int width_, height_;
  std::vector<uint8_t> pixels_;
  uint32_t version_ = 1, generation_ = 1;
  int shelf_x_ = 1, shelf_y_ = 1, shelf_h_ = 0;
  int dirty_x0_ = 0, dirty_y0_ = 0, dirty_x1_ = 0, dirty_y1_ = 0;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  std::vector<std::pair<uint32_t, int>> placed_;  // (version after, top row) in placing order
  std::vector<uint8_t> scratch_;
};

// Regular and bold faces of one family sharing one atlas, loaded from the packaged fonts.
struct FontSet {
  std::shared_ptr<GlyphAtlas> atlas;
  std::shared_ptr<Font> regular;
  std::shared_ptr<Font> bold;     // falls back to regular when the bold file is missing
  std::shared_ptr<Font> symbols;  // arrows and suits (►◄▲▼♦) the text faces lack
  bool ok() const { return regular != nullptr; }
};
// Loads NotoSans-Regular.ttf, NotoSans-Bold.ttf and NotoSansSymbols2-Regular.ttf from dir
// (".../assets/fonts"); bold falls back to regular, regular to symbols.
FontSet load_font_set(const std::string& dir);

}  // namespace zv::text
