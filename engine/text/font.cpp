/*
 * Turns TrueType bytes into Font objects and UTF-8 text into measured widths or atlas quads.
 * Loading checks the bytes, keeps them in Impl and fixes the line box in unscaled font units.
 * Measuring and shaping then multiply by em_scale and the requested size. Both go through
 * face_for, which picks the face of the fallback chain that has the code point. Shaping also asks
 * the shared atlas for each glyph and starts the run over once if that request cleared the atlas.
 */
#include "engine/text/font.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/text/detail/font_impl.h"
#include "engine/text/utf8_iter.h"
#include "engine/util/log.h"

namespace zv::text {

namespace {

// Starts at 1, so no loaded font gets 0, the value id_ has before loading fills it in.
std::atomic<uint32_t> g_next_font_id{1};

// The glyphs whose boxes the line box must hold: Latin with Vietnamese marks (the stacked
// capitals reach far above the font's ascender) and the arrows and suits the UI draws.
void widen_to_glyph_boxes(Font::Impl& f) {
  auto cover = [&](char32_t lo, char32_t hi) {
    for (char32_t cp = lo; cp <= hi; ++cp) {
      // Asks stb directly because Impl::glyph indexes direct_glyph, which is still empty when the
      // loader calls this.
      int g = stbtt_FindGlyphIndex(&f.info, static_cast<int>(cp));
      if (g <= 0) continue;
      int x0, y0, x1, y1;
      if (!stbtt_GetGlyphBox(&f.info, g, &x0, &y0, &x1, &y1)) continue;
      f.ascent_u = std::max(f.ascent_u, static_cast<float>(y1));
      // Font units have y up, so a box bottom of -240 becomes a descent of 240. A glyph that sits
      // above the baseline gives a negative value, which max ignores.
      f.descent_u = std::max(f.descent_u, static_cast<float>(-y0));
    }
  };
  cover(0x20, 0x7E);
  cover(0xC0, 0x1B0);
  cover(0x1EA0, 0x1EF9);
  for (char32_t cp : {0x25BA, 0x25C4, 0x25B2, 0x25BC, 0x2666, 0x2013}) cover(cp, cp);
}

}  // namespace

std::shared_ptr<Font> Font::load_from_memory(std::vector<uint8_t> ttf, std::string name,
                                             std::shared_ptr<GlyphAtlas> atlas) {
  if (!atlas || ttf.size() < 12) {
    log_warn("font", "no font data for %s", name.c_str());
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  // stbtt_fontinfo keeps a pointer into these bytes, so they must be in their final place before
  // stbtt_InitFont runs and stay unchanged while the Impl lives.
  impl->ttf = std::move(ttf);
  int offset = stbtt_GetFontOffsetForIndex(impl->ttf.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl->info, impl->ttf.data(), offset)) {
    log_warn("font", "not a TrueType font: %s", name.c_str());
    return nullptr;
  }
  // stb_truetype trusts the tables; a font without glyphs or metrics is refused here.
  if (impl->info.numGlyphs <= 0 || impl->info.numGlyphs > 65535 || impl->info.hmtx == 0) {
    log_warn("font", "font without glyphs: %s", name.c_str());
    return nullptr;
  }
  impl->em_scale = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
  // Written as a negated comparison so that NaN is refused too; isfinite catches the infinity that
  // an em of zero units would give.
  if (!(impl->em_scale > 0) || !std::isfinite(impl->em_scale)) {
    log_warn("font", "bad em size in %s", name.c_str());
    return nullptr;
  }
  int asc, desc, gap;
  stbtt_GetFontVMetrics(&impl->info, &asc, &desc, &gap);
  impl->ascent_u = static_cast<float>(std::max(asc, 0));
  // Fonts store the descender as a negative number: -293 becomes 293, and a positive one is
  // clamped to 0.
  impl->descent_u = static_cast<float>(std::max(-desc, 0));
  impl->gap_u = static_cast<float>(std::max(gap, 0));
  // Has to follow the three assignments above, since it only ever raises the ascent and descent
  // found there.
  widen_to_glyph_boxes(*impl);
  // Impl::glyph indexes this table without a size check for any code point below DIRECT_CPS, so it
  // must have exactly that many entries.
  impl->direct_glyph.assign(DIRECT_CPS, -1);
  impl->advance_u.assign(impl->info.numGlyphs, 0);
  impl->advance_known.assign(impl->info.numGlyphs, 0);

  // The constructor is private, which rules out std::make_shared here.
  std::shared_ptr<Font> f(new Font());
  f->impl_ = std::move(impl);
  f->name_ = std::move(name);
  f->atlas_ = std::move(atlas);
  f->id_ = g_next_font_id++;
  return f;
}

std::shared_ptr<Font> Font::load_from_file(const std::string& path,
                                           std::shared_ptr<GlyphAtlas> atlas) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log_warn("font", "missing font file %s", path.c_str());
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  return load_from_memory(std::move(bytes), path, std::move(atlas));
}

// Defaulted here, where Impl is a complete type, because unique_ptr needs that to delete it.
Font::~Font() = default;

bool Font::has_glyph(char32_t cp) const { return impl_->glyph(cp) > 0; }

// Ascent and descent round up to whole pixels so that no glyph is cut, while the gap stays
// fractional. With em_scale 0.001 and size 16, an ascent of 1069 units is 17.104 and becomes 18.
LineMetrics Font::metrics(float size) const {
  float s = impl_->em_scale * size;
  LineMetrics m;
  m.ascent = std::ceil(impl_->ascent_u * s);
  m.descent = std::ceil(impl_->descent_u * s);
  m.line_gap = impl_->gap_u * s;
  m.line_height = m.ascent + m.descent + m.line_gap;
  return m;
}

const Font* Font::face_for(char32_t cp, int& glyph) const {
  for (const Font* f = this; f; f = f->fallback_.get()) {
    glyph = f->impl_->glyph(cp);
    if (glyph > 0) return f;
  }
  // The loop left the last fallback's index in glyph. It must be looked up again, because an index
  // only has meaning in the face returned with it.
  glyph = impl_->glyph(cp);
  return this;
}

float Font::advance(char32_t cp, char32_t prev, float size, bool kerning) const {
  int g;
  const Font* face = face_for(cp, g);
  float adv = face->impl_->advance(g);
  // Kerning pairs need two indices from one face, so prev is looked up in the face that draws cp.
  // If that face lacks prev, the index is 0 and kerning returns 0.
  if (kerning && prev) adv += face->impl_->kerning(face->impl_->glyph(prev), g);
  return adv * face->impl_->em_scale * size;
}

float Font::measure(std::string_view s, float size, bool stop_at_newline) const {
  float w = 0, best = 0;
  char32_t prev = 0;
  for (size_t i = 0; i < s.size();) {
    char32_t cp = next_cp(s, i);
    if (cp == '\n') {
      if (stop_at_newline) break;
      best = std::max(best, w);
      w = 0;
      // Without this reset the first letter of a line would be kerned against the last one of the
      // line before.
      prev = 0;
      continue;
    }
    w += advance(cp, prev, size);
    prev = cp;
  }
  return std::max(best, w);
}

void Font::shape(std::string_view s, const ShapeOptions& opt, ShapedText& out) {
  shape_pass(s, opt, out, true);
}

void Font::shape_pass(std::string_view s, const ShapeOptions& opt, ShapedText& out, bool retry) {
  size_t first_quad = out.quads.size();
  uint32_t gen = atlas_->generation();
  LineMetrics m = metrics(opt.size);
  // Starting from out.width keeps the widest line of runs appended earlier; lines and height are
  // overwritten by this run.
  float pen_x = 0, line_top = 0, widest = out.width;
  int lines = 1;
  char32_t prev = 0;
  const float iw = 1.0f / static_cast<float>(atlas_->width());
  const float ih = 1.0f / static_cast<float>(atlas_->height());
  for (size_t i = 0; i < s.size();) {
    uint32_t at = static_cast<uint32_t>(i);
    char32_t cp = next_cp(s, i);
    if (cp == '\n' || cp == '\r') {
      if (cp == '\n' && opt.newlines) {
        widest = std::max(widest, pen_x);
        pen_x = 0;
        line_top += m.line_height;
        ++lines;
        prev = 0;
      }
      // Dropped characters leave prev alone, so the letters on either side of them are still
      // kerned as a pair.
      continue;
    }
    int g;
    const Font* face = face_for(cp, g);
    float scale = face->impl_->em_scale * opt.size;
    if (opt.kerning && prev) pen_x += face->impl_->kerning(face->impl_->glyph(prev), g) * scale;
    const AtlasGlyph& ag = atlas_->get_glyph(*face, g, opt.size, opt.outline);
    // Must be tested before ag is used for a quad. The second pass gets retry = false, so the
    // restart happens at most once.
    if (atlas_->generation() != gen && retry) {
      // The atlas was cleared to make room: quads placed so far point at stale texels.
      out.quads.resize(first_quad);
      shape_pass(s, opt, out, false);
      return;
    }
    if (ag.w > 0 && ag.h > 0) {
      GlyphQuad q;
      q.x0 = opt.x + pen_x + ag.xoff;
      // yoff counts from the baseline with y down: with ascent 18 on the first line, a yoff of -12
      // puts the quad's top at 6.
      q.y0 = opt.y + line_top + m.ascent + ag.yoff;
      q.x1 = q.x0 + ag.w;
      q.y1 = q.y0 + ag.h;
      q.u0 = ag.x * iw;
      q.v0 = ag.y * ih;
      q.u1 = (ag.x + ag.w) * iw;
      q.v1 = (ag.y + ag.h) * ih;
      q.byte_offset = at;
      out.quads.push_back(q);
    }
    pen_x += face->impl_->advance(g) * scale;
    prev = cp;
  }
  out.width = std::max(widest, pen_x);
  out.lines = lines;
  out.height = line_top + m.ascent + m.descent;
  // This is the generation seen at the start of the pass. If the second pass also met a clear, it
  // differs from the atlas's current one and marks the run as stale.
  out.atlas_generation = gen;
}

FontSet load_font_set(const std::string& dir) {
  FontSet set;
  set.atlas = std::make_shared<GlyphAtlas>();
  set.regular = Font::load_from_file(dir + "/NotoSans-Regular.ttf", set.atlas);
  set.bold = Font::load_from_file(dir + "/NotoSans-Bold.ttf", set.atlas);
  set.symbols = Font::load_from_file(dir + "/NotoSansSymbols2-Regular.ttf", set.atlas);
  if (!set.bold) set.bold = set.regular;
  if (set.regular && set.symbols) set.regular->set_fallback(set.symbols);
  // When bold is only an alias of regular, setting the fallback would replace the symbols face and
  // make regular its own fallback, an endless loop in face_for.
  if (set.bold && set.regular && set.bold != set.regular) set.bold->set_fallback(set.regular);
  return set;
}

}  // namespace zv::text
