/*
 * Holds the GLSL ES 3.00 sources for a frame's passes as string constants and builds variants of
 * some of them. The shadow shaders write the depth that the scene shader samples. The scene's
 * colour then feeds the bright pass, whose result the blur can spread and the composite adds back
 * before tone mapping. Sources that begin with a version line can be compiled as they stand. The
 * others test switches or start without that line, so they need the header from with_features, or
 * from scene_fs for the scene's fragment shader. Vertex and fragment stages are tied together by
 * the names of their varyings.
 */
#include "engine/gfx/detail/gl_shaders.h"

namespace zv::gfx::shaders {

// The model matrix arrives per vertex attribute as four columns, so its translation is model[3].
// With u_fixed_size the offset grows with view depth and the perspective divide cancels it: an
// offset of 0.1 at depth 10 becomes 1.0, then is divided by 10 again. Behind the camera the factor
// is 0 and the mesh collapses to its origin. Billboards keep only the matrix's translation and
// column lengths, and take their axes from the rows of u_view, which must therefore be free of
// scale. Seen from straight above, mode 2 has no horizontal direction left and falls back to +Z.
// The normal leaves unnormalised; SCENE_FS normalises it.
const char* const SCENE_VS = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_m0;
layout(location = 5) in vec4 a_m1;
layout(location = 6) in vec4 a_m2;
layout(location = 7) in vec4 a_m3;
layout(location = 8) in vec4 a_tangent;  // xyz along +U, w the bitangent's sign; 0 for none
uniform mat4 u_view;
uniform mat4 u_proj;
uniform int u_billboard;   // 0 off, 1 faces the camera, 2 turns about y only
uniform int u_fixed_size;  // 1: scaled by view depth so the size on screen stays
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_tangent;
void main() {
  mat4 model = mat4(a_m0, a_m1, a_m2, a_m3);
  vec3 origin = model[3].xyz;
  vec3 p = a_pos;
  if (u_fixed_size == 1) p *= max(-(u_view * vec4(origin, 1.0)).z, 0.0);
  vec3 world;
  vec3 n;
  if (u_billboard == 0) {
    world = (model * vec4(p, 1.0)).xyz;
    n = transpose(inverse(mat3(model))) * a_normal;
    // A mirroring transform turns cross(normal, tangent) around: the sign puts it back.
    v_tangent = vec4(mat3(model) * a_tangent.xyz, a_tangent.w * sign(determinant(mat3(model))));
  } else {
    vec3 sc = vec3(length(model[0].xyz), length(model[1].xyz), length(model[2].xyz));
    vec3 right = vec3(u_view[0][0], u_view[1][0], u_view[2][0]);
    vec3 up = vec3(u_view[0][1], u_view[1][1], u_view[2][1]);
    vec3 back = vec3(u_view[0][2], u_view[1][2], u_view[2][2]);
    if (u_billboard == 2) {
      up = vec3(0.0, 1.0, 0.0);
      vec3 flat_back = vec3(back.x, 0.0, back.z);
      back = length(flat_back) > 1e-5 ? normalize(flat_back) : vec3(0.0, 0.0, 1.0);
      right = cross(up, back);
    }
    p *= sc;
    world = origin + right * p.x + up * p.y + back * p.z;
    n = right * a_normal.x + up * a_normal.y + back * a_normal.z;
    v_tangent = vec4(right * a_tangent.x + up * a_tangent.y + back * a_tangent.z, a_tangent.w);
  }
  v_world = world;
  v_normal = n;
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_proj * u_view * vec4(world, 1.0);
}
)";

// Compiled once per feature set (scene_features): a switch a material or the frame does not use
// is compiled out, because a software rasteriser runs both sides of a branch on a uniform.
const char* const SCENE_FS = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_tangent;
layout(location = 0) out vec4 frag;

const float PI = 3.14159265;
const int MAX_LIGHTS = 8;

// Material
uniform vec4 u_albedo;  // linear
uniform sampler2D u_albedo_tex;
uniform float u_metallic;
uniform float u_roughness;
uniform float u_specular;
uniform sampler2D u_mr_tex;
uniform vec2 u_mr_use;  // x: metallic from blue, y: roughness from green
uniform sampler2D u_normal_tex;
uniform float u_normal_scale;  // 0: no normal map
uniform vec3 u_emission;       // linear colour times strength
uniform sampler2D u_emission_tex;
uniform sampler2D u_occlusion_tex;
uniform float u_occlusion_strength;
uniform vec2 u_clearcoat;  // amount (0 off), roughness
uniform vec2 u_rim;        // amount (0 off), tint
uniform float u_alpha_scissor;  // below 0: off
uniform int u_additive;

// Environment
uniform int u_has_sky;
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform vec3 u_sky_ground_h;
uniform vec3 u_sky_ground_b;
uniform vec2 u_sky_curve;  // sky, ground
uniform vec3 u_bg_color;
uniform vec3 u_amb_color;  // ambient colour times energy
uniform vec2 u_amb_sky;    // x: sky share, y: energy (0 when ambient is off)
uniform vec4 u_fog;        // rgb, on
uniform vec3 u_fog_params; // density, begin, end (end > begin: linear)
uniform vec3 u_cam_pos;

// Lights
uniform vec3 u_dir_dir;
uniform vec3 u_dir_color;
uniform vec4 u_l_pos[MAX_LIGHTS];    // xyz, 1 / range (a small light's: 1 / range squared)
uniform vec4 u_l_color[MAX_LIGHTS];  // rgb energy, attenuation
uniform vec4 u_l_spot[MAX_LIGHTS];   // direction, cos cutoff (below -1: omni)
uniform float u_l_spot_att[MAX_LIGHTS];
uniform sampler2DShadow u_shadow_map;
uniform mat4 u_shadow_vp;
uniform float u_shadow_texel;
uniform vec4 u_shadow_rect;  // the part of the map drawn this frame (x0, y0, x1, y1); lit outside

// The power 2.4 fitted on square roots (y squared times a blend of y^(1/2), y^(1/4), y and 1),
// within a hundredth of an 8-bit level: pow costs a software rasteriser a logarithm and an
// exponential per channel.
vec3 srgb_to_linear(vec3 c) {
  vec3 y = (c + 0.055) / 1.055;
  vec3 s1 = sqrt(y), s2 = sqrt(s1);
  vec3 p = y * y * (0.64294603 * s1 + 0.43248730 * s2 - 0.03004242 * y - 0.04543199);
  return mix(c / 12.92, p, step(0.04045, c));
}

vec3 sky_color(vec3 d) {
  if (u_has_sky == 0) return u_bg_color;
  float ang = acos(clamp(d.y, -1.0, 1.0));
  // Both halves' terms picked first, so one pow serves either (a software rasteriser runs both
  // sides of a branch).
  bool up = d.y >= 0.0;
  float c = up ? 1.0 - ang / (PI * 0.5) : (ang - PI * 0.5) / (PI * 0.5);
  float t = clamp(1.0 - pow(1.0 - c, 1.0 / (up ? u_sky_curve.x : u_sky_curve.y)), 0.0, 1.0);
  return up ? mix(u_sky_horizon, u_sky_top, t) : mix(u_sky_ground_h, u_sky_ground_b, t);
}

// Light arriving from the whole sky on a surface facing n (a cheap stand-in for irradiance).
vec3 sky_irradiance(vec3 n) {
  if (u_has_sky == 0) return u_bg_color;
  vec3 up = mix(u_sky_horizon, u_sky_top, 0.6);
  vec3 side = mix(u_sky_horizon, u_sky_ground_h, 0.5);
  vec3 down = mix(u_sky_ground_h, u_sky_ground_b, 0.5);
  return n.y >= 0.0 ? mix(side, up, n.y) : mix(side, down, -n.y);
}

// GGX times PI: the lighting multiplies by the PI it divides by, so neither is done.
float d_ggx_pi(float noh, float a2) {
  float f = (noh * a2 - noh) * noh + 1.0;
  return a2 / (f * f + 1e-7 / PI);
}
// x^5 by multiplying: pow is exp2(log2) per channel on a software rasteriser.
float pow5(float x) {
  float x2 = x * x;
  return x2 * x2 * x;
}
vec3 f_schlick(vec3 f0, float c) { return f0 + (1.0 - f0) * pow5(1.0 - c); }

struct Surf {
  vec3 albedo;
  vec3 n;
  vec3 v;
  float metallic;
  float rough;
  vec3 f0;
  float nov;  // max(n . v, 1e-4)
  vec3 rim;   // RIM: the rim light's share of each light, its colour included
  // The same for every light, so worked out once per pixel: the diffuse colour, the highlight's
  // alpha squared, and the view's root in the visibility term.
  vec3 kd;      // (1 - metallic) * albedo
  float a2;     // max(rough^2, 0.002)^2
  float vis_v;  // sqrt(nov^2 (1 - a2) + a2)
};

void add_light(Surf s, vec3 l, vec3 radiance, inout vec3 diffuse, inout vec3 specular) {
  float nol = dot(s.n, l);
#if RIM
  diffuse += s.rim * radiance * max(nol, 0.0);
#endif
  if (nol <= 0.0) return;
  vec3 h = normalize(l + s.v);
  float noh = max(dot(s.n, h), 0.0);
  float loh = max(dot(l, h), 0.0);
  vec3 f = f_schlick(s.f0, loh);
  // Smith's height-correlated visibility.
  float vis = 0.5 / (nol * s.vis_v + s.nov * sqrt(nol * nol * (1.0 - s.a2) + s.a2) + 1e-5);
  float coat = 1.0;
#if CLEARCOAT
  {
    float ca = mix(0.001, 0.1, u_clearcoat.y);
    float fr = mix(0.04, 1.0, pow5(1.0 - loh)) * u_clearcoat.x;
    specular += radiance * nol * 0.25 / max(loh * loh, 1e-3) * d_ggx_pi(noh, ca * ca) * fr;
    coat = 1.0 - fr;
  }
#endif
  vec3 e = radiance * (nol * coat);
  diffuse += (1.0 - f) * s.kd * e;
  specular += d_ggx_pi(noh, s.a2) * vis * f * e;
}

float shadow_factor(vec3 world, vec3 n) {
  vec3 p = world + n * u_shadow_texel * 1.5;
  vec4 sp = u_shadow_vp * vec4(p, 1.0);
  vec3 c = sp.xyz / sp.w * 0.5 + 0.5;
  if (c.x <= u_shadow_rect.x || c.x >= u_shadow_rect.z || c.y <= u_shadow_rect.y ||
      c.y >= u_shadow_rect.w || c.z >= 1.0)
    return 1.0;
  vec2 ts = vec2(1.0) / vec2(textureSize(u_shadow_map, 0));
  float sum = 0.0;
#if FLAT
  // Four filtered taps 2.25 texels apart: nearly the nine taps' soft edge.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      sum += texture(u_shadow_map,
                     vec3(c.xy + (vec2(float(x), float(y)) * 2.0 - 1.0) * ts * 1.125, c.z - 0.0008));
  float s = sum * 0.25;
#else
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      sum += texture(u_shadow_map, vec3(c.xy + vec2(float(x), float(y)) * ts * 1.25, c.z - 0.0008));
  float s = sum / 9.0;
#endif
  // Fade out towards the edge of the fitted box rather than cutting off.
  vec2 e = abs(c.xy - 0.5) * 2.0;
  return mix(s, 1.0, smoothstep(0.85, 1.0, max(e.x, e.y)));
}

float fog_amount(float dist) {
  if (u_fog.w < 0.5) return 0.0;
  if (u_fog_params.z > u_fog_params.y)
    return smoothstep(u_fog_params.y, u_fog_params.z, dist);
  return 1.0 - exp(-dist * u_fog_params.x);
}

void main() {
  vec4 base = u_albedo;
#if LABEL
  base.a *= texture(u_albedo_tex, v_uv).r;
#elif ALBEDO_TEX
  vec4 tex = texture(u_albedo_tex, v_uv);
  base *= vec4(srgb_to_linear(tex.rgb), tex.a);
#endif
#if VERTEX_COLOR
  base *= v_color;
#endif
#if ALPHA_SCISSOR
  if (base.a < u_alpha_scissor) discard;
#endif

  vec3 to_cam = u_cam_pos - v_world;
  float dist = length(to_cam);
  vec3 color;
#if UNSHADED
  color = base.rgb;
#else
  Surf s;
  s.albedo = base.rgb;
  s.v = to_cam / max(dist, 1e-5);
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
#if NORMAL_MAP
  {
    // The map's x runs along +U and its y up the image, towards -V (V runs down the image).
    vec3 t, b;
    if (v_tangent.w != 0.0) {
      // The model's own tangents: the bitangent is cross(normal, tangent) times their sign.
      vec3 gn = normalize(v_normal);
      t = normalize(v_tangent.xyz - gn * dot(gn, v_tangent.xyz) + vec3(1e-20));
      b = cross(gn, t) * (v_tangent.w < 0.0 ? -1.0 : 1.0);
    } else {
      // Derived from screen-space derivatives, solved for dP/dU and -dP/dV; the sign of the UV
      // determinant keeps the frame's handedness where the UVs are mirrored.
      vec3 dp1 = dFdx(v_world), dp2 = dFdy(v_world);
      vec2 du1 = dFdx(v_uv), du2 = dFdy(v_uv);
      float det = du1.x * du2.y - du1.y * du2.x;
      float s = det < 0.0 ? -1.0 : 1.0;
      t = (dp1 * du2.y - dp2 * du1.y) * s;
      b = (dp1 * du2.x - dp2 * du1.x) * s;
      float inv = inversesqrt(max(dot(t, t), dot(b, b)) + 1e-20);
      t *= inv;
      b *= inv;
    }
    vec3 tn = texture(u_normal_tex, v_uv).xyz * 2.0 - 1.0;
    tn.xy *= u_normal_scale;
    n = normalize(mat3(t, b, n) * tn);
  }
#endif
  s.n = n;
#if MR_TEX
  vec4 mr = texture(u_mr_tex, v_uv);
  s.metallic = clamp(u_metallic * mix(1.0, mr.b, u_mr_use.x), 0.0, 1.0);
  s.rough = clamp(u_roughness * mix(1.0, mr.g, u_mr_use.y), 0.02, 1.0);
#else
  s.metallic = clamp(u_metallic, 0.0, 1.0);
  s.rough = clamp(u_roughness, 0.02, 1.0);
#endif
  s.f0 = mix(vec3(0.16 * u_specular * u_specular), s.albedo, s.metallic);
  s.nov = max(dot(s.n, s.v), 1e-4);
  s.kd = (1.0 - s.metallic) * s.albedo;
  float highlight = max(s.rough * s.rough, 0.002);  // the GGX alpha
  s.a2 = highlight * highlight;
  s.vis_v = sqrt(s.nov * s.nov * (1.0 - s.a2) + s.a2);
#if RIM
  // The same for every light: its pow worked out once per pixel, not once per light.
  s.rim = pow(max(1e-4, 1.0 - s.nov), max(0.0, (1.0 - s.rough) * 16.0)) * u_rim.x *
          mix(vec3(1.0), s.albedo, u_rim.y);
#else
  s.rim = vec3(0.0);
#endif

  vec3 diffuse = vec3(0.0), specular = vec3(0.0);
#if DIR_LIGHT
  {
    vec3 rad = u_dir_color;
#if SHADOW
    // A surface turned from the sun gets nothing from it (rim light included): its nine
    // shadow taps are skipped.
    if (dot(s.n, -u_dir_dir) > 0.0) rad *= shadow_factor(v_world, s.n);
#endif
    add_light(s, -u_dir_dir, rad, diffuse, specular);
  }
#endif
#if NUM_LIGHTS > 0
  // A fixed count unrolls the loop and makes every array index a constant.
  for (int i = 0; i < NUM_LIGHTS; ++i) {
    // One inverse square root gives the distance, its inverse and the direction: no division.
    vec3 rel = u_l_pos[i].xyz - v_world;
    float dd = dot(rel, rel);
    float inv = inversesqrt(max(dd, 1e-10));
    float d = dd * inv;
    float nd = d * u_l_pos[i].w;
    nd *= nd;
    nd *= nd;
    nd = max(1.0 - nd, 0.0);
#if FALLOFF_ONE
    float att = nd * nd * inv;  // the same as the pow below, without its log and exp
#else
    float att = nd * nd * pow(max(d, 1e-4), -u_l_color[i].w);
#endif
    vec3 l = rel * inv;
#if SPOT_LIGHTS
    if (u_l_spot[i].w > -1.5) {
      float cutoff = u_l_spot[i].w;
      float sc = max(dot(-l, u_l_spot[i].xyz), cutoff);
      float rim = max(1e-4, (1.0 - sc) / max(1e-4, 1.0 - cutoff));
      att *= 1.0 - pow(rim, u_l_spot_att[i]);
    }
#endif
    if (att > 0.0) add_light(s, l, u_l_color[i].rgb * att, diffuse, specular);
  }
#endif
#if NUM_SMALL_LIGHTS > 0
  // Small lights (an exhaust's glow): the same falloff over 1 / distance, the diffuse term with
  // the Fresnel share of a surface facing the light; no highlight, rim or coat.
  {
    vec3 kd = (1.0 - s.metallic) * (1.0 - s.f0) * s.albedo;
    for (int i = NUM_LIGHTS; i < NUM_LIGHTS + NUM_SMALL_LIGHTS; ++i) {
      vec3 rel = u_l_pos[i].xyz - v_world;
      float dd = dot(rel, rel);
      float nd = dd * u_l_pos[i].w;
      nd = max(1.0 - nd * nd, 0.0);
      float inv = inversesqrt(max(dd, 1e-8));
      float nol = max(dot(s.n, rel) * inv, 0.0);
      diffuse += kd * u_l_color[i].rgb * (nd * nd * inv * nol);
    }
  }
#endif
  // Ambient and reflections from the sky.
  float nov = max(dot(s.n, s.v), 1e-4);
  vec3 amb = mix(u_amb_color, sky_irradiance(s.n) * u_amb_sky.y, u_amb_sky.x);
#if OCCLUSION_TEX
  float ao = mix(1.0, texture(u_occlusion_tex, v_uv).r, u_occlusion_strength);
  amb *= ao;
#else
  float ao = 1.0;
#endif
  vec3 f_amb = s.f0 + (max(vec3(1.0 - s.rough), s.f0) - s.f0) * pow5(1.0 - nov);
  diffuse += amb * s.albedo * (1.0 - s.metallic) * (1.0 - f_amb * 0.5);
#if REFLECT_SKY
  {
    vec3 r = reflect(-s.v, s.n);
    vec3 refl = mix(sky_color(r), sky_irradiance(r), s.rough * s.rough);
    // Split-sum style scale and bias, fitted (no lookup table).
    vec2 ab = vec2(1.0 - s.rough * 0.5, 0.0) * (1.0 - 0.4 * (1.0 - nov) * (1.0 - nov));
    specular += refl * u_amb_sky.y * (f_amb * ab.x + ab.y) * ao;
#if CLEARCOAT
    specular += sky_color(r) * u_amb_sky.y * 0.04 * u_clearcoat.x * (1.0 + 20.0 * pow5(1.0 - nov));
#endif
  }
#endif
  color = diffuse + specular;
#if EMISSION_TEX
  color += u_emission * srgb_to_linear(texture(u_emission_tex, v_uv).rgb);
#elif EMISSION
  color += u_emission;
#endif
#endif
  float alpha = clamp(base.a, 0.0, 1.0);
#if FOG
  float fog = fog_amount(dist);
  if (u_additive == 1) {
    color *= 1.0 - fog;
  } else {
    color = mix(color, u_fog.rgb, fog);
  }
#endif
  frag = vec4(color, alpha);
}
)";

// Depth from the light's view for solid casters. The attribute locations match those in SCENE_VS,
// with the matrix columns at 4 to 7, so both can read the same vertex set-up; renumbering one
// means renumbering the other. u_light_vp has to be the transform that SCENE_FS later gets as
// u_shadow_vp, because shadow_factor projects the shaded point with it and compares the result
// with the depth stored here. If the two differ, shadows land in the wrong place.
const char* const SHADOW_VS = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 a_pos;
layout(location = 4) in vec4 a_m0;
layout(location = 5) in vec4 a_m1;
layout(location = 6) in vec4 a_m2;
layout(location = 7) in vec4 a_m3;
uniform mat4 u_light_vp;
void main() {
  gl_Position = u_light_vp * mat4(a_m0, a_m1, a_m2, a_m3) * vec4(a_pos, 1.0);
}
)";

// Has no outputs because the pass needs only depth, which the rasteriser writes from the
// interpolated position. The empty main still has to exist, since an OpenGL ES program does not
// link without a fragment shader. With no discard here the driver is free to test and write depth
// before shading, which is why cut-out materials get the separate SHADOW_MASK_FS instead of a test
// added to this one.
const char* const SHADOW_FS = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The counterpart of SHADOW_VS for casters with holes: the same position, plus the two values
// SHADOW_MASK_FS needs for its alpha test. Only the alpha of the vertex colour is passed on, as
// the colour itself cannot affect depth. There u_vertex_alpha chooses whether it counts. With a
// texture alpha of 0.8, a vertex alpha of 0.5, u_alpha 1 and a scissor of 0.5, a value of 1 gives
// 0.4 and the fragment is dropped, while 0 gives 0.8 and it stays. A dropped fragment writes no
// depth, so light passes through the hole.
const char* const SHADOW_MASK_VS = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 a_pos;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_m0;
layout(location = 5) in vec4 a_m1;
layout(location = 6) in vec4 a_m2;
layout(location = 7) in vec4 a_m3;
uniform mat4 u_light_vp;
out vec2 v_uv;
out float v_alpha;
void main() {
  v_uv = a_uv;
  v_alpha = a_color.a;
  gl_Position = u_light_vp * mat4(a_m0, a_m1, a_m2, a_m3) * vec4(a_pos, 1.0);
}
)";

// The scene shader's alpha test: the albedo's alpha, times its texture's and (when the material
// uses them) the vertex colours'.
const char* const SHADOW_MASK_FS = R"(#version 300 es
precision mediump float;
uniform sampler2D u_albedo_tex;
uniform float u_alpha;
uniform float u_vertex_alpha;  // 1: multiplied in
uniform float u_alpha_scissor;
in vec2 v_uv;
in float v_alpha;
void main() {
  float a = u_alpha * texture(u_albedo_tex, v_uv).a * mix(1.0, v_alpha, u_vertex_alpha);
  if (a < u_alpha_scissor) discard;
}
)";

// Draws one triangle that covers the screen, from three vertex ids and no attributes. Ids 0, 1 and
// 2 give p = (0,0), (2,0) and (0,2), so the clip positions are (-1,-1), (3,-1) and (-1,3); what
// sticks out is clipped and v_uv runs from 0 to 1 over the visible part. Depth is exactly 1, the
// far plane, so a pass that keeps the depth test on needs a less-or-equal comparison to pass
// against a buffer cleared to 1. v_ray is not unit length, which is why sky_at normalises it.
// Passes that do not read v_ray can leave both uniforms unset.
const char* const FULLSCREEN_VS = R"(#version 300 es
precision highp float;
uniform mat4 u_inv_view_proj;  // passes that look up the sky
uniform vec3 u_cam_pos;
out vec2 v_uv;
out vec3 v_ray;  // towards the far plane: linear across the screen, so interpolated exactly
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  vec4 far = u_inv_view_proj * vec4(p * 2.0 - 1.0, 1.0, 1.0);
  v_ray = far.xyz / far.w - u_cam_pos;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The start-up probe of per-sample shading: a grid of small triangles (16 x 16 cells of two,
// their edges everywhere, as a scene's meshes have them) shaded at some cost, timed with
// samples and without.
const char* const SAMPLE_PROBE_VS = R"(#version 300 es
precision highp float;
out vec2 v_uv;
void main() {
  int cell = gl_VertexID / 6, k = gl_VertexID - cell * 6;
  const vec2 corner[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(0, 1), vec2(1, 0), vec2(1, 1),
                                 vec2(0, 1));
  vec2 p = (vec2(float(cell % 16), float(cell / 16)) + corner[k]) / 16.0;
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.5, 1.0);
}
)";
// Each of the 48 rounds needs the x of the round before, and the last x goes into the output
// colour, so the work can be neither dropped nor run side by side. The start value comes from
// v_uv, which keeps the result different from one sample position to the next. highp matters as
// the factor 43758.5453 lies beyond the range mediump guarantees. A full grid from SAMPLE_PROBE_VS
// takes 16 * 16 * 6 = 1536 vertices.
const char* const SAMPLE_PROBE_FS = R"(#version 300 es
precision highp float;
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
void main() {
  float x = v_uv.x, y = v_uv.y;
  for (int i = 0; i < 48; ++i) x = fract(sin(x * 12.9898 + y) * 43758.5453);
  o_color = vec4(x, y, 0.0, 1.0);
}
)";

// The sky by the view direction's height, from a table of two rows of 256 (row 0 above the
// horizon, row 1 below, so the horizon's edge stays sharp), fog on the sky included.
#define ZV_SKY_LOOKUP                                               \
  "uniform sampler2D u_sky;\n"                                      \
  "vec3 sky_at(vec3 ray) {\n"                                       \
  "  float y = clamp(normalize(ray).y, -1.0, 1.0);\n"               \
  "  float u = abs(y) * (255.0 / 256.0) + 0.5 / 256.0;\n"           \
  "  return texture(u_sky, vec2(u, y >= 0.0 ? 0.25 : 0.75)).rgb;\n" \
  "}\n"

// Extracts the glow, or joins two glow sizes, as the switches choose. bright works per channel:
// with threshold 1 and bloom 0.1, a value of 1.5 gives 0.5 + 0.15 = 0.65 and 0.5 gives 0.05. For a
// quarter-size texel over scene pixels 0 to 3 the centre is 2.0, so the taps fall at 1.0 and 3.0,
// where pixels meet; u_src needs linear filtering for that. Halving also goes through bright, so a
// plain average takes threshold 0, strength 1 and bloom 0. SUM returns before any of this.
// ONLY_OVER discards, which leaves the target's old contents in place.
const char* const BRIGHT_FS = R"(
precision highp float;
in vec2 v_uv;
in vec3 v_ray;
out vec4 frag;
uniform sampler2D u_src;
uniform sampler2D u_src2;  // SUM: the eighth-size glow
uniform vec2 u_texel;      // of the source
uniform vec3 u_glow;       // threshold, strength, bloom
const int TAPS = 2;
const float TAP_OFFSET[2] = float[2](-1.0, 1.0);  // scene pixels from the centre
const float TAP_WEIGHT[2] = float[2](0.5, 0.5);
)" ZV_SKY_LOOKUP R"(
vec3 bright(vec3 c) {
  vec3 over = max(c - vec3(u_glow.x), vec3(0.0));
#if ONLY_OVER
  return over;
#else
  return over + c * u_glow.z;
#endif
}
void main() {
#if FROM_SCENE
  // A quarter-size texel from TAPS x TAPS bilinear taps of the scene, each a 2x2 average that
  // meets the threshold on its own (as the glow did at half size): averaging wider first would
  // lose thin bright lines.
  vec3 sum = vec3(0.0);
  for (int j = 0; j < TAPS; ++j) {
    for (int i = 0; i < TAPS; ++i) {
      vec2 uv = v_uv + vec2(TAP_OFFSET[i], TAP_OFFSET[j]) * u_texel;
      sum += bright(texture(u_src, uv).rgb) * (TAP_WEIGHT[i] * TAP_WEIGHT[j]);
    }
  }
#elif FROM_SKY
  vec3 sum = bright(sky_at(v_ray));
#elif SUM
  frag = vec4(texture(u_src, v_uv).rgb + texture(u_src2, v_uv).rgb, 1.0);
  return;
#else
  // Halving: a 2x2 box, which is one bilinear fetch where the four texels meet (the target's
  // texel centre).
  vec3 sum = bright(texture(u_src, v_uv).rgb);
#endif
#if !SUM
#if ONLY_OVER
  // No bloom: a pixel under the threshold adds nothing, and the query counts the others.
  if (max(sum.r, max(sum.g, sum.b)) <= 0.0) discard;
#endif
  frag = vec4(sum * u_glow.y, 1.0);
#endif
}
)";

// The sky behind the opaque scene: drawn at the far plane after it, so the depth test leaves
// only the pixels (or samples) it did not cover.
const char* const SKY_FS = R"(
precision highp float;
in vec2 v_uv;
in vec3 v_ray;
out vec4 frag;
)" ZV_SKY_LOOKUP R"(
void main() { frag = vec4(sky_at(v_ray), 1.0); }
)";

// Blurs along one axis per draw, so a round glow takes two draws with u_step turned, the second
// reading what the first wrote; a texture must not be read while it is the target. The numbers
// hold only for linear filtering and a step of 0.4 texel: 2.7092512 * 0.4 = 1.0837, so an outer
// fetch takes 0.9163 of the first texel and 0.0837 of the second, which times 0.2454054 gives
// 0.2249 and 0.0205. The three weights add up to 1, so a flat area keeps its brightness. Change
// offsets and weights together.
const char* const BLUR_FS = R"(#version 300 es
precision highp float;
in vec2 v_uv;
out vec4 frag;
uniform sampler2D u_src;
uniform vec2 u_step;  // along the blur direction, in texture coordinates
void main() {
  // A 9-tap gaussian with its taps u_step apart (0.4 texel) weighs whole texels 0.5092 (the
  // centre), 0.2249 and 0.0205 (one and two texels off): three bilinear fetches weigh exactly
  // that, the outer two between the first and second texels out.
  vec3 c = texture(u_src, v_uv).rgb * 0.5091891;
  c += texture(u_src, v_uv + u_step * 2.7092512).rgb * 0.2454054;
  c += texture(u_src, v_uv - u_step * 2.7092512).rgb * 0.2454054;
  frag = vec4(c, 1.0);
}
)";

// The order of the steps matters. Glow is added to linear light, after u_gain, so the gain scales
// the scene alone and exposure applies to both. Negative values are cut before tone because the
// filmic curve would turn them bright: at exposure 1, an input of -1 gives 2.48 / 1.98, which
// clamps to white. Brightness, contrast and saturation work on the encoded result, with contrast
// pivoting on 0.5, so a contrast of 2 takes 0.75 to 1.0 and 0.25 to 0; the last clamp catches what
// they push out of range. FETCH addresses texels by window position, so it needs target and scene
// to match pixel for pixel.
const char* const COMPOSITE_FS = R"(
precision highp float;
in vec2 v_uv;
in vec3 v_ray;
out vec4 frag;
uniform sampler2D u_scene;  // with the sky behind it
uniform sampler2D u_glow;   // quarter size, the eighth-size glow added in
uniform vec2 u_tone;       // exposure, and 1 for the filmic curve (0: clamped)
uniform float u_gain;      // the scene's own share of an unblurred glow (a sky alone)
uniform float u_glow_intensity;
uniform vec3 u_bcs;  // brightness, contrast, saturation
)" ZV_SKY_LOOKUP R"(
// Exposure, the filmic curve (a fitted rational) and sRGB encoding, per channel. The encoding's
// power is fitted on square roots, within a fortieth of an 8-bit level: pow costs a software
// rasteriser a logarithm and an exponential per channel, a table lookup a fetch per channel.
vec3 tone(vec3 c) {
  vec3 x = c * u_tone.x;
  vec3 filmic = (x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14);
  vec3 t = clamp(mix(x, filmic, u_tone.y), 0.0, 1.0);
  vec3 s1 = sqrt(t), s2 = sqrt(s1), s3 = sqrt(s2);
  vec3 enc = -0.01889134 * t + 0.64593819 * s1 + 0.70816614 * s2 - 0.33525497 * s3;
  return mix(enc, t * 12.92, lessThanEqual(t, vec3(0.0031308)));
}
void main() {
#if SCENE && FETCH
  // The scene at the frame's own size: one texel per pixel, no filtering to pay for.
  vec3 c = texelFetch(u_scene, ivec2(gl_FragCoord.xy), 0).rgb;
#elif SCENE
  vec3 c = texture(u_scene, v_uv).rgb;
#else
  vec3 c = sky_at(v_ray);
#endif
  c *= u_gain;
#if GLOW
  c += texture(u_glow, v_uv).rgb * u_glow_intensity;
#endif
  c = max(c, vec3(0.0));
  c = tone(c);
#if ADJUST
  c *= u_bcs.x;
  c = mix(vec3(0.5), c, u_bcs.y);
  float l = dot(c, vec3(0.299, 0.587, 0.114));
  c = mix(vec3(l), c, u_bcs.z);
#endif
  frag = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// Turns a bit set into a header of defines and puts it before the body. Bit i belongs to names[i],
// so the order of the names is part of the meaning of bits: with names A and B, bits = 2 defines A
// as 0 and B as 1. The names must cover each switch the body tests, and count may not exceed 32,
// because shifting a 32-bit value further is undefined.
std::string with_features(const char* body, uint32_t bits, const char* const* names, int count) {
  // The version directive has to come before everything else in the source, even a blank line, so
  // the bodies passed in must not carry one of their own.
  std::string src = "#version 300 es\n";
  for (int i = 0; i < count; ++i) {
    src += "#define ";
    src += names[i];
    // A switch that is off is still defined, as 0. The bodies test them with #if, and GLSL ES,
    // unlike C, treats an undefined name there as an error instead of as 0.
    src += (bits >> i) & 1 ? " 1\n" : " 0\n";
  }
  src += body;
  return src;
}

// Builds the scene's fragment shader for one feature set. The low bits of the argument are the
// on/off switches, and two four-bit fields higher up hold the light counts. The text depends on
// nothing but bits, so equal bits give equal source.
std::string scene_fs(uint32_t bits) {
  // An empty body yields just the header, which leaves room to add the light counts before the
  // code that uses them.
  std::string src = with_features("", bits, SCENE_FEATURES, SCENE_SWITCHES);
  // Written even when the count is 0, since the body tests it with #if. The mask lets 15 through,
  // but the light arrays in SCENE_FS have MAX_LIGHTS = 8 entries shared by both kinds, so the two
  // counts together must stay within 8.
  src += "#define NUM_LIGHTS " + std::to_string((bits >> NUM_LIGHTS_SHIFT) & 15u) + "\n";
  // Small lights sit right after the full ones in the same arrays: counts of 5 and 3 use indices 0
  // to 4 and 5 to 7. Their u_l_pos.w differs, as their loop works from the squared distance. At
  // distance 5 and range 10, a full light gets (5 * 0.1)^4 = 0.0625 and a small one (25 * 0.01)^2
  // = 0.0625, the same falloff.
  src +=
      "#define NUM_SMALL_LIGHTS " + std::to_string((bits >> NUM_SMALL_LIGHTS_SHIFT) & 15u) + "\n";
  // Some switches override or depend on others in this body. LABEL wins over ALBEDO_TEX and
  // EMISSION_TEX over EMISSION. UNSHADED removes lighting and emission but keeps the scissor test
  // and fog. SHADOW has an effect only with DIR_LIGHT, and SPOT_LIGHTS and FALLOFF_ONE only with
  // NUM_LIGHTS above 0. FALLOFF_ONE ignores the attenuation in u_l_color.w, so it fits only when
  // that is 1 for each full light.
  src += SCENE_FS;
  return src;
}

}  // namespace zv::gfx::shaders
