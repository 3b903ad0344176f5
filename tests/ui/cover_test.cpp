// The cover test the frame uses to skip a world the UI hides: which commands paint the whole view
// opaque, inside the clips open at that point.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/draw_list.h"

namespace zv::ui {
namespace {

constexpr Vec2 VIEW{640, 360};
const TextureRef PHOTO{7, 1, 64, 36}, DECAL{8, 1, 64, 36};  // opaque, see-through

// The callback both functions under test use to ask whether a picture has no see-through pixels.
// It looks at the id alone, and the two textures differ in nothing else, so the id decides each
// photo and decal case below.
bool opaque(const TextureRef& t) { return t.id == PHOTO.id; }

struct CoverCase {
  const char* what;
  std::function<void(DrawList&)> draw;
  bool covers;
};

TEST(CoversView, OnlyWhatHidesEveryPixel) {
  const Rect2 full{{0, 0}, VIEW};
  // Overhangs the view by 20 px left and right and by 12 px above and below: x runs from -20 to
  // 660, y from -12 to 372.
  const Rect2 bigger{{-20, -12}, {VIEW.x + 40, VIEW.y + 24}};
  const CoverCase cases[] = {
      {"an opaque photo over the view",
       [&](DrawList& d) {
         d.add_texture(full, {}, PHOTO, {{0, 0}, {1, 1}}, WHITE);
       },
       true},
      {"larger, zoomed about its centre, inside a full-view clip",
       [&](DrawList& d) {
         d.push_clip(full);
         // The zoom gives about 653 x 367, and the shift puts the left and top edges outside as
         // well, so the picture spans roughly -6 to 647 across and -4 to 363 down.
         d.add_texture(full, Transform2D::translate({-6, -4}) * Transform2D::scale({1.02f, 1.02f}),
                       PHOTO, {{0, 0}, {1, 1}}, WHITE);
         d.pop_clip();
       },
       true},
      {"after other commands, which it hides",
       [&](DrawList& d) {
         d.add_rect({{10, 10}, {50, 50}}, {}, {1, 0, 0, 0.5f});
         d.add_texture(bigger, {}, PHOTO, {{0, 0}, {1, 1}}, WHITE);
       },
       true},
      {"faded",
       [&](DrawList& d) {
         d.add_texture(full, {}, PHOTO, {{0, 0}, {1, 1}}, {1, 1, 1, 0.98f});
       },
       false},
      {"a see-through picture",
       [&](DrawList& d) {
         d.add_texture(full, {}, DECAL, {{0, 0}, {1, 1}}, WHITE);
       },
       false},
      {"one pixel short",
       [&](DrawList& d) {
         d.add_texture({{0, 0}, {VIEW.x - 1, VIEW.y}}, {}, PHOTO, {{0, 0}, {1, 1}}, WHITE);
       },
       false},
      {"clipped to the top half",
       [&](DrawList& d) {
         d.push_clip({{0, 0}, {VIEW.x, VIEW.y / 2}});
         d.add_texture(bigger, {}, PHOTO, {{0, 0}, {1, 1}}, WHITE);
         d.pop_clip();
       },
       false},
      {"turned",
       [&](DrawList& d) {
         // A turn of 0.01 rad moves the edges by about 10 px, far less than the 400 px to spare on
         // each side, so this picture does hide the view. The answer is still no: a wrong no only
         // costs drawing the world, while a wrong yes would leave part of the frame unpainted.
         d.add_texture({{-400, -400}, {1440, 1160}}, Transform2D::rotate(0.01f), PHOTO,
                       {{0, 0}, {1, 1}}, WHITE);
       },
       false},
      {"an opaque box edge to edge (its fringe shows the edge pixels)",
       [&](DrawList& d) {
         d.add_rect(full, {}, {0, 0, 0, 1});
       },
       false},
      {"an opaque box past the edges",
       [&](DrawList& d) {
         d.add_rect(bigger, {}, {0, 0, 0, 1});
       },
       true},
      {"a rounded box (its corners are not worked out)",
       [&](DrawList& d) {
         // add_box hands back the recorded command, so the fields are set on it in the list. The
         // view's corner lies about 20.6 px from the arc's centre, inside the radius of 30, so
         // even this box hides the view; the rounding alone turns the answer to no.
         DrawCmd& c = d.add_box(bigger, {}, {0, 0, 0, 1});
         c.radius[0] = 30;
       },
       false},
      {"a soft shadow",
       [&](DrawList& d) {
         DrawCmd& c = d.add_box(bigger, {}, {0, 0, 0, 1});
         c.shadow_blur = 8;
       },
       false},
      {"a box with a see-through border",
       [&](DrawList& d) {
         DrawCmd& c = d.add_box(bigger, {}, {0, 0, 0, 1});
         // The box overhangs the view by 20 px on this side, so the inner 20 px of the border fall
         // inside the view and would let the world through.
         c.border[0] = 40;
         c.border_color = {1, 1, 1, 0.5f};
       },
       false},
      {"nothing drawn", [](DrawList&) {}, false},
  };
  for (const CoverCase& k : cases) {
    DrawList dl;
    k.draw(dl);
    EXPECT_EQ(covers_view(dl, VIEW, opaque), k.covers) << k.what;
  }
  DrawList dl;
  dl.add_texture(full, {}, PHOTO, {{0, 0}, {1, 1}}, WHITE);
  // A view with no area has no pixel left uncovered, so a plain bounds check would say yes. It
  // must be answered no.
  EXPECT_FALSE(covers_view(dl, {0, 0}, opaque)) << "an empty view";
}

// The parts of the frame the UI paints opaque, in pixels, where the world need not be shaded.
// Each case draws at UI scale 2; the expected rects are in pixels.
TEST(OpaqueRegions, WhatEachCommandHidesForSure) {
  struct RegionCase {
    const char* what;
    std::function<void(DrawList&)> draw;
    std::vector<Rect2> regions;
  };
  const Rect2 panel{{100, 50}, {200, 100}};  // 400 x 200 pixels at (200, 100)
  const RegionCase cases[] = {
      {"a square opaque panel, less its fringe and a pixel",
       [&](DrawList& d) {
         // The panel spans 200 to 600 by 100 to 300 px. Two pixels come off each side, which
         // leaves 202 to 598 by 102 to 298.
         d.add_rect(panel, {}, {0, 0, 0, 1});
       },
       {{{202, 102}, {396, 196}}}},
      {"a rounded one: the cross inside its corners",
       [&](DrawList& d) {
         DrawCmd& c = d.add_box(panel, {}, {0, 0, 0, 1});
         // One corner of 10 units is 20 px, and it shortens both bands at both ends: 196 - 40 =
         // 156 high at full width, and 396 - 40 = 356 wide at full height.
         c.radius[1] = 10;
       },
       {{{202, 122}, {396, 156}}, {{222, 102}, {356, 196}}}},
      {"a see-through border is left out",
       [&](DrawList& d) {
         DrawCmd& c = d.add_box(panel, {}, {0, 0, 0, 1});
         // Sides 0 and 2 are left and right. Five units take 10 px more off each, so x starts at
         // 212 and the width falls from 396 to 376, while the height stays.
         c.border[0] = c.border[2] = 5;
         c.border_color = {1, 1, 1, 0.5f};
       },
       {{{212, 102}, {376, 196}}}},
      {"an opaque photo, moved",
       [&](DrawList& d) {
         // Ten units move the left edge to 220 px. A picture loses one pixel on each side rather
         // than two: 221, and 400 - 2 = 398.
         d.add_texture(panel, Transform2D::translate({10, 0}), PHOTO, {{0, 0}, {1, 1}}, WHITE);
       },
       {{{221, 101}, {398, 198}}}},
      {"inside the clip open at that point",
       [&](DrawList& d) {
         // The clip ends at 400 x 200 px and cuts the panel after its inset: 202 to 400 is 198
         // wide, with nothing more taken off at the clip's own edge. The box added after the pop
         // is whole again.
         d.push_clip({{0, 0}, {200, 100}});
         d.add_rect(panel, {}, {0, 0, 0, 1});
         d.pop_clip();
         d.add_rect({{400, 0}, {100, 100}}, {}, {0, 0, 0, 1});
       },
       {{{202, 102}, {198, 98}}, {{802, 2}, {196, 196}}}},
      {"translucent, see-through, turned, a shadow or small: nothing",
       [&](DrawList& d) {
         d.add_rect(panel, {}, {0, 0, 0, 0.9f});
         d.add_texture(panel, {}, DECAL, {{0, 0}, {1, 1}}, WHITE);
         d.add_rect(panel, Transform2D::rotate(0.1f), {0, 0, 0, 1});
         d.add_box(panel, {}, {0, 0, 0, 1}).shadow_blur = 8;
         d.add_rect({{0, 0}, {20, 200}}, {}, {0, 0, 0, 1});
       },
       {}},
  };
  for (const RegionCase& k : cases) {
    DrawList dl;
    k.draw(dl);
    // Comparing vectors checks the order too. Here regions stay in drawing order: the clipped 198
    // x 98 one comes before the larger 196 x 196.
    EXPECT_EQ(opaque_regions(dl, 2.0f, opaque), k.regions) << k.what;
  }
  DrawList many;
  // The boxes stand side by side and grow from 30 to 49 units, so the tallest is drawn last. With
  // a cap of 4 the choice must go by size, not by drawing order.
  for (int i = 0; i < 20; ++i) many.add_rect({{i * 30.0f, 0}, {30, 30.0f + i}}, {}, {0, 0, 0, 1});
  const auto kept = opaque_regions(many, 2.0f, opaque, 48, 4);
  ASSERT_EQ(kept.size(), 4u);
  // 49 units are 98 px, less 2 at the top and 2 at the bottom: 94.
  EXPECT_EQ(kept[0].size.y, 2 * (30.0f + 19) - 4) << "the largest first";
}

}  // namespace
}  // namespace zv::ui
