// The parsed face behind Font, shared by the shaper and the atlas rasteriser (not public API).
#pragma once

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/text/font.h"

namespace zv::text {

// Code points below this index their glyph through a flat table; the rest through the cmap.
static constexpr char32_t DIRECT_CPS = 0x2700;

struct Font::Impl {
  std::vector<uint8_t> ttf;
  stbtt_fontinfo info{};
  int units_per_em = 1000;
  float em_scale = 1;                            // stbtt_ScaleForMappingEmToPixels(info, 1)
  float ascent_u = 0, descent_u = 0, gap_u = 0;  // unscaled font units, positive
  std::vector<int32_t> direct_glyph;             // -1: not looked up yet
  std::unordered_map<char32_t, int> glyph_of;
  std::unordered_map<uint32_t, int16_t> kern;  // (g1 << 16 | g2) -> unscaled kerning
  std::vector<int16_t> advance_u;              // unscaled advance per glyph index, lazily filled
  std::vector<uint8_t> advance_known;

  int glyph(char32_t cp) {
    if (cp < DIRECT_CPS) {
      int32_t& g = direct_glyph[cp];
      if (g < 0) g = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
      return g;
    }
    auto it = glyph_of.find(cp);
    if (it != glyph_of.end()) return it->second;
    int g = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    glyph_of.emplace(cp, g);
    return g;
  }
  float advance(int g) {
    if (g < 0 || g >= static_cast<int>(advance_u.size())) return 0;
    if (!advance_known[g]) {
      int adv = 0, lsb = 0;
      stbtt_GetGlyphHMetrics(&info, g, &adv, &lsb);
      advance_u[g] = static_cast<int16_t>(std::clamp(adv, -32768, 32767));
      advance_known[g] = 1;
    }
    return advance_u[g];
  }
  float kerning(int g1, int g2) {
    if (g1 <= 0 || g2 <= 0 || g1 > 0xFFFF || g2 > 0xFFFF) return 0;
    uint32_t key = (static_cast<uint32_t>(g1) << 16) | static_cast<uint32_t>(g2);
    auto it = kern.find(key);
    if (it != kern.end()) return it->second;
    int k = stbtt_GetGlyphKernAdvance(&info, g1, g2);
    kern.emplace(key, static_cast<int16_t>(std::clamp(k, -32768, 32767)));
    return static_cast<float>(k);
  }
};

}  // namespace zv::text
