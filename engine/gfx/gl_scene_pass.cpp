// The scene pass: meshes and instance matrices sent to the GPU, per-frame and per-material
// uniforms, and the batched draw of a queue.
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/gfx/detail/gl_program.h"
#include "engine/gfx/detail/gl_renderer_impl.h"
#include "engine/gfx/detail/gl_shaders.h"
#include "engine/gfx/detail/gl_textures.h"
#include "engine/gfx/render_rules.h"

namespace zv::gfx::gl_impl {

namespace {

// Caps the local lights (omni and spot together). Directional lights do not count towards it, and
// local lights past the eighth in list order are ignored.
constexpr int MAX_LIGHTS = 8;

// A light the scene shader lights by its diffuse term alone (NUM_SMALL_LIGHTS).
bool small_light(const LightItem& li) {
  // Both the counting in scene_pass and the packing in set_frame_uniforms ask this, and they must
  // get the same answer: the shader variant is built for the counted numbers.
  return takes_diffuse_light_path(li.type == LightType::omni, li.range, li.attenuation);
}
// pos 3, normal 3, uv 2, colour 4, tangent 4 (all zero without tangents)
constexpr int VERTEX_FLOATS = 16;
// 16 floats of 4 bytes make 64. The byte offsets in surface_gpu follow from the layout: normal at
// 12, uv at 24, colour at 32, tangent at 48.
constexpr GLsizei VERTEX_STRIDE = VERTEX_FLOATS * sizeof(float);

}  // namespace

GLuint GlRendererImpl::texture(TextureId id, bool& has_mips, TextureOptions& opts) {
  // Passing the frame's counter lets texture uploads add to the same total as mesh uploads.
  return ensure_gl_texture(id, &has_mips, &stats_.uploads, &opts);
}

// Returns the GPU copy of a surface, uploading it again only when the mesh's version has moved on.
// The pointer leads into mesh.gpu, so it lasts until that vector is resized. Null means there is
// nothing to draw.
const Mesh::GpuSurface* GlRendererImpl::surface_gpu(const Mesh& mesh, uint32_t s) {
  if (mesh.gpu.size() != mesh.surfaces.size()) mesh.gpu.resize(mesh.surfaces.size());
  s = mesh.buffer_surface(s);  // surfaces sharing arrays share one upload
  Mesh::GpuSurface& g = mesh.gpu[s];
  if (g.vao && g.version == mesh.version()) return &g;
  const SurfaceArrays& a = mesh.surfaces[s].data();
  // Checked before any GL object is made, so the fill loop below can index each non-empty array by
  // vertex.
  if (!a.is_consistent() || a.positions.empty()) return nullptr;
  // The vertex array must be bound before the index buffer, because it records that binding
  // together with the attribute layout. This set-up is therefore needed once per surface.
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    const char* off = nullptr;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, VERTEX_STRIDE, off);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, VERTEX_STRIDE, off + 12);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, VERTEX_STRIDE, off + 24);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, VERTEX_STRIDE, off + 32);
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, VERTEX_STRIDE, off + 48);
    // Attributes 4 to 7 are the four columns of the instance matrix and advance once per instance.
    // Their pointers are left to bind_instances, since they change with each batch.
    for (int i = 0; i < 4; ++i) {
      glEnableVertexAttribArray(4 + i);
      glVertexAttribDivisor(4 + i, 1);
    }
  } else {
    // Binding the vertex array brings its index buffer back, but the GL_ARRAY_BUFFER binding is
    // not part of it and has to be made again for the glBufferData below.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  }
  size_t n = a.positions.size();
  verts_.resize(n * VERTEX_FLOATS);
  for (size_t i = 0; i < n; ++i) {
    float* v = &verts_[i * VERTEX_FLOATS];
    const Vec3& p = a.positions[i];
    Vec3 nn = a.normals.empty() ? Vec3{0, 1, 0} : a.normals[i];
    Vec2 uv = a.uvs.empty() ? Vec2{} : a.uvs[i];
    Color c = a.colors.empty() ? Color{} : a.colors[i];
    Tangent t = a.tangents.empty() ? Tangent{{}, 0} : a.tangents[i];
    // Reduced to -1, 0 or 1. Zero is kept apart, since it marks a vertex without a tangent.
    float sign = t.sign < 0 ? -1.0f : t.sign > 0 ? 1.0f : 0.0f;
    float vals[VERTEX_FLOATS] = {p.x, p.y, p.z, nn.x, nn.y,    nn.z,    uv.x,    uv.y,
                                 c.r, c.g, c.b, c.a,  t.dir.x, t.dir.y, t.dir.z, sign};
    std::memcpy(v, vals, sizeof(vals));
  }
  glBufferData(GL_ARRAY_BUFFER, verts_.size() * sizeof(float), verts_.data(), GL_DYNAMIC_DRAW);
  idx_.clear();
  // A surface without indices gets 0, 1, 2 and so on, so draw_queue can use the indexed call for
  // every mesh.
  if (a.indices.empty()) {
    idx_.resize(n);
    for (size_t i = 0; i < n; ++i) idx_[i] = (uint32_t)i;
  } else {
    idx_ = a.indices;
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx_.size() * 4, idx_.data(), GL_DYNAMIC_DRAW);
  g.count = (uint32_t)idx_.size();
  // Stamped after both buffers are filled; the early return above relies on it.
  g.version = mesh.version();
  ++stats_.uploads;
  return &g;
}

// Every matrix of the frame in one buffer, in queue order: a batch is a run of items.
void GlRendererImpl::upload_instances(const DrawList& l) {
  // Labels take a slot as well, although they are not batched, so that queue offset plus item
  // index always finds an item's matrix. With 3 opaque and 2 transparent items the offsets start
  // 0, 3, 5.
  inst_.clear();
  const std::vector<DrawItem>* qs[5] = {&l.opaque, &l.transparent, &l.additive, &l.overlay,
                                        &l.shadow_casters};
  for (int q = 0; q < 5; ++q) {
    offset_[q] = inst_.size() / 16;
    for (const DrawItem& it : *qs[q]) inst_.insert(inst_.end(), it.world.m, it.world.m + 16);
  }
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  glBufferData(GL_ARRAY_BUFFER, inst_.size() * sizeof(float), inst_.data(), GL_STREAM_DRAW);
}

// Points the instance attributes at the matrix numbered first; at 64 bytes each, first = 10 starts
// at byte 640. GL ES 3.0 has no base-instance draw, so the pointers move instead. They are stored
// in the bound vertex array, which must therefore be the mesh's own.
void GlRendererImpl::bind_instances(size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  const char* base = reinterpret_cast<const char*>(first * 64);
  for (int i = 0; i < 4; ++i)
    glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, 64, base + i * 16);
}

// Opaque geometry into the multisampled target (or straight into the texture without
// multisampling), then the sky behind it; after the resolve, the blended queues at the resolved
// size (soft-edged sprites, labels and effects gain nothing from samples).
void GlRendererImpl::scene_pass(const DrawList& l, int w3, int h3) {
  ensure_scene_targets(w3, h3);
  Target& t = scene_msaa_.fbo ? scene_msaa_ : scene_tex_;
  // Without a target the frame goes on as one with no scene: the flag is cleared for the passes
  // that follow.
  if (!t.fbo) {
    fs_.scene = false;
    return;
  }
  // Comes before the shadow pass because the casters' matrices are in the same buffer, as its last
  // queue.
  upload_instances(l);
  const bool shadow = l.shadow.enabled && !l.shadow_casters.empty();
  if (shadow) {
    ensure_shadow_map();
    shadow_used_ = true;
    shadow_pass(l);
    end_pass(RenderPass::shadow);
  }
  uint32_t local = 0, small = 0;
  bool spot = false, falloff_one = true;
  for (const LightItem& li : l.lights) {
    // Skips lights once eight local ones are counted, in list order. set_frame_uniforms picks its
    // lights by the same rule.
    if (li.type == LightType::directional || local + small == MAX_LIGHTS) continue;
    const bool s = small_light(li);
    (s ? small : local) += 1;
    spot = spot || li.type == LightType::spot;
    // Stays true only while every light on the full path has attenuation 1; small lights have no
    // say in it.
    falloff_one = falloff_one && (s || li.attenuation == 1.0f);
  }
  const Environment& env = fs_.env;
  // The switches shared by all lit materials this frame, with the two light counts packed into bit
  // fields. They become part of the program key, so a change in the number of lights can select,
  // and on first use compile, another variant. FALLOFF_ONE needs at least one full light, which
  // avoids a needless variant without any.
  frame_features_ =
      (shadow ? shaders::SHADOW : 0u) |
      (env.reflection_source == ReflectionSource::sky ? shaders::REFLECT_SKY : 0u) |
      (env.fog_enabled ? shaders::FOG : 0u) | (l.directional >= 0 ? shaders::DIR_LIGHT : 0u) |
      (spot ? shaders::SPOT_LIGHTS : 0u) | (local > 0 && falloff_one ? shaders::FALLOFF_ONE : 0u) |
      local << shaders::NUM_LIGHTS_SHIFT | small << shaders::NUM_SMALL_LIGHTS_SHIFT;
  frame_list_ = &l;
  // GL may have another program bound by now, so the first item must bind its own again.
  cur_ = nullptr;

  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glViewport(0, 0, w3, h3);
  // glClear obeys the depth and colour masks, so both are opened before it.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Has to follow the full clear, which would wipe the masked areas, and precede the first draw.
  mask_cover(w3, h3);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  if (shadow) {
    // Unit 4 is the one use_scene_program gives u_shadow_map. Materials use units 0 to 3 and 5, so
    // one binding lasts for the whole pass.
    glActiveTexture(GL_TEXTURE4);
    glBindTexture(GL_TEXTURE_2D, shadow_tex_);
    glActiveTexture(GL_TEXTURE0);
  }
  glDisable(GL_BLEND);
  draw_queue(l.opaque, offset_[0], false);
  // Comes after the opaque queue so that pixels already covered by geometry need no sky.
  sky_behind(w3, h3);
  end_pass(RenderPass::opaque);
  // Also decides whether depth is resolved: only the blended queues read it afterwards.
  const bool blended = !l.transparent.empty() || !l.additive.empty() || !l.overlay.empty();
  if (scene_msaa_.fbo) {
    resolve_scene(blended);
    end_pass(RenderPass::resolve);
  }

  if (blended) {
    glBindFramebuffer(GL_FRAMEBUFFER, scene_tex_.fbo);
    glViewport(0, 0, w3, h3);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    // Blended items are tested against opaque depth but write none, so they cannot hide one
    // another; their order in the queue decides how they layer.
    glDepthMask(GL_FALSE);
    draw_queue(l.transparent, offset_[1], false);
    draw_queue(l.additive, offset_[2], false);
    // Overlay items show through the world, in queue order.
    glDisable(GL_DEPTH_TEST);
    draw_queue(l.overlay, offset_[3], true);
    end_pass(RenderPass::blended);
  }
  // Puts back the state that later passes would trip over; with the depth mask left off, a depth
  // clear would do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
  // The list belongs to the caller and is only borrowed for this pass.
  frame_list_ = nullptr;
}

// Depth at the near plane where the UI will cover the world: the depth test then rejects every
// fragment there before it is shaded. The rects shrink to whole pixels of the scene's target.
void GlRendererImpl::mask_cover(int w3, int h3) {
  if (cover_.empty()) return;
  // From output pixels to target pixels: a 1920x1080 output at render scale 0.5 has a 960x540
  // target, so both factors are 0.5.
  const float sx = (float)w3 / (float)out_w_, sy = (float)h3 / (float)out_h_;
  glEnable(GL_SCISSOR_TEST);
  glClearDepthf(0.0f);
  for (const PixelRect& r : cover_) {
    // Starts round up and ends round down, so a partly covered pixel is still shaded. At factor
    // 0.5, x = 101 and w = 200 span 50.5 to 150.5 and mask columns 51 to 149.
    const int x0 = std::max(0, (int)std::ceil(r.x * sx));
    const int x1 = std::min(w3, (int)std::floor((r.x + r.w) * sx));
    // GL counts rows from the bottom.
    const int y0 = std::max(0, (int)std::ceil((out_h_ - r.y - r.h) * sy));
    const int y1 = std::min(h3, (int)std::floor((out_h_ - r.y) * sy));
    // A rect thinner than a pixel can end up empty or inverted. glScissor rejects a negative size
    // and keeps the previous box, so the clear would hit the wrong area.
    if (x1 <= x0 || y1 <= y0) continue;
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  // The clear depth is global state, and the next full clear of a depth buffer expects the far
  // plane.
  glClearDepthf(1.0f);
  glDisable(GL_SCISSOR_TEST);
}

// Colour and (for blended passes to test against) depth; the samples are dropped afterwards.
void GlRendererImpl::resolve_scene(bool depth) {
  const int w = scene_tex_.w, h = scene_tex_.h;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_msaa_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_tex_.fbo);
  // GL ES 3.0 resolves samples only between identical rectangles, so both targets must have the
  // same size; any scaling is left for later.
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  if (depth) glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  const GLenum gone[2] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
  // Must come after both blits and while the multisampled target is still bound for reading. It
  // tells the driver that the samples need not be kept.
  glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 2, gone);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

namespace {

// The switches a material needs; lighting switches only matter when it is lit.
uint32_t material_features(const Material& m) {
  uint32_t f = 0;
  if (is_valid(m.albedo_texture)) f |= shaders::ALBEDO_TEX;
  if (m.vertex_color_use_as_albedo) f |= shaders::VERTEX_COLOR;
  if (m.transparency == Transparency::alpha_scissor) f |= shaders::ALPHA_SCISSOR;
  // Returns before the lighting switches, so unshaded materials that differ only in their lighting
  // settings share one program.
  if (m.shading == Shading::unshaded) return f | shaders::UNSHADED;
  if (is_valid(m.normal_texture)) f |= shaders::NORMAL_MAP;
  // One switch covers both textures; u_mr_use tells the shader which of them is present.
  if (is_valid(m.metallic_texture) || is_valid(m.roughness_texture)) f |= shaders::MR_TEX;
  if (is_valid(m.occlusion_texture) && m.occlusion_strength > 0) f |= shaders::OCCLUSION_TEX;
  // With zero energy the emission adds nothing, so the cheaper variant is used.
  if (m.emission_enabled && m.emission_energy != 0) {
    f |= shaders::EMISSION;
    if (is_valid(m.emission_texture)) f |= shaders::EMISSION_TEX;
  }
  if (m.clearcoat_enabled && m.clearcoat > 0) f |= shaders::CLEARCOAT;
  if (m.rim_enabled && m.rim > 0) f |= shaders::RIM;
  return f;
}

}  // namespace

// Switches to the program for these material switches plus the frame's; false when it does
// not build. A program's per-frame uniforms are set the first time it is used in a frame.
bool GlRendererImpl::use_scene_program(uint32_t features) {
  // Unshaded programs depend on the frame's fog alone, so a change of lights or shadow does not
  // multiply their variants.
  const uint32_t frame_bits =
      features & shaders::UNSHADED ? frame_features_ & shaders::FOG : frame_features_;
  const uint32_t bits = features | frame_bits;
  auto it = scene_progs_.find(bits);
  if (it == scene_progs_.end()) {
    // The entry is stored before the build and stays if it fails, so a broken variant is not
    // compiled again for every item.
    it = scene_progs_.emplace(bits, SceneProgram{}).first;
    SceneProgram& sp = it->second;
    Program& p = sp.p;
    p.id = make_gl_program(shaders::SCENE_VS, shaders::scene_fs(bits).c_str(), "gfx");
    if (p.id) {
      sp.sl = {p.loc("u_view"),      p.loc("u_proj"),
               p.loc("u_billboard"), p.loc("u_fixed_size"),
               p.loc("u_albedo"),    p.loc("u_metallic"),
               p.loc("u_roughness"), p.loc("u_specular"),
               p.loc("u_mr_use"),    p.loc("u_normal_scale"),
               p.loc("u_emission"),  p.loc("u_clearcoat"),
               p.loc("u_rim"),       p.loc("u_alpha_scissor"),
               p.loc("u_additive"),  p.loc("u_occlusion_strength")};
      glUseProgram(p.id);
      // Texture units are fixed for the life of the program, so they are set once here. bind_tex
      // and the shadow binding in scene_pass must use the same numbers.
      glUniform1i(p.loc("u_albedo_tex"), 0);
      glUniform1i(p.loc("u_mr_tex"), 1);
      glUniform1i(p.loc("u_normal_tex"), 2);
      glUniform1i(p.loc("u_emission_tex"), 3);
      glUniform1i(p.loc("u_shadow_map"), 4);
      glUniform1i(p.loc("u_occlusion_tex"), 5);
    }
  }
  SceneProgram& sp = it->second;
  // Leaves cur_ and the bound program as they were, so the caller can skip the batch and carry on.
  if (!sp.p.id) return false;
  if (cur_ != &sp) {
    glUseProgram(sp.p.id);
    cur_ = &sp;
  }
  // A program's uniforms outlive the frame, so the stamp decides when they are out of date.
  // Programs not used this frame cost nothing.
  if (sp.frame != frame_) {
    set_frame_uniforms(sp);
    sp.frame = frame_;
  }
  return true;
}

// Needs sp's program to be bound, since glUniform writes to the current one, and frame_list_ to be
// set, which holds only inside scene_pass.
void GlRendererImpl::set_frame_uniforms(SceneProgram& sp) {
  const DrawList& l = *frame_list_;
  const Environment& env = fs_.env;
  Program& p = sp.p;
  glUniformMatrix4fv(sp.sl.view, 1, GL_FALSE, l.view.view.m);
  glUniformMatrix4fv(sp.sl.proj, 1, GL_FALSE, l.view.proj.m);
  glUniform3f(p.loc("u_cam_pos"), l.view.position.x, l.view.position.y, l.view.position.z);
  set_sky_uniforms(p, env);
  Color amb = srgb_to_linear(env.ambient_color);
  // A disabled ambient source zeroes the flat colour here and the sky's energy below.
  float e = env.ambient_source == AmbientSource::disabled ? 0.0f : env.ambient_energy;
  glUniform3f(p.loc("u_amb_color"), amb.r * e, amb.g * e, amb.b * e);
  glUniform2f(p.loc("u_amb_sky"),
              env.ambient_source == AmbientSource::sky
                  ? std::clamp(env.ambient_sky_contribution, 0.0f, 1.0f)
                  : 0.0f,
              env.ambient_source == AmbientSource::disabled ? 0.0f : env.ambient_energy);
  Color fog = srgb_to_linear(env.fog_color);
  glUniform4f(p.loc("u_fog"), fog.r, fog.g, fog.b, env.fog_enabled ? 1.0f : 0.0f);
  glUniform3f(p.loc("u_fog_params"), std::max(0.0f, env.fog_density), env.fog_depth_begin,
              env.fog_depth_end);

  int dir = l.directional;
  // Without a directional light these uniforms keep old values, which is harmless because the
  // variant is then built without DIR_LIGHT.
  if (dir >= 0) {
    const LightItem& s = l.lights[dir];
    glUniform3f(p.loc("u_dir_dir"), s.direction.x, s.direction.y, s.direction.z);
    glUniform3f(p.loc("u_dir_color"), s.color.r * s.energy, s.color.g * s.energy,
                s.color.b * s.energy);
  }
  float pos[MAX_LIGHTS * 4] = {}, col[MAX_LIGHTS * 4] = {}, spot[MAX_LIGHTS * 4] = {},
                         satt[MAX_LIGHTS] = {};
  // The first MAX_LIGHTS local lights, as counted in scene_pass: the full path's first, then
  // the small ones.
  int n = 0;
  // Two sweeps over the list put full lights before small ones, as the shader takes them by count.
  // Lights A (full), B (small), C (full) land in slots A, C, B. In both sweeps k counts local
  // lights of either kind, so the same eight are considered; n is the next free slot.
  for (int small = 0; small < 2; ++small)
    for (size_t i = 0, k = 0; i < l.lights.size() && k < MAX_LIGHTS; ++i) {
      const LightItem& li = l.lights[i];
      if (li.type == LightType::directional) continue;
      ++k;
      if (small_light(li) != (small == 1)) continue;
      float* pp = &pos[n * 4];
      pp[0] = li.position.x, pp[1] = li.position.y, pp[2] = li.position.z;
      // Keeps the reciprocals finite for a range of zero.
      const float range = std::max(li.range, 1e-6f);
      // Small lights get the inverse square, full lights the plain inverse: a range of 4 gives
      // 0.0625 or 0.25.
      pp[3] = small ? 1.0f / (range * range) : 1.0f / range;
      float* cc = &col[n * 4];
      cc[0] = li.color.r * li.energy, cc[1] = li.color.g * li.energy,
      cc[2] = li.color.b * li.energy;
      cc[3] = li.attenuation;
      float* ss = &spot[n * 4];
      ss[0] = li.direction.x, ss[1] = li.direction.y, ss[2] = li.direction.z;
      // The cosine of the cone's angle, 0.5 for 60 degrees. Omni lights get -2, below any cosine,
      // so no direction falls outside the limit.
      ss[3] = li.type == LightType::spot
                  ? std::cos(deg_to_rad(std::clamp(li.spot_angle, 0.1f, 90.0f)))
                  : -2.0f;
      satt[n] = std::max(0.01f, li.spot_attenuation);
      ++n;
    }
  glUniform4fv(p.loc("u_l_pos"), MAX_LIGHTS, pos);
  glUniform4fv(p.loc("u_l_color"), MAX_LIGHTS, col);
  glUniform4fv(p.loc("u_l_spot"), MAX_LIGHTS, spot);
  glUniform1fv(p.loc("u_l_spot_att"), MAX_LIGHTS, satt);
  glUniformMatrix4fv(p.loc("u_shadow_vp"), 1, GL_FALSE, l.shadow.view_proj.m);
  glUniform1f(p.loc("u_shadow_texel"), l.shadow.texel_world);
  // Turns the shadow rect from texels into 0..1 coordinates: in a 2048 map, x = 512 and w = 1024
  // become 0.25 to 0.75. The max avoids a division by zero before any map exists.
  const float k = 1.0f / (float)std::max(1, shadow_size_);
  const TexelRect& r = shadow_rect_;
  glUniform4f(p.loc("u_shadow_rect"), r.x * k, r.y * k, (r.x + r.w) * k, (r.y + r.h) * k);
}

void GlRendererImpl::bind_tex(int unit, TextureId id, GLuint fallback, TextureFilter f) {
  bool mips = false;
  TextureOptions opts;
  // The unit first: a texture new or changed this frame is bound where it is uploaded.
  glActiveTexture(GL_TEXTURE0 + unit);
  GLuint t = texture(id, mips, opts);
  glBindTexture(GL_TEXTURE_2D, t ? t : fallback);
  // Picks the filter group: 0 nearest, 1 linear, 2 mipmapped. A texture without mipmaps must not
  // get the mipmapped group, since GL treats it as incomplete and samples black.
  int s = f == TextureFilter::nearest ? 0 : (f == TextureFilter::linear || !mips || !t) ? 1 : 2;
  // Nine wrap pairs per filter group, in the order init() made them: group 2 with wraps 1 and 2 is
  // 18 + 3 + 2 = 23. The sampler overrides the texture's own parameters.
  glBindSampler(unit, samplers_[s * 9 + int(opts.s()) * 3 + int(opts.t())]);
}

// Works on cur_, so use_scene_program must have succeeded first. All uniforms are written whatever
// the variant; those it lacks have location -1 and are ignored.
void GlRendererImpl::set_material(const Material& m) {
  const SceneLocs& sl = cur_->sl;
  Color a = srgb_to_linear(m.albedo);
  glUniform4f(sl.albedo, a.r, a.g, a.b, a.a);
  glUniform1f(sl.metallic, m.metallic);
  glUniform1f(sl.roughness, m.roughness);
  glUniform1f(sl.specular, m.specular);
  glUniform2f(sl.mr_use, is_valid(m.metallic_texture) ? 1.0f : 0.0f,
              is_valid(m.roughness_texture) ? 1.0f : 0.0f);
  // Zero stands for "no normal map", so a real map's scale is held at 0.001 or more.
  glUniform1f(sl.normal_scale,
              is_valid(m.normal_texture) ? std::max(0.001f, m.normal_scale) : 0.0f);
  Color e = srgb_to_linear(m.emission);
  float en = m.emission_enabled ? m.emission_energy : 0.0f;
  glUniform3f(sl.emission, e.r * en, e.g * en, e.b * en);
  glUniform2f(sl.clearcoat, m.clearcoat_enabled ? m.clearcoat : 0.0f, m.clearcoat_roughness);
  glUniform2f(sl.rim, m.rim_enabled ? m.rim : 0.0f, m.rim_tint);
  // No alpha is below -1, so nothing is cut away for other kinds of transparency.
  glUniform1f(sl.alpha_scissor,
              m.transparency == Transparency::alpha_scissor ? m.alpha_scissor : -1.0f);
  glUniform1i(sl.additive, m.blend == BlendMode::add ? 1 : 0);
  glUniform1f(sl.occlusion_strength, std::clamp(m.occlusion_strength, 0.0f, 1.0f));
  glUniform1i(sl.billboard, (int)m.billboard);
  glUniform1i(sl.fixed_size, 0);
  bind_tex(0, m.albedo_texture, white_, m.filter);
  // Both maps share unit 1; when a material has both, the metallic texture is the one bound.
  bind_tex(1, is_valid(m.metallic_texture) ? m.metallic_texture : m.roughness_texture, white_,
           m.filter);
  bind_tex(2, m.normal_texture, flat_normal_, m.filter);
  bind_tex(3, m.emission_texture, white_, m.filter);
  bind_tex(5, m.occlusion_texture, white_, m.filter);
  glActiveTexture(GL_TEXTURE0);
  set_cull(m.cull);
  set_blend(m);
}

void GlRendererImpl::set_cull(CullMode c) {
  if (c == CullMode::disabled) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    // Front and back follow the current winding, which draw_queue flips for mirrored items.
    glCullFace(c == CullMode::back ? GL_BACK : GL_FRONT);
  }
}

void GlRendererImpl::set_blend(const Material& m) {
  // Leaves the blend function alone for opaque materials. That is why draw_queue sets its own for
  // opaque items in the overlay, where blending is on.
  if (!m.is_blended()) return;
  // Additive blending leaves the target's alpha unchanged, the other mode accumulates coverage.
  // Source 0.8 at alpha 0.25 over 0.4 gives 0.6 when added and 0.5 when mixed.
  if (m.blend == BlendMode::add)
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

namespace {

// The sides of a mesh's box in world units: its own axes scaled by the transform (a rotated
// floor stays flat).
Vec3 sides_in_world(const Aabb& b, const Mat4& m) {
  const Vec3 s = b.size();
  auto axis = [&](int c) {
    // The length of a matrix column is the scale along that axis, whatever the rotation. A 10 x
    // 0.1 x 10 box scaled by 2 gives 20 x 0.2 x 20.
    return std::sqrt(m.at(0, c) * m.at(0, c) + m.at(1, c) * m.at(1, c) + m.at(2, c) * m.at(2, c));
  };
  return {s.x * axis(0), s.y * axis(1), s.z * axis(2)};
}

}  // namespace

// The sign of the 3x3 determinant. A scale of (-1, 1, 1) mirrors and turns the winding of
// triangles round; two negative axes amount to a rotation and do not.
bool mirrors(const Mat4& m) {
  float d = m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
            m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
            m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
  return d < 0;
}

// The switches of an item: its material's, and FLAT (four shadow taps: the only part of shading
// the flat path changes) for a large flat surface under the sun's shadow, or for every surface
// of a world drawn well under full size.
uint32_t GlRendererImpl::item_features(const DrawItem& it) const {
  const Material& m = *it.material;
  uint32_t f = material_features(m);
  // FLAT only affects shadow lookups, so without a sun shadow or on an unshaded material it would
  // merely create another variant.
  if (!(frame_features_ & shaders::SHADOW) || (f & shaders::UNSHADED)) return f;
  const bool flat =
      !it.mesh->aabb().empty() &&
      takes_flat_path(sides_in_world(it.mesh->aabb(), it.world), is_valid(m.normal_texture));
  if (four_shadow_taps(flat, settings_.render_scale)) f |= shaders::FLAT;
  return f;
}

// Draws a queue in order, joining neighbouring items alike in mesh, surface, material and
// handedness into one instanced call. first is the queue's offset in the instance buffer, which
// upload_instances must have filled from the same list.
void GlRendererImpl::draw_queue(const std::vector<DrawItem>& q, size_t first, bool overlay) {
  const Material* bound = nullptr;
  uint32_t bound_features = 0;
  bool cw = false;  // front faces wound clockwise, for a mirrored batch
  for (size_t i = 0; i < q.size();) {
    const DrawItem& it = q[i];
    if (it.label) {
      // Labels are drawn with the normal winding, so a flip left by a mirrored batch is undone
      // first.
      if (cw) {
        glFrontFace(GL_CCW);
        cw = false;
      }
      draw_label(*it.label, first + i, overlay);
      // The label changes the state, so the next mesh must set its material again even if it is
      // the same one as before.
      bound = nullptr;
      ++i;
      continue;
    }
    const bool mirrored = mirrors(it.world);
    size_t j = i + 1;
    // Winding is fixed for a whole draw call, so mirrored items break a batch: five like items
    // with the third mirrored make batches of 2, 1 and 2. Only neighbours are joined, which keeps
    // the queue's order.
    while (j < q.size() && !q[j].label && q[j].mesh == it.mesh && q[j].surface == it.surface &&
           q[j].material == it.material && mirrors(q[j].world) == mirrored)
      ++j;
    const Mesh::GpuSurface* g = surface_gpu(*it.mesh, it.surface);
    if (g) {
      if (mirrored != cw) {
        glFrontFace(mirrored ? GL_CW : GL_CCW);
        cw = mirrored;
      }
      // One program serves the whole batch, chosen from its first item.
      const uint32_t features = item_features(it);
      if (it.material != bound || features != bound_features) {
        if (!use_scene_program(features)) {
          // Skips the whole batch; bound still describes the material and program that are really
          // set.
          i = j;
          continue;
        }
        set_material(*it.material);
        bound = it.material;
        bound_features = features;
        // Blending stays on for the whole overlay queue, so an opaque material has to replace the
        // target's colour through its blend factors.
        if (overlay && !it.material->is_blended())
          glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
      }
      glBindVertexArray(g->vao);
      // After the vertex array is bound, because the instance pointers are written into it.
      bind_instances(first + i);
      GLenum mode = it.mesh->surfaces[it.surface].data().primitive == PrimitiveType::lines
                        ? GL_LINES
                        : GL_TRIANGLES;
      glDrawElementsInstanced(mode, g->count, GL_UNSIGNED_INT, nullptr, (GLsizei)(j - i));
      ++stats_.draw_calls;
      stats_.instances += (uint32_t)(j - i);
      if (features & shaders::FLAT) stats_.flat_items += (uint32_t)(j - i);
      // 36 indices drawn for 5 instances count as 12 * 5 = 60 triangles; lines are not counted.
      if (mode == GL_TRIANGLES) stats_.triangles += g->count / 3 * (uint32_t)(j - i);
    }
    i = j;
  }
  // Code that runs later expects counter-clockwise front faces, GL's default.
  if (cw) glFrontFace(GL_CCW);
}

}  // namespace zv::gfx::gl_impl
