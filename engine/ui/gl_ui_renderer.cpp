#include "engine/ui/gl_ui_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>

#include "engine/gfx/detail/gl_program.h"
#include "engine/ui/gfx_textures.h"
#include "engine/ui/vector_mesh.h"
#include "engine/util/log.h"

namespace zv::ui {

namespace {

constexpr int MAX_QUADS = 16384;  // per draw call (uint16 indices)

const char* VS = R"(#version 300 es
layout(location = 0) in vec4 a_pos_uv;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec4 a_local_half;
layout(location = 3) in vec4 a_radii;
layout(location = 4) in vec4 a_border;
layout(location = 5) in vec4 a_bcolor;
layout(location = 6) in vec2 a_params;
uniform vec2 u_scale;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
flat out vec2 v_half;
flat out vec4 v_radii;
flat out vec4 v_border;
flat out vec4 v_bcolor;
flat out vec2 v_params;
void main() {
  gl_Position = vec4(a_pos_uv.xy * u_scale + vec2(-1.0, 1.0), 0.0, 1.0);
  v_uv = a_pos_uv.zw;
  v_color = a_color;
  v_local = a_local_half.xy;
  v_half = a_local_half.zw;
  v_radii = a_radii;
  v_border = a_border;
  v_bcolor = a_bcolor;
  v_params = a_params;
}
)";

// Four programs, so that a pixel pays only for what its batch draws: pictures and glyphs (one
// texture read), the edges of boxes and their borders, the edges of soft shadows (both from the
// distance to a rounded box), and flat colour (the middles of shapes, and vector meshes with
// their coverage in the vertex alpha). The flat one only passes its colour on, which a software
// rasteriser fills by a fast path of its own (several times faster, into a window without depth
// or stencil).
const char* VS_FLAT = R"(#version 300 es
layout(location = 0) in vec4 a_pos_uv;
layout(location = 1) in vec4 a_color;
uniform vec2 u_scale;
out vec4 v_color;
void main() {
  gl_Position = vec4(a_pos_uv.xy * u_scale + vec2(-1.0, 1.0), 0.0, 1.0);
  v_color = vec4(a_color.rgb * a_color.a, a_color.a);
}
)";

const char* FS_FLAT = R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

const char* FS_IMAGE = R"(#version 300 es
precision highp float;
uniform sampler2D u_tex;
in vec2 v_uv;
in vec4 v_color;
flat in vec2 v_params;
out vec4 o_color;
void main() {
  vec4 t = texture(u_tex, v_uv);
  // Glyphs (mode 1): the atlas's one channel is the coverage of the text colour.
  if (v_params.x > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
  o_color = vec4(t.rgb * t.a, t.a) * vec4(v_color.rgb * v_color.a, v_color.a);
}
)";

// The distance to a box of half size b with corner radii r (top-left, top-right, bottom-right,
// bottom-left), y down, for the two edge programs: put in after their inputs.
const char* SD_BOX = R"(
float sd_box(vec2 p, vec2 b, vec4 r) {
  float rad = p.x > 0.0 ? (p.y > 0.0 ? r.z : r.y) : (p.y > 0.0 ? r.w : r.x);
  rad = min(rad, min(b.x, b.y));
  vec2 q = abs(p) - b + rad;
  return min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - rad;
}
vec4 premul(vec4 c) { return vec4(c.rgb * c.a, c.a); }
)";

// The edges of boxes: the anti-aliased outline and the border inside it.
const char* FS_SHAPE = R"(#version 300 es
precision highp float;
in vec4 v_color;
in vec2 v_local;
flat in vec2 v_half;
flat in vec4 v_radii;
flat in vec4 v_border;
flat in vec4 v_bcolor;
flat in vec2 v_params;
out vec4 o_color;
@SD_BOX@
void main() {
  float d = sd_box(v_local, v_half, v_radii);
  float aa = max(v_params.y, 0.01);
  float outer = clamp(0.5 - d / aa, 0.0, 1.0);
  vec4 c = premul(v_color);
  if (v_border.x + v_border.y + v_border.z + v_border.w > 0.0) {
    // The inner edge: the box shrunk by each side's border, corners shrunk to match.
    vec2 ih = v_half - vec2(v_border.x + v_border.z, v_border.y + v_border.w) * 0.5;
    vec2 ic = vec2(v_border.x - v_border.z, v_border.y - v_border.w) * 0.5;
    vec4 ir = max(v_radii - vec4(max(v_border.x, v_border.y), max(v_border.z, v_border.y),
                                 max(v_border.z, v_border.w), max(v_border.x, v_border.w)), 0.0);
    float inner = ih.x > 0.0 && ih.y > 0.0
                      ? clamp(0.5 - sd_box(v_local - ic, ih, ir) / aa, 0.0, 1.0) : 0.0;
    c = mix(premul(v_bcolor), c, inner);
  }
  o_color = c * outer;
}
)";

// The edges of soft shadows: full strength the blur's width inside the box, fading to its edge.
const char* FS_SHADOW = R"(#version 300 es
precision highp float;
in vec4 v_color;
in vec2 v_local;
flat in vec2 v_half;
flat in vec4 v_radii;
flat in vec2 v_params;
out vec4 o_color;
@SD_BOX@
void main() {
  float d = sd_box(v_local, v_half, v_radii);
  float fade = max(v_params.y, 0.5);
  float a = clamp(-d / fade, 0.0, 1.0);
  a = a * a * (3.0 - 2.0 * a);
  o_color = premul(v_color) * a;
}
)";

}  // namespace

GlUiRenderer::~GlUiRenderer() {
  for (uint32_t p : programs_)
    if (p) glDeleteProgram(p);
  if (!vao_) return;
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteSamplers(1, &nearest_);
  for (auto& [a, t] : atlases_) glDeleteTextures(1, &t.tex);
  for (auto& [id, t] : own_textures_) glDeleteTextures(1, &t);
}

bool GlUiRenderer::init() {
  if (ready()) return true;
  if (!programs_[IMAGE]) programs_[IMAGE] = gfx::make_gl_program(VS, FS_IMAGE, "ui image");
  auto with_sd_box = [](const char* fs) {
    std::string src = fs;
    src.replace(src.find("@SD_BOX@"), 8, SD_BOX);
    return src;
  };
  if (!programs_[SHAPE])
    programs_[SHAPE] = gfx::make_gl_program(VS, with_sd_box(FS_SHAPE).c_str(), "ui shape");
  if (!programs_[SHADOW])
    programs_[SHADOW] = gfx::make_gl_program(VS, with_sd_box(FS_SHADOW).c_str(), "ui shadow");
  if (!programs_[FLAT]) programs_[FLAT] = gfx::make_gl_program(VS_FLAT, FS_FLAT, "ui flat");
  for (uint32_t p : programs_)
    if (!p) return false;
  for (int k = 0; k < KINDS; ++k) u_scale_[k] = glGetUniformLocation(programs_[k], "u_scale");
  u_tex_ = glGetUniformLocation(programs_[IMAGE], "u_tex");

  // Text drawn at its own size samples the atlas texel for texel: the nearest texel is what a
  // linear read at each texel's centre gives, at a quarter of the reads.
  glGenSamplers(1, &nearest_);
  glSamplerParameteri(nearest_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glSamplerParameteri(nearest_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glSamplerParameteri(nearest_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(nearest_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  auto attr = [&](GLuint loc, int n, size_t off) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(off));
  };
  attr(0, 4, offsetof(Vertex, x));
  attr(1, 4, offsetof(Vertex, r));
  attr(2, 4, offsetof(Vertex, lx));
  attr(3, 4, offsetof(Vertex, rad));
  attr(4, 4, offsetof(Vertex, bord));
  attr(5, 4, offsetof(Vertex, br));
  attr(6, 2, offsetof(Vertex, mode));
  std::vector<uint16_t> idx(static_cast<size_t>(MAX_QUADS) * 6);
  for (int q = 0; q < MAX_QUADS; ++q) {
    uint16_t b = static_cast<uint16_t>(q * 4);
    uint16_t* o = &idx[static_cast<size_t>(q) * 6];
    o[0] = b, o[1] = b + 1, o[2] = b + 2, o[3] = b, o[4] = b + 2, o[5] = b + 3;
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  return true;
}

TextureRef GlUiRenderer::upload_rgba(int w, int h, const uint8_t* rgba) {
  if (!ready() || w <= 0 || h <= 0 || w > 8192 || h > 8192 || !rgba) return {};
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  bound_tex_ = 0;
  // Our ids carry bit 31 so they never collide with ids a resolver hands out.
  uint32_t id = 0x80000000u | next_id_++;
  own_textures_[id] = t;
  return {id, 1, w, h};
}

void GlUiRenderer::free_texture(TextureRef t) {
  auto it = own_textures_.find(t.id);
  if (it == own_textures_.end()) return;
  glDeleteTextures(1, &it->second);
  own_textures_.erase(it);
}

bool GlUiRenderer::texture_opaque(const TextureRef& t) const {
  return !resolver && !own_textures_.contains(t.id) && gfx_texture_opaque(t);
}

uint32_t GlUiRenderer::texture_for(const TextureRef& t) {
  auto it = own_textures_.find(t.id);
  if (it != own_textures_.end()) return it->second;
  // Without a resolver of its own the renderer takes engine textures (ui_texture). A texture
  // uploaded on first use is bound by its owner: the open batch must rebind its own at flush.
  bound_tex_ = 0;
  return resolver ? resolver(t) : resolve_gfx_texture(t);
}

uint32_t GlUiRenderer::atlas_texture(const text::GlyphAtlas* a) {
  AtlasTex& at = atlases_[a];
  if (!at.tex) {
    glGenTextures(1, &at.tex);
    glBindTexture(GL_TEXTURE_2D, at.tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    at.version = 0;
  }
  if (at.version != a->version()) {
    glBindTexture(GL_TEXTURE_2D, at.tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (at.version == 0 || at.generation != a->generation()) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, a->width(), a->height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                   a->pixels());
    } else {
      // Only the rows that changed since this renderer's last upload.
      int y0, y1;
      a->rows_changed_since(at.version, y0, y1);
      if (y1 > y0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, a->width(), y1 - y0, GL_RED, GL_UNSIGNED_BYTE,
                        a->pixels() + static_cast<size_t>(y0) * a->width());
    }
    at.version = a->version();
    at.generation = a->generation();
    bound_tex_ = 0;
  }
  return at.tex;
}

void GlUiRenderer::set_scissor(const Rect2& r) {
  if (r.size.x < 0) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  int x0 = static_cast<int>(std::floor(r.left() * scale_)),
      y0 = static_cast<int>(std::floor(r.top() * scale_));
  int x1 = static_cast<int>(std::ceil(r.right() * scale_)),
      y1 = static_cast<int>(std::ceil(r.bottom() * scale_));
  glScissor(x0, fb_h_ - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

namespace {

// The box holding four points.
Rect2 bounds_of(const Vec2 p[4]) {
  float x0 = p[0].x, y0 = p[0].y, x1 = p[0].x, y1 = p[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, p[i].x), y0 = std::min(y0, p[i].y);
    x1 = std::max(x1, p[i].x), y1 = std::max(y1, p[i].y);
  }
  return {{x0, y0}, {x1 - x0, y1 - y0}};
}

// The corners of r through xf, clockwise from its top left.
void place(const Rect2& r, const Transform2D& xf, Vec2 p[4]) {
  p[0] = xf.apply(r.pos), p[1] = xf.apply({r.right(), r.top()}), p[2] = xf.apply(r.end()),
  p[3] = xf.apply({r.left(), r.bottom()});
}

Rect2 unite(const Rect2& a, const Rect2& b) {
  const float x0 = std::min(a.left(), b.left()), y0 = std::min(a.top(), b.top());
  return {{x0, y0}, {std::max(a.right(), b.right()) - x0, std::max(a.bottom(), b.bottom()) - y0}};
}

bool overlap(const Rect2& a, const Rect2& b) {
  return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() &&
         b.top() < a.bottom();
}

constexpr size_t MAX_BOUNDS = 64;  // kept one by one; past this, as one box

float area_of(const Rect2& r) { return r.size.x > 0 && r.size.y > 0 ? r.size.x * r.size.y : 0; }

// Whether r lies wholly inside a (never inside an empty a).
bool within(const Rect2& r, const Rect2& a) {
  return area_of(a) > 0 && r.left() >= a.left() && r.right() <= a.right() && r.top() >= a.top() &&
         r.bottom() <= a.bottom();
}

// Where a rounded box paints at full strength: the two bands clear of its corners' arcs and of
// the fade along its edges (edge wide), across and down, in the box's own coordinates.
struct Bands {
  Rect2 across, down;
};
Bands bands_of(Vec2 center, Vec2 half, const float radius[4], float edge) {
  if (half.x <= 0 || half.y <= 0) return {};
  // As the shader takes them: each corner's radius within the box, and a little more fade so
  // that rounding at its end cannot leave a pixel just short of full strength.
  const float cap = std::min(half.x, half.y), e = edge + 0.02f;
  float r[4];
  for (int i = 0; i < 4; ++i) r[i] = std::clamp(radius[i], 0.0f, cap);
  const Vec2 lo = center - half;
  const float left = std::max({r[0], r[3], e}), right = std::max({r[1], r[2], e});
  const float top = std::max({r[0], r[1], e}), bottom = std::max({r[2], r[3], e});
  return {{{lo.x + left, lo.y + e}, {half.x * 2 - left - right, half.y * 2 - e * 2}},
          {{lo.x + e, lo.y + top}, {half.x * 2 - e * 2, half.y * 2 - top - bottom}}};
}

Bands intersect(const Bands& a, const Bands& b) {
  return {a.across.intersection(b.across), a.down.intersection(b.down)};
}

// The bands of a rect command: a shadow at full strength, or a box's fill inside its border.
Bands solid_bands(const DrawCmd& c) {
  const Vec2 center = c.rect.center(), half = c.rect.size * 0.5f;
  if (c.shadow_blur > 0) return bands_of(center, half, c.radius, std::max(c.shadow_blur, 0.5f));
  const float edge = 0.5f * std::max(c.aa, 0.01f);
  Bands out = bands_of(center, half, c.radius, edge);
  const float* b = c.border;
  if (b[0] + b[1] + b[2] + b[3] <= 0) return out;
  // The border's inner edge, as the shader shrinks the box and its corners.
  const Vec2 ih = half - Vec2{b[0] + b[2], b[1] + b[3]} * 0.5f;
  const Vec2 ic = center + Vec2{b[0] - b[2], b[1] - b[3]} * 0.5f;
  const float ir[4] = {std::max(c.radius[0] - std::max(b[0], b[1]), 0.0f),
                       std::max(c.radius[1] - std::max(b[2], b[1]), 0.0f),
                       std::max(c.radius[2] - std::max(b[2], b[3]), 0.0f),
                       std::max(c.radius[3] - std::max(b[0], b[3]), 0.0f)};
  return intersect(out, bands_of(ic, ih, ir, edge));
}

// What of q lies outside the hole (within q): up to four rects, above, below, left and right of
// it.
int cut_out(const Rect2& q, const Rect2& h, Rect2 out[4]) {
  int n = 0;
  auto keep = [&](const Rect2& r) {
    if (area_of(r) > 0) out[n++] = r;
  };
  keep({q.pos, {q.size.x, h.top() - q.top()}});
  keep({{q.left(), h.bottom()}, {q.size.x, q.bottom() - h.bottom()}});
  keep({{q.left(), h.top()}, {h.left() - q.left(), h.size.y}});
  keep({{h.right(), h.top()}, {q.right() - h.right(), h.size.y}});
  return n;
}

// The smallest full-strength part worth cutting out of a box, a shadow or the two (UI units
// squared): below it the quads more cost more than the pixels saved.
constexpr float MIN_FLAT_AREA = 400;

// A rect command's quad: one pixel beyond the edge so the anti-aliased fringe is drawn.
Rect2 rect_quad(const DrawCmd& c) { return c.rect.grow(1, 1, 1, 1); }

Rect2 placed_bounds(const DrawCmd& c) {
  Vec2 p[4];
  place(rect_quad(c), c.xform, p);
  return bounds_of(p);
}

}  // namespace

GlUiRenderer::Vertex GlUiRenderer::rect_vertex(const DrawCmd& c) {
  Vertex proto{};
  proto.r = c.color.r, proto.g = c.color.g, proto.b = c.color.b, proto.a = c.color.a;
  proto.hw = c.rect.size.x * 0.5f, proto.hh = c.rect.size.y * 0.5f;
  for (int i = 0; i < 4; ++i) proto.rad[i] = c.radius[i], proto.bord[i] = c.border[i];
  proto.br = c.border_color.r, proto.bg = c.border_color.g, proto.bb = c.border_color.b,
  proto.ba = c.border_color.a;
  proto.param = c.shadow_blur > 0 ? c.shadow_blur : c.aa;
  return proto;
}

void GlUiRenderer::push_piece(Batch& b, const DrawCmd& c, const Vertex& proto, const Rect2& r) {
  const Vec2 ctr = c.rect.center();
  const Vec2 corner[4] = {r.pos, {r.right(), r.top()}, r.end(), {r.left(), r.bottom()}};
  Vec2 p[4], local[4];
  place(r, c.xform, p);
  for (int i = 0; i < 4; ++i) local[i] = corner[i] - ctr;
  const Vec2 uv[4] = {};
  push_quad(b, p, uv, proto, local);
}

// A software rasteriser shades blocks of 4 x 4 pixels: the cut lands on their edges (rounded
// inwards), or the blocks it crosses would be shaded once for the flat part and again for the
// rest.
Rect2 GlUiRenderer::on_pixel_blocks(const Rect2& r, const Transform2D& xf) const {
  constexpr float BLOCK = 4;
  if (xf.a == 0 || xf.d == 0) return r;
  const Vec2 p0 = xf.apply(r.pos) * scale_, p1 = xf.apply(r.end()) * scale_;
  const float x0 = std::ceil(std::min(p0.x, p1.x) / BLOCK) * BLOCK,
              x1 = std::floor(std::max(p0.x, p1.x) / BLOCK) * BLOCK;
  const float y0 = std::ceil(std::min(p0.y, p1.y) / BLOCK) * BLOCK,
              y1 = std::floor(std::max(p0.y, p1.y) / BLOCK) * BLOCK;
  if (x1 <= x0 || y1 <= y0) return {};
  // Back through the transform (a scale and a shift on each axis).
  auto back_x = [&](float px) { return (px / scale_ - xf.tx) / xf.a; };
  auto back_y = [&](float py) { return (py / scale_ - xf.ty) / xf.d; };
  const float ux0 = back_x(x0), ux1 = back_x(x1), uy0 = back_y(y0), uy1 = back_y(y1);
  return {{std::min(ux0, ux1), std::min(uy0, uy1)}, {std::abs(ux1 - ux0), std::abs(uy1 - uy0)}};
}

// The part of a full-strength cross (its bands across and down) worth drawing flat: the larger
// band, on whole pixel blocks when the transform keeps axes; empty when too small.
Rect2 GlUiRenderer::flat_part(const Rect2& across, const Rect2& down, const Transform2D& xf) const {
  Rect2 hole = area_of(across) >= area_of(down) ? across : down;
  if (xf.axis_aligned()) hole = on_pixel_blocks(hole, xf);
  return area_of(hole) >= MIN_FLAT_AREA ? hole : Rect2{};
}

// Part r of c's rect (UI units, before its transform) in one straight colour, by the flat
// program; what it covers on screen (UI units), for the batches of what is drawn around it.
Rect2 GlUiRenderer::push_flat(const DrawCmd& c, const Color& color, const Rect2& r) {
  Vec2 p[4];
  place(r, c.xform, p);
  if (color.a > 0) {
    Vertex flat{};
    flat.r = color.r, flat.g = color.g, flat.b = color.b, flat.a = color.a;
    push_piece(batch_for(FLAT, 0, bounds_of(p)), c, flat, r);
  }
  // Turned, its bounds take in more than it covers.
  return c.xform.axis_aligned() ? bounds_of(p) : Rect2{};
}

// A square-cornered box without a border whose edges lie on whole pixels and fade over at most
// one: the distance shader would cover each pixel wholly or not at all, as a flat quad does.
bool GlUiRenderer::is_plain_pixel_box(const DrawCmd& c) const {
  if (c.shadow_blur > 0 || !c.xform.axis_aligned()) return false;
  for (int i = 0; i < 4; ++i)
    if (c.radius[i] > 0 || c.border[i] > 0) return false;
  const float px = std::max(std::abs(c.xform.a), std::abs(c.xform.d)) * scale_;
  if (!(std::max(c.aa, 0.01f) * px <= 1)) return false;
  const Vec2 p0 = c.xform.apply(c.rect.pos) * scale_, p1 = c.xform.apply(c.rect.end()) * scale_;
  auto whole = [](float v) { return std::abs(v - std::round(v)) < 1e-3f; };
  return whole(p0.x) && whole(p0.y) && whole(p1.x) && whole(p1.y);
}

// A box or a shadow: what lies at full strength drawn flat, the edges and corners around it by
// the distance shader. The flat part goes first: the edges never lie under it, and so it can
// join the flat batch of a panel it lies in, past the batch of that panel's edges.
void GlUiRenderer::push_rect(const DrawCmd& c) {
  const Rect2 box = placed_bounds(c);
  if (!overlap(box, visible_)) return;
  if (shortcuts && is_plain_pixel_box(c)) {
    push_flat(c, c.color, c.rect);
    return;
  }
  const Bands solid = solid_bands(c);
  const Rect2 hole = shortcuts && c.color.a >= 0 && c.color.a <= 1
                         ? flat_part(solid.across, solid.down, c.xform)
                         : Rect2{};
  const Vertex proto = rect_vertex(c);
  if (area_of(hole) <= 0) {
    push_piece(batch_for(edge_kind(c), 0, box), c, proto, rect_quad(c));
    return;
  }
  const Rect2 spared = push_flat(c, c.color, hole);
  Batch& b = batch_for(edge_kind(c), 0, box, spared);
  Rect2 pieces[4];
  const int n = cut_out(rect_quad(c), hole, pieces);
  for (int i = 0; i < n; ++i) push_piece(b, c, proto, pieces[i]);
}

bool GlUiRenderer::push_shadowed_box(const DrawCmd& shadow, const DrawCmd& box) {
  // A panel's drop shadow lies under most of the panel at full strength: there the two blend to
  // one colour, drawn once as a flat quad, and each is drawn only around it.
  if (!shortcuts || !(shadow.shadow_blur > 0) || box.type != DrawCmdType::rect ||
      box.shadow_blur > 0 || shadow.xform != box.xform)
    return false;
  const Color s = shadow.color, f = box.color;
  if (!(s.a >= 0 && s.a <= 1 && f.a >= 0 && f.a <= 1)) return false;
  const Bands both = intersect(solid_bands(shadow), solid_bands(box));
  const Rect2 hole = flat_part(both.across, both.down, box.xform);
  if (area_of(hole) <= 0) return false;
  const Rect2 ba = placed_bounds(shadow), bb = placed_bounds(box);
  if (!overlap(ba, visible_) && !overlap(bb, visible_)) return true;
  // The box over its shadow: the box's colour plus the shadow through the rest.
  const float a = f.a + (1 - f.a) * s.a;
  const Color mixed = a > 0 ? Color{(f.r * f.a + (1 - f.a) * s.r * s.a) / a,
                                    (f.g * f.a + (1 - f.a) * s.g * s.a) / a,
                                    (f.b * f.a + (1 - f.a) * s.b * s.a) / a, a}
                            : TRANSPARENT;
  const Rect2 spared = push_flat(box, mixed, hole);
  // The shadow's edges, then the box's over them (a batch after the shadow's).
  Rect2 pieces[4];
  for (const DrawCmd* c : {&shadow, &box}) {
    Batch& b = batch_for(edge_kind(*c), 0, c == &shadow ? ba : bb, spared);
    const Vertex proto = rect_vertex(*c);
    const int n = cut_out(rect_quad(*c), hole, pieces);
    for (int i = 0; i < n; ++i) push_piece(b, *c, proto, pieces[i]);
  }
  return true;
}

void GlUiRenderer::draw_batch(Batch& b) {
  if (b.verts.empty()) return;
  if (b.kind != bound_kind_) {
    glUseProgram(programs_[b.kind]);
    bound_kind_ = b.kind;
  }
  if (b.kind == IMAGE && b.tex != bound_tex_) {
    glBindTexture(GL_TEXTURE_2D, b.tex);
    bound_tex_ = b.tex;
  }
  if (b.kind == IMAGE && b.nearest != bound_nearest_) {
    glBindSampler(0, b.nearest ? nearest_ : 0);
    bound_nearest_ = b.nearest;
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.verts.size() * sizeof(Vertex)),
               b.verts.data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.verts.size() / 4 * 6), GL_UNSIGNED_SHORT,
                 nullptr);
  ++draw_calls_;
  b.verts.clear();
}

void GlUiRenderer::flush() {
  for (int i = 0; i < open_; ++i) draw_batch(batches_[i]);
  open_ = 0;
}

GlUiRenderer::Batch& GlUiRenderer::batch_for(int kind, uint32_t tex, const Rect2& bounds,
                                             const Rect2& spared, bool nearest) {
  // A margin for anti-aliased fringes and glyphs snapped to whole pixels.
  const Rect2 r = bounds.grow(1, 1, 1, 1);
  auto note = [&](Batch& b) -> Batch& {
    if (b.bounds.size() < MAX_BOUNDS) {
      b.bounds.push_back({r, spared});
    } else {
      b.spill = b.spilled ? unite(b.spill, r) : r;
      b.spilled = true;
    }
    return b;
  };
  auto overlaps = [&](const Batch& b) {
    if (b.spilled && overlap(b.spill, r)) return true;
    for (const Bound& o : b.bounds)
      if (overlap(o.outer, r) && !within(r, o.spared)) return true;
    return false;
  };
  // The latest open batch that draws this, when nothing of the batches after it lies under the
  // command (their order against it then does not show).
  for (int i = open_ - 1; i >= 0; --i) {
    Batch& b = batches_[i];
    if (b.kind == kind && (kind != IMAGE || (b.tex == tex && b.nearest == nearest))) return note(b);
    if (overlaps(b)) break;
  }
  if (open_ == OPEN) {  // the earliest is drawn to make room
    draw_batch(batches_[0]);
    std::rotate(batches_, batches_ + 1, batches_ + OPEN);
    --open_;
  }
  Batch& b = batches_[open_++];
  b.kind = kind;
  b.tex = tex;
  b.nearest = nearest;
  b.verts.clear();
  b.bounds.clear();
  b.spilled = false;
  return note(b);
}

void GlUiRenderer::make_room(Batch& b) {
  if (b.verts.size() / 4 < static_cast<size_t>(MAX_QUADS)) return;
  // A full batch is drawn with every batch before it, so that order holds; all stay open.
  for (Batch* x = batches_; x <= &b; ++x) draw_batch(*x);
}

void GlUiRenderer::push_quad(Batch& b, const Vec2 p[4], const Vec2 uv[4], const Vertex& proto,
                             const Vec2 local[4]) {
  make_room(b);
  for (int i = 0; i < 4; ++i) {
    Vertex v = proto;
    v.x = p[i].x, v.y = p[i].y, v.u = uv[i].x, v.v = uv[i].y;
    v.lx = local[i].x, v.ly = local[i].y;
    b.verts.push_back(v);
  }
  ++quads_;
}

void GlUiRenderer::push_path(const DrawList& dl, const DrawCmd& c) {
  mesh_.clear();
  tessellate_path(dl, c, scale_, mesh_);
  if (mesh_.empty()) return;
  Vec2 lo = mesh_[0].pos, hi = mesh_[0].pos;
  for (const VectorVertex& m : mesh_) {
    lo.x = std::min(lo.x, m.pos.x), lo.y = std::min(lo.y, m.pos.y);
    hi.x = std::max(hi.x, m.pos.x), hi.y = std::max(hi.y, m.pos.y);
  }
  const Rect2 box{lo, hi - lo};
  if (!overlap(box, visible_)) return;
  Batch& b = batch_for(FLAT, 0, box);
  Vertex v{};
  v.r = c.color.r, v.g = c.color.g, v.b = c.color.b;
  for (size_t i = 0; i + 4 <= mesh_.size(); i += 4) {
    make_room(b);
    for (size_t j = i; j < i + 4; ++j) {
      v.x = mesh_[j].pos.x, v.y = mesh_[j].pos.y;
      v.a = c.color.a * mesh_[j].coverage;
      b.verts.push_back(v);
    }
    ++quads_;
  }
}

void GlUiRenderer::render(const DrawList& dl, int fb_w, int fb_h, float scale) {
  if (!ready() || fb_w <= 0 || fb_h <= 0) return;
  fb_w_ = fb_w, fb_h_ = fb_h, scale_ = scale;
  draw_calls_ = quads_ = 0;
  glViewport(0, 0, fb_w, fb_h);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (int k = KINDS - 1; k >= 0; --k) {  // ends on the image program
    glUseProgram(programs_[k]);
    glUniform2f(u_scale_[k], 2.0f * scale / static_cast<float>(fb_w),
                -2.0f * scale / static_cast<float>(fb_h));
  }
  glUniform1i(u_tex_, 0);  // the image program is in use
  bound_kind_ = IMAGE;
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  bound_tex_ = 0;
  glBindSampler(0, 0);
  bound_nearest_ = false;
  open_ = 0;
  // What can show: the clip in force within the view. Commands wholly outside it (a scrolled
  // log's far lines) are skipped.
  const Rect2 view{{0, 0}, {fb_w / scale, fb_h / scale}};
  visible_ = view;
  for (size_t ci = 0; ci < dl.cmds.size(); ++ci) {
    const DrawCmd& c = dl.cmds[ci];
    switch (c.type) {
      case DrawCmdType::clip_push:
      case DrawCmdType::clip_pop:
        flush();
        set_scissor(c.rect);
        visible_ = c.rect.size.x < 0 ? view : view.intersection(c.rect);
        break;
      case DrawCmdType::rect: {
        if (ci + 1 < dl.cmds.size() && push_shadowed_box(c, dl.cmds[ci + 1])) {
          ++ci;
          break;
        }
        push_rect(c);
        break;
      }
      case DrawCmdType::texture: {
        Vec2 p[4];
        place(c.rect, c.xform, p);
        const Rect2 box = bounds_of(p);
        if (!overlap(box, visible_)) break;
        uint32_t t = texture_for(c.texture);
        if (!t) break;
        Vertex proto{};
        proto.r = c.color.r, proto.g = c.color.g, proto.b = c.color.b, proto.a = c.color.a;
        const Rect2& u = c.uv;
        Vec2 uv[4] = {u.pos, {u.right(), u.top()}, u.end(), {u.left(), u.bottom()}};
        Vec2 local[4] = {};
        push_quad(batch_for(IMAGE, t, box), p, uv, proto, local);
        break;
      }
      case DrawCmdType::path: push_path(dl, c); break;
      case DrawCmdType::glyphs: {
        if (!c.atlas || c.glyph_count == 0) break;
        const std::span<const text::GlyphQuad> quads(dl.glyphs.data() + c.glyph_begin,
                                                     c.glyph_count);
        Rect2 box{{quads[0].x0, quads[0].y0}, {0, 0}};
        for (const text::GlyphQuad& q : quads)
          box = unite(box, {{q.x0, q.y0}, {q.x1 - q.x0, q.y1 - q.y0}});
        Vec2 corners[4];
        place(box, c.xform, corners);
        const Rect2 placed = bounds_of(corners);
        if (!overlap(placed, visible_)) break;
        const uint32_t tex = atlas_texture(c.atlas);
        Vertex proto{};
        proto.r = c.color.r, proto.g = c.color.g, proto.b = c.color.b, proto.a = c.color.a;
        proto.mode = 1;
        Vec2 local[4] = {};
        // At its own size, a glyph pixel to a pixel (and snapped to whole pixels below), text
        // reads the nearest texel.
        const Transform2D& xf = c.xform;
        const bool own_size = shortcuts && xf.axis_aligned() &&
                              std::abs(std::abs(xf.a * scale) - 1) < 1e-4f &&
                              std::abs(std::abs(xf.d * scale) - 1) < 1e-4f;
        Batch& b = batch_for(IMAGE, tex, placed, {}, own_size);
        for (const text::GlyphQuad& q : quads) {
          Vec2 p[4] = {c.xform.apply({q.x0, q.y0}), c.xform.apply({q.x1, q.y0}),
                       c.xform.apply({q.x1, q.y1}), c.xform.apply({q.x0, q.y1})};
          // Glyph bitmaps were rasterised at the drawn size: land them on whole pixels.
          if (c.xform.axis_aligned()) {
            float dx = std::round(p[0].x * scale) / scale - p[0].x,
                  dy = std::round(p[0].y * scale) / scale - p[0].y;
            for (auto& v : p) v.x += dx, v.y += dy;
          }
          Vec2 uv[4] = {{q.u0, q.v0}, {q.u1, q.v0}, {q.u1, q.v1}, {q.u0, q.v1}};
          push_quad(b, p, uv, proto, local);
        }
        break;
      }
    }
  }
  flush();
  glDisable(GL_SCISSOR_TEST);
  glBindSampler(0, 0);
  glBindVertexArray(0);
}

}  // namespace zv::ui
