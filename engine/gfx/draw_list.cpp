#include "engine/gfx/draw_list.h"

#include <algorithm>
#include <cmath>

namespace zv::gfx {

namespace {

struct Candidate {
  const MeshInstance3D* mi;
  Mat4 world;
};

// Scratch kept between frames so a steady scene allocates nothing.
struct Scratch {
  std::vector<std::pair<const Node3D*, Mat4>> stack;
  std::vector<Candidate> meshes;
  std::vector<std::pair<const Label3D*, Mat4>> labels;
  std::vector<LightItem> locals;
};
Scratch& scratch() {
  static Scratch s;
  return s;
}

float max_scale(const Mat4& m) {
  return std::sqrt(
      std::max({dot(m.col3(0), m.col3(0)), dot(m.col3(1), m.col3(1)), dot(m.col3(2), m.col3(2))}));
}

Aabb world_box(const Mesh& mesh, const Mat4& world, bool billboard) {
  const Aabb& b = mesh.aabb();
  if (!billboard) return transform_aabb(world, b);
  // A billboard turns to the camera: bound it by a sphere around its origin.
  float r = std::max(length(b.max), length(b.min)) * max_scale(world);
  Vec3 c = world.origin();
  Aabb out;
  out.min = c - Vec3{r, r, r};
  out.max = c + Vec3{r, r, r};
  return out;
}

LightItem light_item(const Light3D& l, const Mat4& world) {
  LightItem it;
  it.type = l.type;
  it.position = world.origin();
  it.direction = normalize(-world.col3(2));
  it.color = srgb_to_linear(l.color);
  it.energy = l.energy;
  it.range = std::max(0.001f, l.range);
  it.attenuation = l.attenuation;
  it.spot_angle = l.spot_angle;
  it.spot_attenuation = l.spot_attenuation;
  it.shadow = l.shadow_enabled;
  return it;
}

// One shadow map fitted around the part of the view within max_dist, snapped to whole texels so
// that shadows do not shimmer as the camera moves.
ShadowSetup fit_shadow(const RenderView& v, const Vec3& light_dir, float max_dist, int map_size) {
  ShadowSetup s;
  float far = std::min(v.far, std::max(max_dist, v.near + 1.0f));
  float aspect = (float)v.width / std::max(1, v.height);
  float ty = std::tan(deg_to_rad(v.fov) * 0.5f), tx = ty * aspect;
  // Bounding sphere of the frustum slice: its centre lies on the view axis.
  float diag2 = 1 + tx * tx + ty * ty;
  float cz = std::min(far, 0.5f * far * diag2);  // distance of the centre along the view axis
  float r = length(Vec3{tx * far, ty * far, far - cz});
  r = std::max(r, length(Vec3{tx * v.near, ty * v.near, v.near - cz}));
  Vec3 centre = v.position + v.forward * cz;
  Vec3 dir = normalize(light_dir);
  Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
  float texel = 2 * r / map_size;
  Mat4 lv = look_at_view({0, 0, 0}, dir, up);
  Vec3 lc = transform_point(lv, centre);
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  // Casters up to 150 m towards the light still throw shadows into the box.
  const float back = 150.0f;
  Mat4 proj = ortho(lc.x - r, lc.x + r, lc.y - r, lc.y + r, -lc.z - r - back, -lc.z + r);
  s.enabled = true;
  s.view_proj = proj * lv;
  s.texel_world = texel;
  return s;
}

bool same_batch(const DrawItem& a, const DrawItem& b) {
  return a.material == b.material && a.mesh == b.mesh && a.surface == b.surface;
}

bool material_less(const DrawItem& a, const DrawItem& b) {
  if (a.material != b.material) return a.material < b.material;
  if (a.mesh != b.mesh) return a.mesh < b.mesh;
  if (a.surface != b.surface) return a.surface < b.surface;
  return a.depth < b.depth;
}

}  // namespace

float srgb_to_linear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
Color srgb_to_linear(const Color& c) {
  return {srgb_to_linear(c.r), srgb_to_linear(c.g), srgb_to_linear(c.b), c.a};
}
float linear_to_srgb(float c) {
  if (c <= 0.0f) return 0.0f;
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}
Color linear_to_srgb(const Color& c) {
  return {linear_to_srgb(c.r), linear_to_srgb(c.g), linear_to_srgb(c.b), c.a};
}

const Material& default_material() {
  // Vertex colours are multiplied in (white where a surface has none), as glTF's default asks.
  static const Material m{.vertex_color_use_as_albedo = true};
  return m;
}

void DrawList::clear() {
  env = nullptr;
  lights.clear();
  directional = -1;
  shadow = {};
  opaque.clear();
  transparent.clear();
  additive.clear();
  overlay.clear();
  shadow_casters.clear();
  stats = {};
}

RenderView make_view(const Camera3D& cam, int width, int height) {
  RenderView v;
  Mat4 g = cam.global_transform();
  // The view ignores the camera's scale.
  Vec3 t, e, s;
  decompose(g, t, e, s);
  Mat4 rigid = mat4_trs(t, e, {1, 1, 1});
  v.view = inverse(rigid);
  v.width = std::max(1, width);
  v.height = std::max(1, height);
  v.fov = cam.fov;
  v.near = std::max(0.001f, cam.near);
  v.far = std::max(v.near * 2, cam.far);
  v.proj = perspective(v.fov, (float)v.width / v.height, v.near, v.far);
  v.view_proj = v.proj * v.view;
  v.position = t;
  v.forward = normalize(-rigid.col3(2));
  return v;
}

namespace {

// Pass 1: world transforms of everything visible; meshes and labels collected for the queues,
// the first sun and its shadow set, local lights gathered, the first environment taken.
void collect_visible(const Node3D& root, const DrawListOptions& opts, Scratch& sc, DrawList& out) {
  if (root.visible) sc.stack.push_back({&root, root.global_transform()});
  while (!sc.stack.empty()) {
    auto [node, world] = sc.stack.back();
    sc.stack.pop_back();
    ++out.stats.nodes_visited;
    switch (node->kind()) {
      case NodeKind::mesh_instance: {
        const auto* mi = node->as<MeshInstance3D>();
        if (mi->mesh && !mi->mesh->surfaces.empty()) sc.meshes.push_back({mi, world});
        break;
      }
      case NodeKind::label: {
        const auto* l = node->as<Label3D>();
        if (!l->text.empty()) sc.labels.push_back({l, world});
        break;
      }
      case NodeKind::light: {
        const auto* l = node->as<Light3D>();
        if (l->energy <= 0) break;
        if (l->type == LightType::directional) {
          if (out.directional < 0) {
            out.lights.insert(out.lights.begin(), light_item(*l, world));
            out.directional = 0;
            if (l->shadow_enabled)
              out.shadow = fit_shadow(out.view, out.lights[0].direction, l->shadow_max_distance,
                                      opts.shadow_map_size);
          }
        } else {
          sc.locals.push_back(light_item(*l, world));
        }
        break;
      }
      case NodeKind::world_environment:
        if (!out.env) out.env = &node->as<WorldEnvironment>()->environment;
        break;
      default: break;
    }
    // Children pushed in reverse so they are visited in order.
    for (size_t i = node->child_count(); i-- > 0;) {
      const Node3D* c = node->child(i);
      if (c->visible) sc.stack.push_back({c, world * c->local_transform()});
    }
  }
}

// Local lights: those that can reach the view, nearest first, up to the limit, after the sun.
void pick_local_lights(const Frustum& fr, const DrawListOptions& opts, Scratch& sc, DrawList& out) {
  std::vector<LightItem>& locals = sc.locals;
  locals.erase(std::remove_if(locals.begin(), locals.end(),
                              [&](const LightItem& l) {
                                Aabb b;
                                b.add(l.position - Vec3{l.range, l.range, l.range});
                                b.add(l.position + Vec3{l.range, l.range, l.range});
                                return !frustum_intersects(fr, b);
                              }),
               locals.end());
  std::sort(locals.begin(), locals.end(), [&](const LightItem& a, const LightItem& b) {
    return length(a.position - out.view.position) < length(b.position - out.view.position);
  });
  if (locals.size() > opts.max_local_lights) locals.resize(opts.max_local_lights);
  out.lights.insert(out.lights.end(), locals.begin(), locals.end());
}

// Pass 2: every surface culled against the view (and the shadow's view for casters) and queued
// by how it is drawn: overlay, additive, transparent or opaque (with its far depth).
void queue_surfaces(const Frustum& fr, const Scratch& sc, const DrawListOptions& opts,
                    DrawList& out) {
  const bool cover = opts.cover && !opts.cover->empty();
  Frustum shadow_fr{};
  if (out.shadow.enabled) shadow_fr = frustum_from(out.shadow.view_proj);
  const Vec3 eye = out.view.position, fwd = out.view.forward;
  for (const Candidate& c : sc.meshes) {
    const Mesh& mesh = *c.mi->mesh;
    const Aabb mesh_box = world_box(mesh, c.world, false);
    for (uint32_t s = 0; s < mesh.surfaces.size(); ++s) {
      ++out.stats.items_considered;
      MaterialRef mref = c.mi->get_active_material(s);
      const Material* mat = mref ? mref.get() : &default_material();
      if (mesh.surfaces[s].data().positions.empty()) continue;
      bool bb = mat->billboard != Billboard::disabled;
      Aabb box = bb ? world_box(mesh, c.world, true) : mesh_box;
      DrawItem it{&mesh, s, mat, nullptr, c.world, dot(c.world.origin() - eye, fwd), 0};
      bool blended = mat->is_blended();
      if (out.shadow.enabled && c.mi->cast_shadow && !blended && mat->shading == Shading::lit &&
          !bb && frustum_intersects(shadow_fr, box, c.mi->extra_cull_margin)) {
        out.shadow_casters.push_back(it);
        ++out.stats.shadow_casters;
      }
      if (!frustum_intersects(fr, box, c.mi->extra_cull_margin)) {
        ++out.stats.items_culled;
        continue;
      }
      if (cover && c.mi->extra_cull_margin <= 0 && box_covered(box, out.view, *opts.cover)) {
        ++out.stats.items_culled;
        ++out.stats.items_covered;
        continue;
      }
      if (mat->no_depth_test)
        out.overlay.push_back(it);
      else if (mat->blend == BlendMode::add)
        out.additive.push_back(it);
      else if (blended)
        out.transparent.push_back(it);
      else {
        const Vec3 c = box.center(), e = box.size() * 0.5f;
        it.far = dot(c - eye, fwd) + std::fabs(e.x * fwd.x) + std::fabs(e.y * fwd.y) +
                 std::fabs(e.z * fwd.z);
        out.opaque.push_back(it);
      }
    }
  }
}

// The labels culled against the view and queued with the transparent (or overlay) items.
void queue_labels(const Frustum& fr, const Scratch& sc, DrawList& out) {
  const Vec3 eye = out.view.position, fwd = out.view.forward;
  for (const auto& [l, world] : sc.labels) {
    ++out.stats.items_considered;
    Vec3 p = world.origin();
    float depth = dot(p - eye, fwd);
    // Labels are small; a point test with a generous margin is enough.
    float margin = l->fixed_size
                       ? std::max(1.0f, depth * 0.5f)
                       : l->pixel_size * l->font_size * (float)l->text.size() * max_scale(world);
    Aabb b;
    b.add(p);
    if (!frustum_intersects(fr, b, margin)) {
      ++out.stats.items_culled;
      continue;
    }
    DrawItem it{nullptr, 0, &default_material(), l, world, depth, 0};
    (l->no_depth_test ? out.overlay : out.transparent).push_back(it);
  }
}

// The queues in drawing order.
void sort_queues(DrawList& out) {
  // Opaque groups front to back, so that the depth test spares the pixel shading of what is
  // hidden: a floor or wall whose far side is far away goes after what stands on or before it.
  std::sort(out.opaque.begin(), out.opaque.end(), material_less);
  auto& q = out.opaque;
  for (size_t i = 0; i < q.size();) {
    size_t j = i + 1;
    float f = q[i].far;
    while (j < q.size() && same_batch(q[i], q[j])) f = std::min(f, q[j++].far);
    for (size_t k = i; k < j; ++k) q[k].far = f;
    i = j;
  }
  std::sort(q.begin(), q.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.far != b.far ? a.far < b.far : material_less(a, b);
  });
  std::sort(out.additive.begin(), out.additive.end(), material_less);
  std::sort(out.shadow_casters.begin(), out.shadow_casters.end(), material_less);
  // Equal depths keep scene order; the order is in the key because std::stable_sort would
  // allocate a buffer every frame.
  auto back_to_front = [](const DrawItem& a, const DrawItem& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.key < b.key;
  };
  for (auto* q : {&out.transparent, &out.overlay}) {
    for (size_t i = 0; i < q->size(); ++i) (*q)[i].key = i;
    std::sort(q->begin(), q->end(), back_to_front);
  }
}

}  // namespace

bool box_covered(const Aabb& box, const RenderView& view, const std::vector<PixelRect>& rects) {
  if (box.empty() || rects.empty()) return false;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  const float* m = view.view_proj.m;
  for (int i = 0; i < 8; ++i) {
    const Vec3 p{i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
                 i & 4 ? box.max.z : box.min.z};
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (!(w > 1e-4f)) return false;
    const float nx = (m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]) / w;
    const float ny = (m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]) / w;
    x0 = std::min(x0, nx), x1 = std::max(x1, nx), y0 = std::min(y0, ny), y1 = std::max(y1, ny);
  }
  // Normalised device coordinates to pixels from the top left.
  const float px0 = (x0 * 0.5f + 0.5f) * view.width, px1 = (x1 * 0.5f + 0.5f) * view.width;
  const float py0 = (0.5f - y1 * 0.5f) * view.height, py1 = (0.5f - y0 * 0.5f) * view.height;
  for (const PixelRect& r : rects)
    if (px0 >= r.x && py0 >= r.y && px1 <= r.x + r.w && py1 <= r.y + r.h) return true;
  return false;
}

void build_draw_list(const Node3D& root, const Camera3D& cam, int width, int height, DrawList& out,
                     const DrawListOptions& opts) {
  out.clear();
  out.view = make_view(cam, width, height);
  Scratch& sc = scratch();
  sc.stack.clear();
  sc.meshes.clear();
  sc.labels.clear();
  sc.locals.clear();
  collect_visible(root, opts, sc, out);
  const Frustum fr = frustum_from(out.view.view_proj);
  pick_local_lights(fr, opts, sc, out);
  queue_surfaces(fr, sc, opts, out);
  queue_labels(fr, sc, out);
  sort_queues(out);
}

}  // namespace zv::gfx
