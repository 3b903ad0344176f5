// Full-screen passes: the sky behind the scene, glow (bright pass and blur) and the composite
// into the 8-bit output.
#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/gfx/gl_renderer_impl.h"

namespace zv::gfx::gl_impl {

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

void GlRendererImpl::fullscreen(Target& dst) {
  glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
  glViewport(0, 0, dst.w, dst.h);
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.draw_calls;
}

void GlRendererImpl::draw_sky(const DrawList& l, const Environment& env) {
  glUseProgram(sky_.id);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  Mat4 inv = inverse(l.view.view_proj);
  glUniformMatrix4fv(sky_.loc("u_inv_view_proj"), 1, GL_FALSE, inv.m);
  glUniform3f(sky_.loc("u_cam_pos"), l.view.position.x, l.view.position.y, l.view.position.z);
  set_sky_uniforms(sky_, env);
  Color fog = srgb_to_linear(env.fog_color);
  glUniform4f(sky_.loc("u_fog"), fog.r, fog.g, fog.b,
              env.fog_enabled ? std::clamp(env.fog_sky_affect, 0.0f, 1.0f) : 0.0f);
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);  // at depth 1: only where nothing was drawn
  ++stats_.draw_calls;
  glDepthMask(GL_TRUE);
}

void GlRendererImpl::glow_pass(const Environment& env) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, clamp_sampler_);
  glUseProgram(bright_.id);
  glUniform1i(bright_.loc("u_src"), 0);
  glBindTexture(GL_TEXTURE_2D, scene_tex_.color_tex);
  glUniform2f(bright_.loc("u_texel"), 1.0f / scene_tex_.w, 1.0f / scene_tex_.h);
  glUniform3f(bright_.loc("u_glow"), env.glow_hdr_threshold, env.glow_strength, env.glow_bloom);
  fullscreen(glow_[0]);
  blur(glow_[0], glow_[1]);
  // Quarter size: a plain downsample of the blurred half-size glow, blurred again (wider).
  glUseProgram(bright_.id);
  glBindTexture(GL_TEXTURE_2D, glow_[0].color_tex);
  glUniform2f(bright_.loc("u_texel"), 1.0f / glow_[0].w, 1.0f / glow_[0].h);
  glUniform3f(bright_.loc("u_glow"), 1e9f, 1.0f, 1.0f);
  fullscreen(glow_[2]);
  blur(glow_[2], glow_[3]);
}

void GlRendererImpl::blur(Target& a, Target& tmp) {
  glUseProgram(blur_.id);
  glUniform1i(blur_.loc("u_src"), 0);
  glBindTexture(GL_TEXTURE_2D, a.color_tex);
  glUniform2f(blur_.loc("u_step"), 1.0f / a.w, 0);
  fullscreen(tmp);
  glBindTexture(GL_TEXTURE_2D, tmp.color_tex);
  glUniform2f(blur_.loc("u_step"), 0, 1.0f / a.h);
  fullscreen(a);
}

void GlRendererImpl::composite(const Environment& env, bool glow) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(composite_.id);
  glUniform1i(composite_.loc("u_scene"), 0);
  glUniform1i(composite_.loc("u_glow1"), 1);
  glUniform1i(composite_.loc("u_glow2"), 2);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene_tex_.color_tex);
  glBindSampler(0, clamp_sampler_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, glow ? glow_[0].color_tex : white_);
  glBindSampler(1, clamp_sampler_);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, glow ? glow_[2].color_tex : white_);
  glBindSampler(2, clamp_sampler_);
  glActiveTexture(GL_TEXTURE0);
  glUniform1f(composite_.loc("u_glow_intensity"), glow ? env.glow_intensity : 0.0f);
  glUniform1f(composite_.loc("u_exposure"), env.exposure);
  glUniform1i(composite_.loc("u_tonemap"), env.tonemap == ToneMap::aces ? 1 : 0);
  glUniform1i(composite_.loc("u_adjust"), env.adjustment_enabled ? 1 : 0);
  glUniform3f(composite_.loc("u_bcs"), env.brightness, env.contrast, env.saturation);
  fullscreen(final_);
  for (int u = 0; u < 3; ++u) glBindSampler(u, 0);
}

}  // namespace zv::gfx::gl_impl
