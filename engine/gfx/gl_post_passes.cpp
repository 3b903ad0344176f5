// Full-screen passes: the sky behind the opaque scene, glow (bright pass at quarter size,
// blurred there and at eighth size, the two summed at quarter size) and the composite, which tone
// maps and encodes sRGB, and writes the window or the 8-bit target.
#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/gfx/detail/gl_renderer_impl.h"
#include "engine/gfx/detail/gl_shaders.h"
#include "engine/gfx/render_rules.h"

namespace zv::gfx::gl_impl {

namespace {
constexpr uint32_t SKY_KEY = 1u << 31;  // kept with the bright pass programs
// Blur taps 0.4 texel apart at quarter and eighth size: the glow's spread and strength match
// the half-size chain it replaced to within a few 8-bit levels.
constexpr float GLOW_STEP = 0.4f;
}  // namespace

void GlRendererImpl::set_sky_uniforms(Program& p, const Environment& env) {
  glUniform1i(p.loc("u_has_sky"), env.sky ? 1 : 0);
  if (env.sky) {
    const ProceduralSky& s = *env.sky;
    auto put = [&](const char* n, const Color& c) {
      Color l = srgb_to_linear(c);
      glUniform3f(p.loc(n), l.r * s.energy, l.g * s.energy, l.b * s.energy);
    };
    put("u_sky_top", s.top);
    put("u_sky_horizon", s.horizon);
    put("u_sky_ground_h", s.ground_horizon);
    put("u_sky_ground_b", s.ground_bottom);
    glUniform2f(p.loc("u_sky_curve"), std::max(0.001f, s.curve), std::max(0.001f, s.ground_curve));
  }
  Color bg = srgb_to_linear(env.background_color);
  glUniform3f(p.loc("u_bg_color"), bg.r, bg.g, bg.b);
}

void GlRendererImpl::fullscreen(GLuint fbo, int w, int h) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, w, h);
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.draw_calls;
}

// The sky's view rays for a full-screen pass, and the sky table on unit 6 (clear of the scene's
// shadow map on 4).
static void bind_sky(Program& p, const FrameState& fs, GLuint sky_tex, GLuint sampler) {
  glUniformMatrix4fv(p.loc("u_inv_view_proj"), 1, GL_FALSE, fs.inv_view_proj.m);
  glUniform3f(p.loc("u_cam_pos"), fs.cam_pos.x, fs.cam_pos.y, fs.cam_pos.z);
  glUniform1i(p.loc("u_sky"), 6);
  glActiveTexture(GL_TEXTURE6);
  glBindTexture(GL_TEXTURE_2D, sky_tex);
  glBindSampler(6, sampler);
  glActiveTexture(GL_TEXTURE0);
}

// Whether the last query that has an answer found no pixel over the threshold. Queries are
// read a frame late so the CPU never waits for the GPU; until one answers, glow is assumed.
bool GlRendererImpl::glow_query_says_dark() {
  for (int i = 0; i < 2; ++i) {
    const int q = (frame_ + i) & 1;  // the older one first
    if (!glow_query_pending_[q]) continue;
    GLuint ready = 0, passed = 0;
    glGetQueryObjectuiv(glow_query_[q], GL_QUERY_RESULT_AVAILABLE, &ready);
    if (!ready) continue;
    glGetQueryObjectuiv(glow_query_[q], GL_QUERY_RESULT, &passed);
    glow_query_pending_[q] = false;
    glow_dark_ = passed == 0;
  }
  return glow_dark_;
}

// Decides how this frame glows: not at all, folded into the composite (a sky alone under the
// threshold is smooth, so its bloom is the sky itself times a factor), or through the passes.
// Without bloom, pixels under the threshold add nothing: the bright pass counts the others and
// the blur is skipped while the last answer counted none.
void GlRendererImpl::glow_pass(int w3, int h3) {
  const Environment& env = fs_.env;
  fs_.glow = false;
  fs_.gain = 1.0f;
  if (!env.glow_enabled || env.glow_intensity <= 0) return;
  if (!fs_.scene && sky_max_ <= env.glow_hdr_threshold) {
    fs_.gain = 1 + 2 * std::max(0.0f, env.glow_bloom) * env.glow_strength * env.glow_intensity;
    return;
  }
  ensure_glow_targets(w3, h3);
  if (!glow_[0].fbo || !glow_[2].fbo) return;
  const bool only_over = env.glow_bloom <= 0;
  uint32_t bits = fs_.scene ? shaders::FROM_SCENE : shaders::FROM_SKY;
  if (only_over) bits |= shaders::ONLY_OVER;
  Program& p = variant(bright_progs_, bits, shaders::BRIGHT_FS, shaders::BRIGHT_FEATURES,
                       shaders::BRIGHT_SWITCHES);
  if (!p.id) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(p.id);
  bind_sky(p, fs_, sky_tex_, clamp_sampler_);
  glUniform1i(p.loc("u_src"), 0);
  glBindTexture(GL_TEXTURE_2D, scene_tex_.color_tex);
  glBindSampler(0, clamp_sampler_);
  glUniform2f(p.loc("u_texel"), 1.0f / std::max(1, scene_tex_.w), 1.0f / std::max(1, scene_tex_.h));
  glUniform3f(p.loc("u_glow"), env.glow_hdr_threshold, env.glow_strength, env.glow_bloom);
  bool dark = false;
  if (only_over) {
    dark = glow_query_says_dark();
    glBindFramebuffer(GL_FRAMEBUFFER, glow_[0].fbo);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBeginQuery(GL_ANY_SAMPLES_PASSED_CONSERVATIVE, glow_query_[frame_ & 1]);
  }
  fullscreen(glow_[0].fbo, glow_[0].w, glow_[0].h);
  if (only_over) {
    glEndQuery(GL_ANY_SAMPLES_PASSED_CONSERVATIVE);
    glow_query_pending_[frame_ & 1] = true;
    if (dark) return;
  }
  blur(glow_[0], glow_[1], GLOW_STEP);
  // Eighth size: a plain halving of the blurred quarter-size glow, blurred again (wider).
  Program& half = variant(bright_progs_, 0, shaders::BRIGHT_FS, shaders::BRIGHT_FEATURES,
                          shaders::BRIGHT_SWITCHES);
  if (!half.id) return;
  glUseProgram(half.id);
  glUniform1i(half.loc("u_src"), 0);
  glBindTexture(GL_TEXTURE_2D, glow_[0].color_tex);
  glUniform2f(half.loc("u_texel"), 1.0f / glow_[0].w, 1.0f / glow_[0].h);
  glUniform3f(half.loc("u_glow"), 1e9f, 1.0f, 1.0f);
  fullscreen(glow_[2].fbo, glow_[2].w, glow_[2].h);
  blur(glow_[2], glow_[3], GLOW_STEP);
  // Both sizes summed at quarter size into the free target: the composite, at the frame's size,
  // then pays for one filtered read instead of two.
  Program& sum = variant(bright_progs_, shaders::SUM, shaders::BRIGHT_FS, shaders::BRIGHT_FEATURES,
                         shaders::BRIGHT_SWITCHES);
  if (!sum.id) return;
  glUseProgram(sum.id);
  glUniform1i(sum.loc("u_src"), 0);
  glUniform1i(sum.loc("u_src2"), 1);
  glBindTexture(GL_TEXTURE_2D, glow_[0].color_tex);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, glow_[2].color_tex);
  glBindSampler(1, clamp_sampler_);
  glActiveTexture(GL_TEXTURE0);
  fullscreen(glow_[1].fbo, glow_[1].w, glow_[1].h);
  glBindSampler(1, 0);
  fs_.glow = true;
}

// Separable, ping-ponging through tmp; step is the tap spacing in texels of a.
void GlRendererImpl::blur(Target& a, Target& tmp, float step) {
  glUseProgram(blur_.id);
  glBindTexture(GL_TEXTURE_2D, a.color_tex);
  glUniform2f(blur_.loc("u_step"), step / a.w, 0);
  fullscreen(tmp.fbo, tmp.w, tmp.h);
  glBindTexture(GL_TEXTURE_2D, tmp.color_tex);
  glUniform2f(blur_.loc("u_step"), 0, step / a.h);
  fullscreen(a.fbo, a.w, a.h);
}

// The sky at the far plane into the scene's target after the opaque queue: the depth test keeps
// it to what the scene left uncovered (and off what the UI will cover), and with samples it
// fills the uncovered samples of edges before the resolve.
void GlRendererImpl::sky_behind(int w3, int h3) {
  Program& p = variant(bright_progs_, SKY_KEY, shaders::SKY_FS, nullptr, 0);
  if (!p.id) return;
  glUseProgram(p.id);
  bind_sky(p, fs_, sky_tex_, clamp_sampler_);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glViewport(0, 0, w3, h3);
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.draw_calls;
  glDepthMask(GL_TRUE);
  glBindSampler(6, 0);
  cur_ = nullptr;
}

void GlRendererImpl::composite(Target* dst) {
  const bool scene = fs_.scene && scene_tex_.fbo;
  const int dst_w = dst ? dst->w : out_w_, dst_h = dst ? dst->h : out_h_;
  // A scene drawn smaller than the frame: composed at its own size, then stretched by a linear
  // blit, so the composite's work shrinks with the scene's pixels.
  if (scene && upscale_composite(scene_tex_.w, scene_tex_.h, dst_w, dst_h)) {
    if (scaled_.w != scene_tex_.w || scaled_.h != scene_tex_.h) {
      scaled_.release();
      scaled_ = make_target(scene_tex_.w, scene_tex_.h, GL_RGBA8, 0, false, true);
    }
    if (scaled_.fbo) {
      composite_into(scaled_.fbo, scaled_.w, scaled_.h, true);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, scaled_.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst ? dst->fbo : 0);
      glBlitFramebuffer(0, 0, scaled_.w, scaled_.h, 0, 0, dst_w, dst_h, GL_COLOR_BUFFER_BIT,
                        GL_LINEAR);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return;
    }
  } else if (scaled_.fbo) {
    scaled_.release();  // the scene is back near the frame's size
  }
  composite_into(dst ? dst->fbo : 0, dst_w, dst_h,
                 scene && scene_tex_.w == dst_w && scene_tex_.h == dst_h);
}

void GlRendererImpl::composite_into(GLuint fbo, int w, int h, bool same_size) {
  const Environment& env = fs_.env;
  const bool scene = fs_.scene && scene_tex_.fbo;
  uint32_t bits = (scene ? shaders::SCENE : 0u) | (scene && same_size ? shaders::FETCH : 0u) |
                  (fs_.glow ? shaders::GLOW : 0u) | (env.adjustment_enabled ? shaders::ADJUST : 0u);
  Program& p =
      variant(composite_progs_, bits, shaders::COMPOSITE_FS, shaders::COMPOSITE_FEATURES, 4);
  if (!p.id) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(p.id);
  bind_sky(p, fs_, sky_tex_, clamp_sampler_);
  const GLuint tex[2] = {scene_tex_.color_tex, glow_[1].color_tex};
  const char* names[2] = {"u_scene", "u_glow"};
  for (int u = 0; u < 2; ++u) {
    glUniform1i(p.loc(names[u]), u);
    glActiveTexture(GL_TEXTURE0 + u);
    glBindTexture(GL_TEXTURE_2D, tex[u] ? tex[u] : white_);
    glBindSampler(u, clamp_sampler_);
  }
  glUniform2f(p.loc("u_tone"), env.exposure, env.tonemap == ToneMap::aces ? 1.0f : 0.0f);
  glUniform1f(p.loc("u_gain"), fs_.gain);
  glUniform1f(p.loc("u_glow_intensity"), env.glow_intensity);
  glUniform3f(p.loc("u_bcs"), env.brightness, env.contrast, env.saturation);
  fullscreen(fbo, w, h);
  for (int u = 0; u < 7; ++u) glBindSampler(u, 0);
}

}  // namespace zv::gfx::gl_impl
