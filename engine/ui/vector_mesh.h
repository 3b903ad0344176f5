// Turns a path command of the draw list (a stroked polyline or a filled convex polygon) into an
// antialiased mesh: a core at full coverage and a fringe of the command's aa width in pixels
// whose coverage falls to zero outwards, so the nominal edge sits at half coverage. The GL batcher
// draws the mesh; tests measure it. Pure arithmetic, no GL.
#pragma once

#include <vector>

#include "engine/ui/draw_list.h"

namespace zv::ui {

struct VectorVertex {
  Vec2 pos;        // UI-layer units
  float coverage;  // 0..1, multiplied into the command's alpha
};

// Appends the mesh of a path command as quads of four vertices in drawing order (a triangle
// repeats its last vertex). px_per_unit is the UI layer's content scale: the fringe is aa pixels
// wide whatever the scale. Commands other than paths, and paths of too few points, add nothing.
void tessellate_path(const DrawList& dl, const DrawCmd& c, float px_per_unit,
                     std::vector<VectorVertex>& out);

// Points of a circular arc from angle a0 to a1 (radians; y down, so growing angles turn
// clockwise on screen), dense enough that no chord strays more than `tolerance` from the arc.
void arc_points(Vec2 center, float radius, float a0, float a1, float tolerance,
                std::vector<Vec2>& out);

}  // namespace zv::ui
