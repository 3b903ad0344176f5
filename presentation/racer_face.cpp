/*
 * Builds a simple face and optional tinted glasses from spheres and boxes, hung under a racer
 * model's head node. The variant key picks one of two measure tables, and both steps read the same
 * one, so the glasses fit the face. The glasses step runs the face step first, then finds the head
 * again for itself. No state is kept between calls: whether a face is there already is read from
 * the names of the head's children.
 */
#include "presentation/racer_face.h"

#include "engine/gfx/primitives.h"
#include "engine/gfx/scene_nodes.h"

namespace zv {
namespace {

using gfx::add_mesh;
using gfx::deg_to_rad;
using gfx::make_material;
using gfx::MeshInstance3D;
using gfx::Node3D;
using gfx::Vec3;

// Face and glasses measures in the head node's frame (y up, the face toward -z).
struct FaceMeasures {
  // The _dx fields are distances from the middle line, mirrored by a sign of -1 or 1. lens_l is
  // the lens height (the box's y) and temple_t the length of a side arm along z.
  float head_r;
  Vec3 head_centre;
  float eye_y, eye_z, eye_dx;
  float eye_r, eye_h;
  Color skin, iris;
  bool blush;
  float lens_y, lens_z, lens_dx, lens_w, lens_l, temple_t;
};

// Filled by position, so the values must follow the field order of FaceMeasures; two swapped
// floats would still compile.
constexpr FaceMeasures GIRL{0.096f,
                            {0, 0.096f, -0.012f},
                            0.102f,
                            -0.104f,
                            0.036f,
                            0.017f,
                            0.038f,
                            {1.0f, 0.85f, 0.75f, 1},
                            {0.12f, 0.22f, 0.42f, 1},
                            true,
                            0.104f,
                            -0.108f,
                            0.044f,
                            0.070f,
                            0.036f,
                            0.115f};
constexpr FaceMeasures BOY{0.108f,
                           {0, 0.110f, -0.022f},
                           0.116f,
                           -0.126f,
                           0.042f,
                           0.015f,
                           0.030f,
                           {0.96f, 0.80f, 0.68f, 1},
                           {0.10f, 0.12f, 0.18f, 1},
                           false,
                           0.118f,
                           -0.138f,
                           0.054f,
                           0.084f,
                           0.042f,
                           0.145f};

// Only the start of the key counts: "girl_2" gives GIRL, while "my_girl" gives BOY. The reference
// stays valid for the whole run, as both tables are constants at namespace scope.
const FaceMeasures& measures_of(const std::string& variant) {
  return variant.rfind("girl", 0) == 0 ? GIRL : BOY;
}

struct Lens {
  int64_t id;
  Color color, emission;
};
constexpr Lens LENSES[] = {
    {10038, {0.06f, 0.92f, 0.52f, 0.88f}, {0.08f, 0.96f, 0.56f, 1}},  // emerald
    {10039, {1.0f, 0.48f, 0.08f, 0.88f}, {1.0f, 0.52f, 0.10f, 1}},    // amber
};

// Blending is set by the flag and not read from c.a, so a see-through colour must also pass alpha
// = true.
gfx::MaterialRef flat(Color c, bool alpha = false) {
  return make_material(
      {.albedo = c,
       .shading = gfx::Shading::unshaded,
       .transparency = alpha ? gfx::Transparency::alpha : gfx::Transparency::opaque});
}

// Accepts null. A mesh of two surfaces still counts as plain; three is the first detailed one.
bool is_detailed_mesh(const Node3D* n) {
  const auto* mi = n ? n->as<MeshInstance3D>() : nullptr;
  return mi && mi->mesh && mi->mesh->surface_count() >= 3;
}

bool has_child_named(const Node3D& n, const char* name) {
  for (size_t i = 0; i < n.child_count(); ++i)
    if (n.child(i)->name == name) return true;
  return false;
}

}  // namespace

// Looks at the head and its direct children only; a detailed mesh nested deeper does not count.
bool RacerFace::has_detailed_head(const Node3D& head) {
  if (is_detailed_mesh(&head)) return true;
  for (size_t i = 0; i < head.child_count(); ++i)
    if (is_detailed_mesh(head.child(i))) return true;
  return false;
}

void RacerFace::_attach_character_face_3d(Node3D* model, const std::string& variant) {
  Node3D* head = model ? model->find_descendant(HEAD_NODE) : nullptr;
  // The check by name makes a repeated call harmless: the second one finds the face and leaves.
  if (!head || has_child_named(*head, FACE_NODE) || has_detailed_head(*head)) return;
  const FaceMeasures& f = measures_of(variant);
  Node3D* face = head->add_child(gfx::make_node<Node3D>(FACE_NODE));
  add_mesh(*face, "Head",
           gfx::make_sphere(
               {.radius = f.head_r, .height = 2.12f * f.head_r, .radial_segments = 16, .rings = 10},
               make_material({.albedo = f.skin,
                              .roughness = 0.58f,
                              .emission_enabled = true,
                              .emission = {0.35f, 0.25f, 0.20f, 1},
                              .emission_energy = 0.35f})),
           f.head_centre);
  // One material of each kind, and one mesh of each shape, serve the whole face.
  gfx::MeshRef eye = gfx::make_sphere({.radius = f.eye_r, .height = f.eye_h}, flat(f.iris));
  gfx::MeshRef catchlight = gfx::make_sphere({.radius = 0.0055f, .height = 0.011f}, flat(WHITE));
  // Stays null for measures without blush, which the loop below tests before it adds the cheeks.
  gfx::MeshRef blush = f.blush ? gfx::make_sphere({.radius = 0.014f, .height = 0.016f},
                                                  flat({1.0f, 0.55f, 0.58f, 0.55f}, true))
                               : nullptr;
  for (float s : {-1.0f, 1.0f}) {
    // Flattened to 0.45 in depth and set just in front of the skin: on the girl's head the surface
    // beside the eye is near z -0.101, and the eye's centre is at -0.104.
    add_mesh(*face, "Eye", eye, {s * f.eye_dx, f.eye_y, f.eye_z}, {}, {1, 1, 0.45f});
    // The highlight sits toward +x on both eyes (one light for both), not mirrored.
    add_mesh(*face, "Catchlight", catchlight,
             {s * f.eye_dx + 0.005f, f.eye_y + 0.006f, f.eye_z - 0.007f});
    if (blush)
      add_mesh(*face, "Blush", blush, {s * (f.eye_dx + 0.012f), f.eye_y - 0.022f, f.eye_z + 0.005f},
               {}, {1.2f, 0.7f, 0.35f});
  }
  add_mesh(*face, "Mouth", gfx::make_box({0.026f, 0.008f, 0.008f}, flat({0.85f, 0.36f, 0.40f, 1})),
           {0, f.eye_y - 0.044f, f.eye_z + 0.002f});
}

void RacerFace::_attach_sunglasses_3d(Node3D* model, int64_t glass_id, const std::string& variant) {
  // Comes before the early return below, so a model gets its face even when glass_id matches no
  // lens.
  _attach_character_face_3d(model, variant);
  const Lens* lens = nullptr;
  for (const Lens& l : LENSES)
    if (l.id == glass_id) lens = &l;
  Node3D* head = model ? model->find_descendant(HEAD_NODE) : nullptr;
  if (!lens || !head) return;
  const FaceMeasures& f = measures_of(variant);
  Node3D* glasses = head->add_child(gfx::make_node<Node3D>(GLASSES_NODE));
  gfx::MaterialRef frame =
      make_material({.albedo = {0.08f, 0.10f, 0.15f, 1}, .metallic = 0.85f, .roughness = 0.20f});
  gfx::MaterialRef glass = make_material({.albedo = lens->color,
                                          .metallic = 0.65f,
                                          .roughness = 0.12f,
                                          .emission_enabled = true,
                                          .emission = lens->emission,
                                          .emission_energy = 1.45f,
                                          .transparency = gfx::Transparency::alpha});
  // h is half the distance between the lens centres, not a height; l is the height.
  const float h = f.lens_dx, w = f.lens_w, l = f.lens_l, t = f.temple_t;
  gfx::MeshRef lens_mesh = gfx::make_box({w, l, 0.014f}, glass);
  gfx::MeshRef rim_mesh = gfx::make_box({w + 0.008f, 0.009f, 0.018f}, frame);
  gfx::MeshRef temple_mesh = gfx::make_box({0.009f, 0.010f, t}, frame);
  for (float s : {-1.0f, 1.0f}) {
    // Each lens turns its outer edge back, so the pair wraps about the face.
    const Vec3 turn{0, deg_to_rad(s * -8.0f), 0};
    add_mesh(*glasses, "Lens", lens_mesh, {s * h, f.lens_y, f.lens_z}, turn);
    // Centred on the lens's top edge and 0.008 wider than it, so the frame juts out by 0.004 at
    // each end.
    add_mesh(*glasses, "Rim", rim_mesh, {s * h, f.lens_y + l / 2, f.lens_z}, turn);
    // The arm's centre lies 0.48 of its length behind the lens, so its front end reaches slightly
    // past the lens plane and leaves no gap. For the girl it runs from about z -0.110 to 0.005,
    // with the lens at -0.108.
    add_mesh(*glasses, "Temple", temple_mesh,
             {s * (h + 0.48f * w), f.lens_y + 0.004f, f.lens_z + 0.48f * t});
  }
  // Wider than the gap it closes: the girl's lenses end at x ±0.009 before their turn, and the
  // bridge reaches about ±0.015.
  add_mesh(*glasses, "Bridge", gfx::make_box({0.68f * h, 0.010f, 0.016f}, frame),
           {0, f.lens_y + 0.008f, f.lens_z - 0.002f});
}

}  // namespace zv
