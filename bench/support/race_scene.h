// The benchmark race: 6 karts of about 40 nodes (with name labels and exhaust flames), 300 effect
// particles and a track of 60 chunks of 12 surfaces along a 1 km loop, stepped as the game does.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/primitives.h"
#include "engine/gfx/scene_nodes.h"
#include "engine/text/font.h"

namespace zv::bench {

using namespace zv::gfx;

// Builds a fixed race scene in memory and poses it from a time value, so that a benchmark can draw
// a repeatable load. The constructor hangs environment, sun, track, karts, particles and camera
// under one root and keeps pointers to the nodes that move. After that only step() changes
// anything, writing kart, particle and camera transforms straight from t. The constructor neither
// places the particles nor aims the camera, so call step() before the first render. Equal t gives
// an equal pose however many frames came before, which lets a saved picture be compared between
// runs.
struct RaceScene {
  std::unique_ptr<Node3D> root = make_node<Node3D>("Main");
  // cam, particles and karts point at nodes held by the tree under root, so they are valid only
  // while root keeps those nodes.
  Camera3D* cam = nullptr;
  std::vector<MeshInstance3D*> particles;
  std::vector<Node3D*> karts;
  zv::text::FontSet fonts;

  RaceScene() {
    // Loaded first because each kart's labels take fonts.regular while they are being built.
    fonts = zv::text::load_font_set(std::string(ZV_ASSET_DIR) + "/assets/fonts");
    auto* env = root->add_child(make_node<WorldEnvironment>("Env"));
    env->environment.sky = ProceduralSky{};
    env->environment.tonemap = ToneMap::aces;
    env->environment.glow_enabled = true;
    env->environment.fog_enabled = true;
    env->environment.fog_density = 0.0012f;
    auto* sun = root->add_child(make_node<Light3D>(LightType::directional, "Sun"));
    sun->rotation = {deg_to_rad(-48), deg_to_rad(35), 0};
    auto* race = root->add_child(make_node<Node3D>("RaceRoot"));

    // Track: 60 chunk nodes of 12 surfaces each along a 1 km loop.
    auto road = make_material({.albedo = {0.3f, 0.3f, 0.32f, 1}, .roughness = 0.7f});
    auto grass = make_material({.albedo = {0.2f, 0.5f, 0.2f, 1}});
    for (int c = 0; c < 60; ++c) {
      // A new mesh for every chunk, so the track brings 720 separate surfaces, where the karts
      // reuse a handful of meshes.
      auto mesh = std::make_shared<Mesh>();
      for (int s = 0; s < 12; ++s) {
        SurfaceArrays box = build_box({12, 0.3f, 18});
        // Lays the boxes out 3 across (x -14, 0, 14) and 4 deep (z -27 to 27). For s = 7, x is 0
        // and z is 2 * 18 - 27 = 9, and the odd index makes it road.
        for (Vec3& p : box.positions)
          p += Vec3{(float)(s % 3) * 14 - 14, 0, (float)(s / 3) * 18 - 27};
        mesh->add_surface(std::move(box), s % 2 ? road : grass);
      }
      auto* chunk = race->add_child(make_node<MeshInstance3D>("Road_c_" + std::to_string(c)));
      float a = c / 60.0f * 2 * PI;
      // A radius of 160 m gives a loop of about 1005 m, with chunk centres some 16.8 m apart.
      // Chunks are moved but not turned, and each is 72 m deep, so neighbours overlap.
      chunk->position = {std::cos(a) * 160, 0, std::sin(a) * 160};
      chunk->mesh = mesh;
    }

    // Karts: shared meshes and materials as a loaded model would have.
    auto paint = make_material({.albedo = {0.9f, 0.2f, 0.1f, 1},
                                .metallic = 0.42f,
                                .roughness = 0.22f,
                                .clearcoat_enabled = true});
    auto tyre = make_material({.albedo = {0.05f, 0.05f, 0.05f, 1}});
    auto flame = make_material({.albedo = {0.5f, 0.9f, 1, 0.9f},
                                .shading = Shading::unshaded,
                                .transparency = Transparency::alpha,
                                .blend = BlendMode::add,
                                .cull = CullMode::disabled});
    auto shadow = make_material({.albedo = {0, 0, 0, 0.6f},
                                 .shading = Shading::unshaded,
                                 .transparency = Transparency::alpha});
    // These meshes are made once, outside the kart loop, and referenced by all six karts; a change
    // to one of them or its material shows on every kart.
    MeshRef body = make_box({1.2f, 0.4f, 2.0f}, paint),
            wheel = make_cylinder(
                {.top_radius = 0.2f, .bottom_radius = 0.2f, .height = 0.15f, .radial_segments = 16},
                tyre);
    MeshRef part = make_box({0.3f, 0.2f, 0.3f}, paint), quad = make_quad({0.38f, 1.02f}, flame);
    MeshRef shadow_quad = make_quad({1.02f, 1.42f}, shadow);
    for (int k = 0; k < 6; ++k) {
      auto* kroot = race->add_child(make_node<Node3D>("Racer" + std::to_string(k)));
      // Only a starting grid, two abreast: the first step() overwrites it.
      kroot->position = {160.0f + (k % 2) * 3, 0.2f, (float)(k / 2) * 4};
      karts.push_back(kroot);
      auto* chassis = kroot->add_child(make_node<Node3D>("Chassis"));
      chassis->add_child(make_node<MeshInstance3D>("Body"))->mesh = body;
      for (int w = 0; w < 4; ++w) {
        auto* steer = chassis->add_child(make_node<Node3D>("Steer" + std::to_string(w)));
        steer->position = {w % 2 ? 0.6f : -0.6f, 0, w < 2 ? -0.7f : 0.7f};
        auto* wm = steer->add_child(make_node<MeshInstance3D>("Wheel" + std::to_string(w)));
        wm->mesh = wheel;
        // A quarter turn about z lays the cylinder on its side, its axis along x like an axle. The
        // turn sits on the wheel node, leaving the steer node above it unrotated.
        wm->rotation.z = PI / 2;
      }
      for (int p = 0; p < 18; ++p) {
        auto* pm = chassis->add_child(make_node<MeshInstance3D>("Part" + std::to_string(p)));
        pm->mesh = part;
        // Three columns in x, two heights, six rows in z: p = 10 lands at x 0, y 0.6, z 0.4.
        pm->position = {(p % 3) * 0.3f - 0.3f, 0.4f + (p / 9) * 0.2f, (p % 6) * 0.3f - 0.8f};
      }
      auto* flames = chassis->add_child(make_node<Node3D>("Flames"));
      for (int f = 0; f < 4; ++f) {
        auto* fq = flames->add_child(make_node<MeshInstance3D>());
        fq->mesh = quad;
        // Flames 0 and 1 share the left place, 2 and 3 the right; the odd one of each pair is
        // turned a further quarter turn, so the two quads cross.
        fq->position = {f < 2 ? -0.16f : 0.16f, 0.21f, 0.92f};
        fq->rotation = {PI / 2, f % 2 ? PI / 2 : 0, 0};
      }
      auto* ex = chassis->add_child(make_node<Light3D>(LightType::omni, "Exhaust"));
      // Only the first kart's exhaust light is visible; the other five stay in the tree unlit.
      ex->visible = k == 0;
      ex->range = 2.6f;
      auto* shadow_node = kroot->add_child(make_node<MeshInstance3D>("Shadow"));
      shadow_node->mesh = shadow_quad;
      shadow_node->rotation.x = -PI / 2;
      for (int t = 0; t < 2; ++t) {
        auto* l = kroot->add_child(make_node<Label3D>(t ? "Title" : "Name"));
        l->font = fonts.regular;
        l->text = t ? "Champion" : "Racer " + std::to_string(k);
        l->position = {0, 0.96f + t * 0.2f, 0};
        l->fixed_size = true;
        l->billboard = Billboard::enabled;
        l->pixel_size = 0.0009f;
        l->font_size = 22;
      }
      kroot->add_child(make_node<Node3D>("Shield"))->visible = false;
    }

    // Effect particles: pooled nodes sharing one quad and a few materials.
    MeshRef smoke = make_quad({0.42f, 0.42f});
    MaterialRef mats[3] = {make_material({.albedo = {0.92f, 0.96f, 1, 0.32f},
                                          .shading = Shading::unshaded,
                                          .transparency = Transparency::alpha,
                                          .billboard = Billboard::enabled}),
                           make_material({.albedo = {1, 0.78f, 0.18f, 0.92f},
                                          .shading = Shading::unshaded,
                                          .transparency = Transparency::alpha,
                                          .blend = BlendMode::add}),
                           make_material({.albedo = {0.18f, 0.9f, 1, 0.56f},
                                          .shading = Shading::unshaded,
                                          .transparency = Transparency::alpha,
                                          .blend = BlendMode::add,
                                          .cull = CullMode::disabled})};
    for (int i = 0; i < 300; ++i) {
      auto* p = race->add_child(make_node<MeshInstance3D>());
      p->mesh = smoke;
      // The quad is shared and made without a material, so the look comes from the override: 100
      // particles for each of the three.
      p->material_override = mats[i % 3];
      particles.push_back(p);
    }
    cam = root->add_child(make_node<Camera3D>("MainCam"));
    cam->fov = 62;
    cam->far = 1600;
  }

  // What the game does each frame: karts move, particles drift, the camera follows.
  void step(float t) {
    for (size_t k = 0; k < karts.size(); ++k) {
      // 0.1 rad/s on a 160 m radius is 16 m/s, and 0.02 rad between karts is 3.2 m. At t = 4 the
      // first kart is at angle 0.4, about (147.4, 0.2, 62.3).
      float a = t * 0.1f + k * 0.02f;
      karts[k]->position = {std::cos(a) * 160, 0.2f, std::sin(a) * 160};
      karts[k]->rotation.y = -a;
    }
    // Read after the loop above, so particles and camera use this frame's position, not the last
    // one's.
    Vec3 lead = karts[0]->position;
    for (size_t i = 0; i < particles.size(); ++i) {
      float f = (float)i;
      // Keeps every particle within 3 m of the kart in x and z. Height climbs 1 m/s and wraps
      // after 2 m: i = 5 at t = 4 gives fmod(4.5, 2) = 0.5, so 0.8 above the kart. A negative t
      // could make fmod negative and drop particles lower.
      particles[i]->position =
          lead + Vec3{std::sin(f + t) * 3, 0.3f + std::fmod(f * 0.1f + t, 2.0f),
                      std::cos(f * 1.3f + t) * 3};
    }
    // The offset is in world axes, so the camera moves with the kart but does not swing round as
    // it turns.
    cam->look_at_from_position(lead + Vec3{0, 1.24f, 2.95f}, lead + Vec3{0, 0.58f, 0});
  }
};

}  // namespace zv::bench
