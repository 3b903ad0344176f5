#include "engine/gfx/gl_shaders.h"

namespace zv::gfx::shaders {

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
uniform mat4 u_view;
uniform mat4 u_proj;
uniform int u_billboard;   // 0 off, 1 faces the camera, 2 turns about y only
uniform int u_fixed_size;  // 1: scaled by view depth so the size on screen stays
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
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
  }
  v_world = world;
  v_normal = n;
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_proj * u_view * vec4(world, 1.0);
}
)";

const char* const SCENE_FS = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
out vec4 frag;

const float PI = 3.14159265;
const int MAX_LIGHTS = 8;

// Material
uniform vec4 u_albedo;  // linear
uniform sampler2D u_albedo_tex;
uniform int u_vertex_color;
uniform int u_tex_is_alpha;  // labels: the red channel of the glyph atlas is coverage
uniform float u_metallic;
uniform float u_roughness;
uniform float u_specular;
uniform sampler2D u_mr_tex;
uniform vec2 u_mr_use;  // x: metallic from blue, y: roughness from green
uniform sampler2D u_normal_tex;
uniform float u_normal_scale;  // 0: no normal map
uniform vec3 u_emission;       // linear colour times strength
uniform sampler2D u_emission_tex;
uniform vec2 u_clearcoat;  // amount (0 off), roughness
uniform vec2 u_rim;        // amount (0 off), tint
uniform int u_unshaded;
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
uniform int u_reflect_sky;
uniform vec4 u_fog;        // rgb, on
uniform vec3 u_fog_params; // density, begin, end (end > begin: linear)
uniform vec3 u_cam_pos;

// Lights
uniform int u_dir_on;
uniform vec3 u_dir_dir;
uniform vec3 u_dir_color;
uniform int u_num_lights;
uniform vec4 u_l_pos[MAX_LIGHTS];    // xyz, range
uniform vec4 u_l_color[MAX_LIGHTS];  // rgb energy, attenuation
uniform vec4 u_l_spot[MAX_LIGHTS];   // direction, cos cutoff (below -1: omni)
uniform float u_l_spot_att[MAX_LIGHTS];
uniform int u_shadow_on;
uniform sampler2DShadow u_shadow_map;
uniform mat4 u_shadow_vp;
uniform float u_shadow_texel;

vec3 srgb_to_linear(vec3 c) {
  return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c));
}

vec3 sky_color(vec3 d) {
  if (u_has_sky == 0) return u_bg_color;
  float ang = acos(clamp(d.y, -1.0, 1.0));
  if (d.y >= 0.0) {
    float c = 1.0 - ang / (PI * 0.5);
    return mix(u_sky_horizon, u_sky_top, clamp(1.0 - pow(1.0 - c, 1.0 / u_sky_curve.x), 0.0, 1.0));
  }
  float c = (ang - PI * 0.5) / (PI * 0.5);
  return mix(u_sky_ground_h, u_sky_ground_b, clamp(1.0 - pow(1.0 - c, 1.0 / u_sky_curve.y), 0.0, 1.0));
}

// Light arriving from the whole sky on a surface facing n (a cheap stand-in for irradiance).
vec3 sky_irradiance(vec3 n) {
  if (u_has_sky == 0) return u_bg_color;
  vec3 up = mix(u_sky_horizon, u_sky_top, 0.6);
  vec3 side = mix(u_sky_horizon, u_sky_ground_h, 0.5);
  vec3 down = mix(u_sky_ground_h, u_sky_ground_b, 0.5);
  return n.y >= 0.0 ? mix(side, up, n.y) : mix(side, down, -n.y);
}

float d_ggx(float noh, float a) {
  float a2 = a * a;
  float f = (noh * a2 - noh) * noh + 1.0;
  return a2 / (PI * f * f + 1e-7);
}
float v_smith(float nov, float nol, float a) {
  float a2 = a * a;
  float gv = nol * sqrt(nov * nov * (1.0 - a2) + a2);
  float gl = nov * sqrt(nol * nol * (1.0 - a2) + a2);
  return 0.5 / (gv + gl + 1e-5);
}
vec3 f_schlick(vec3 f0, float c) { return f0 + (1.0 - f0) * pow(1.0 - c, 5.0); }

struct Surf {
  vec3 albedo;
  vec3 n;
  vec3 v;
  float metallic;
  float rough;
  vec3 f0;
};

void add_light(Surf s, vec3 l, vec3 radiance, inout vec3 diffuse, inout vec3 specular) {
  float nol = dot(s.n, l);
  float nov = max(dot(s.n, s.v), 1e-4);
  if (u_rim.x > 0.0) {
    float rim = pow(max(1e-4, 1.0 - nov), max(0.0, (1.0 - s.rough) * 16.0));
    diffuse += rim * u_rim.x * mix(vec3(1.0), s.albedo, u_rim.y) * radiance * max(nol, 0.0);
  }
  if (nol <= 0.0) return;
  vec3 h = normalize(l + s.v);
  float noh = max(dot(s.n, h), 0.0);
  float loh = max(dot(l, h), 0.0);
  float a = max(s.rough * s.rough, 0.002);
  vec3 f = f_schlick(s.f0, loh);
  vec3 spec = d_ggx(noh, a) * v_smith(nov, nol, a) * f;
  vec3 diff = (1.0 - f) * (1.0 - s.metallic) * s.albedo / PI;
  float coat = 1.0;
  if (u_clearcoat.x > 0.0) {
    float ca = mix(0.001, 0.1, u_clearcoat.y);
    float fr = mix(0.04, 1.0, pow(1.0 - loh, 5.0)) * u_clearcoat.x;
    specular += radiance * PI * nol * 0.25 / max(loh * loh, 1e-3) * d_ggx(noh, ca) * fr;
    coat = 1.0 - fr;
  }
  diffuse += diff * radiance * PI * nol * coat;
  specular += spec * radiance * PI * nol * coat;
}

float shadow_factor(vec3 world, vec3 n) {
  vec3 p = world + n * u_shadow_texel * 1.5;
  vec4 sp = u_shadow_vp * vec4(p, 1.0);
  vec3 c = sp.xyz / sp.w * 0.5 + 0.5;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  vec2 ts = vec2(1.0) / vec2(textureSize(u_shadow_map, 0));
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      sum += texture(u_shadow_map, vec3(c.xy + vec2(float(x), float(y)) * ts * 1.25, c.z - 0.0008));
  float s = sum / 9.0;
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
  vec4 tex = texture(u_albedo_tex, v_uv);
  vec4 base = u_albedo;
  if (u_tex_is_alpha == 1) {
    base.a *= tex.r;
  } else {
    base *= vec4(srgb_to_linear(tex.rgb), tex.a);
  }
  if (u_vertex_color == 1) base *= v_color;
  if (u_alpha_scissor >= 0.0 && base.a < u_alpha_scissor) discard;

  vec3 to_cam = u_cam_pos - v_world;
  float dist = length(to_cam);
  vec3 color;
  if (u_unshaded == 1) {
    color = base.rgb;
  } else {
    Surf s;
    s.albedo = base.rgb;
    s.v = to_cam / max(dist, 1e-5);
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    if (u_normal_scale != 0.0) {
      // Tangent frame from screen-space derivatives: no tangent arrays needed.
      vec3 dp1 = dFdx(v_world), dp2 = dFdy(v_world);
      vec2 du1 = dFdx(v_uv), du2 = dFdy(v_uv);
      vec3 t = dp1 * du2.y - dp2 * du1.y;
      vec3 b = dp2 * du1.x - dp1 * du2.x;
      float inv = inversesqrt(max(dot(t, t), dot(b, b)) + 1e-20);
      vec3 tn = texture(u_normal_tex, v_uv).xyz * 2.0 - 1.0;
      tn.xy *= u_normal_scale;
      n = normalize(mat3(t * inv, b * inv, n) * tn);
    }
    s.n = n;
    vec4 mr = texture(u_mr_tex, v_uv);
    s.metallic = clamp(u_metallic * mix(1.0, mr.b, u_mr_use.x), 0.0, 1.0);
    s.rough = clamp(u_roughness * mix(1.0, mr.g, u_mr_use.y), 0.02, 1.0);
    s.f0 = mix(vec3(0.16 * u_specular * u_specular), s.albedo, s.metallic);

    vec3 diffuse = vec3(0.0), specular = vec3(0.0);
    if (u_dir_on == 1) {
      vec3 rad = u_dir_color;
      if (u_shadow_on == 1) rad *= shadow_factor(v_world, s.n);
      add_light(s, -u_dir_dir, rad, diffuse, specular);
    }
    for (int i = 0; i < MAX_LIGHTS; ++i) {
      if (i >= u_num_lights) break;
      vec3 rel = u_l_pos[i].xyz - v_world;
      float d = length(rel);
      float nd = d / u_l_pos[i].w;
      nd *= nd;
      nd *= nd;
      nd = max(1.0 - nd, 0.0);
      float att = nd * nd * pow(max(d, 1e-4), -u_l_color[i].w);
      vec3 l = rel / max(d, 1e-5);
      if (u_l_spot[i].w > -1.5) {
        float cutoff = u_l_spot[i].w;
        float sc = max(dot(-l, u_l_spot[i].xyz), cutoff);
        float rim = max(1e-4, (1.0 - sc) / max(1e-4, 1.0 - cutoff));
        att *= 1.0 - pow(rim, u_l_spot_att[i]);
      }
      if (att > 0.0) add_light(s, l, u_l_color[i].rgb * att, diffuse, specular);
    }
    // Ambient and reflections from the sky.
    float nov = max(dot(s.n, s.v), 1e-4);
    vec3 amb = mix(u_amb_color, sky_irradiance(s.n) * u_amb_sky.y, u_amb_sky.x);
    vec3 f_amb = s.f0 + (max(vec3(1.0 - s.rough), s.f0) - s.f0) * pow(1.0 - nov, 5.0);
    diffuse += amb * s.albedo * (1.0 - s.metallic) * (1.0 - f_amb * 0.5);
    if (u_reflect_sky == 1) {
      vec3 r = reflect(-s.v, s.n);
      vec3 refl = mix(sky_color(r), sky_irradiance(r), s.rough * s.rough);
      // Split-sum style scale and bias, fitted (no lookup table).
      vec2 ab = vec2(1.0 - s.rough * 0.5, 0.0) * (1.0 - 0.4 * pow(1.0 - nov, 2.0));
      specular += refl * u_amb_sky.y * (f_amb * ab.x + ab.y);
      if (u_clearcoat.x > 0.0)
        specular += sky_color(r) * u_amb_sky.y * 0.04 * u_clearcoat.x * (1.0 + 20.0 * pow(1.0 - nov, 5.0));
    }
    color = diffuse + specular;
  }
  if (u_unshaded == 0) {
    vec3 em = u_emission * srgb_to_linear(texture(u_emission_tex, v_uv).rgb);
    color += em;
  }
  float fog = fog_amount(dist);
  if (u_additive == 1) {
    color *= 1.0 - fog;
  } else {
    color = mix(color, u_fog.rgb, fog);
  }
  frag = vec4(color, clamp(base.a, 0.0, 1.0));
}
)";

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

const char* const SHADOW_FS = R"(#version 300 es
precision mediump float;
void main() {}
)";

const char* const FULLSCREEN_VS = R"(#version 300 es
precision highp float;
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

const char* const SKY_FS = R"(#version 300 es
precision highp float;
in vec2 v_uv;
out vec4 frag;
const float PI = 3.14159265;
uniform mat4 u_inv_view_proj;
uniform vec3 u_cam_pos;
uniform int u_has_sky;
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform vec3 u_sky_ground_h;
uniform vec3 u_sky_ground_b;
uniform vec2 u_sky_curve;
uniform vec3 u_bg_color;
uniform vec4 u_fog;  // rgb, amount on the sky
void main() {
  vec4 p = u_inv_view_proj * vec4(v_uv * 2.0 - 1.0, 1.0, 1.0);
  vec3 d = normalize(p.xyz / p.w - u_cam_pos);
  vec3 c = u_bg_color;
  if (u_has_sky == 1) {
    float ang = acos(clamp(d.y, -1.0, 1.0));
    if (d.y >= 0.0) {
      float k = 1.0 - ang / (PI * 0.5);
      c = mix(u_sky_horizon, u_sky_top, clamp(1.0 - pow(1.0 - k, 1.0 / u_sky_curve.x), 0.0, 1.0));
    } else {
      float k = (ang - PI * 0.5) / (PI * 0.5);
      c = mix(u_sky_ground_h, u_sky_ground_b, clamp(1.0 - pow(1.0 - k, 1.0 / u_sky_curve.y), 0.0, 1.0));
    }
  }
  frag = vec4(mix(c, u_fog.rgb, u_fog.w), 1.0);
}
)";

const char* const BRIGHT_FS = R"(#version 300 es
precision highp float;
in vec2 v_uv;
out vec4 frag;
uniform sampler2D u_src;
uniform vec2 u_texel;      // of the source
uniform vec3 u_glow;       // threshold, strength, bloom
void main() {
  // A 4-tap box while halving keeps small bright spots from flickering.
  vec3 c = texture(u_src, v_uv + u_texel * vec2(-0.5, -0.5)).rgb;
  c += texture(u_src, v_uv + u_texel * vec2(0.5, -0.5)).rgb;
  c += texture(u_src, v_uv + u_texel * vec2(-0.5, 0.5)).rgb;
  c += texture(u_src, v_uv + u_texel * vec2(0.5, 0.5)).rgb;
  c *= 0.25;
  vec3 over = max(c - vec3(u_glow.x), vec3(0.0));
  frag = vec4((over + c * u_glow.z) * u_glow.y, 1.0);
}
)";

const char* const BLUR_FS = R"(#version 300 es
precision highp float;
in vec2 v_uv;
out vec4 frag;
uniform sampler2D u_src;
uniform vec2 u_step;  // one texel along the blur direction
void main() {
  // 9 taps folded into 5 bilinear fetches.
  vec3 c = texture(u_src, v_uv).rgb * 0.2270270;
  c += texture(u_src, v_uv + u_step * 1.3846154).rgb * 0.3162162;
  c += texture(u_src, v_uv - u_step * 1.3846154).rgb * 0.3162162;
  c += texture(u_src, v_uv + u_step * 3.2307692).rgb * 0.0702703;
  c += texture(u_src, v_uv - u_step * 3.2307692).rgb * 0.0702703;
  frag = vec4(c, 1.0);
}
)";

const char* const COMPOSITE_FS = R"(#version 300 es
precision highp float;
in vec2 v_uv;
out vec4 frag;
uniform sampler2D u_scene;
uniform sampler2D u_glow1;
uniform sampler2D u_glow2;
uniform float u_glow_intensity;  // 0: glow off
uniform float u_exposure;
uniform int u_tonemap;  // 0 linear, 1 ACES
uniform int u_adjust;
uniform vec3 u_bcs;  // brightness, contrast, saturation
vec3 aces(vec3 x) {
  // Fitted ACES filmic curve.
  const float a = 2.51, b = 0.03, c = 2.43, d = 0.59, e = 0.14;
  return clamp((x * (a * x + b)) / (x * (c * x + d) + e), 0.0, 1.0);
}
vec3 linear_to_srgb(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
}
void main() {
  vec3 c = texture(u_scene, v_uv).rgb;
  if (u_glow_intensity > 0.0)
    c += (texture(u_glow1, v_uv).rgb + texture(u_glow2, v_uv).rgb) * u_glow_intensity;
  c *= u_exposure;
  c = u_tonemap == 1 ? aces(c) : clamp(c, 0.0, 1.0);
  c = linear_to_srgb(c);
  if (u_adjust == 1) {
    c *= u_bcs.x;
    c = mix(vec3(0.5), c, u_bcs.y);
    float l = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(l), c, u_bcs.z);
  }
  frag = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

}  // namespace zv::gfx::shaders
