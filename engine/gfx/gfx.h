// The 3D layer in one include. How the pieces fit:
//   math.h         Vec3, Quat, Mat4, boxes; zv::Vec2 and zv::Color are shared with the UI.
//   node.h         Node3D: the tree, local transform (Euler angles, z then x then y), NodeRef.
//   scene_nodes.h  MeshInstance3D, Camera3D, Light3D, Label3D, WorldEnvironment (sky, ambient,
//                  fog, tone mapping, glow, colour adjustment).
//   mesh.h         CPU meshes of surfaces (MeshRef, shared); touch() re-uploads a dynamic one.
//   material.h     metallic-roughness materials (MaterialRef, shared; duplicate() to own one).
//   image.h        CPU images, PNG in and out, textures as typed ids with a generation.
//   primitives.h   box, plane, quad, sphere, cylinder, torus as arrays (build_*) or meshes
//   (make_*). glb_loader.h   a self-contained GLB into a node tree; glb_writer.h the other way.
//   draw_list.h    what a frame draws: the scene culled and sorted into queues, no GL (tests).
//   gl_renderer.h  the GL ES 3.0 backend: shadows, HDR scene, sky, glow, composite, screenshot.
// detail/ holds the backend's own headers (GL programs, shaders, textures, renderer internals,
// label geometry); nothing outside the engine includes them.
#pragma once

#include "engine/gfx/draw_list.h"
#include "engine/gfx/gl_renderer.h"
#include "engine/gfx/glb_loader.h"
#include "engine/gfx/glb_writer.h"
#include "engine/gfx/image.h"
#include "engine/gfx/material.h"
#include "engine/gfx/math.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/node.h"
#include "engine/gfx/primitives.h"
#include "engine/gfx/scene_nodes.h"
