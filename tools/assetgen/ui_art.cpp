// UI art: small pictograms for buttons, the key art backdrops, card and button faces, track
// previews and the HUD's flame and gauge images.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/image_gen.h"
#include "tools/assetgen/palette.h"
#include "tools/assetgen/synth.h"

namespace zv::assetgen {

namespace {

// Draws the UI images by stacking filled and glowing shapes on a Canvas, then writes them below
// assets/ui in a given root. generate_ui_art drives the work: it walks the table from pro_icons,
// runs the scene, button, card, flame and prop painters with fixed sizes and colours, and hands
// the results to save. Paint order is depth order, so the painters work from back to front and
// moving a fill changes what it covers. Coordinates are pixels with y growing downward, and the
// glyphs assume a 96 x 96 canvas. A failed write is remembered in one flag and does not stop the
// run.
constexpr float PI = 3.14159265f;
const Rgba WHITE = rgb(1, 1, 1);
const Rgba INK = rgb(0.05f, 0.08f, 0.14f);

// Returns 2n vertices as a flat x, y list, alternating r0 (even) and r1 (odd). The default
// rotation of -PI / 2 points the first tip up, since y grows downward. For (48, 50, 42, 18, 5) the
// first vertex is (48, 8) and the second, 36 degrees on, is about (58.6, 35.4).
std::vector<float> star_pts(float cx, float cy, float r0, float r1, int n, float rot = -PI / 2) {
  std::vector<float> p;
  for (int i = 0; i < n * 2; ++i) {
    float a = rot + i * PI / n, r = (i % 2) ? r1 : r0;
    p.push_back(cx + r * std::cos(a));
    p.push_back(cy + r * std::sin(a));
  }
  return p;
}

// Pictograms drawn on a 96 x 96 canvas with a transparent background.
using Glyph = std::function<void(Canvas&)>;

// The disc has a 44 px radius on a 96 px canvas, which leaves a 4 px margin. It covers most of the
// canvas, so it has to be painted before the glyph.
void badge(Canvas& cv, Rgba c) {
  cv.fill(sd_circle(48, 48, 44), linear_gradient(0, 4, shade(c, 1.25f), 0, 92, shade(c, 0.55f)));
  cv.fill(sd_ring(sd_circle(48, 48, 44), 2.0f), solid(shade(c, 1.5f)));
}

void g_coin(Canvas& cv) {
  Rgba gold = rgb(1.0f, 0.78f, 0.16f);
  // The darker disc sits 4 px lower than the face painted next, so a crescent of it stays visible
  // at the bottom and reads as the coin's thickness.
  cv.fill(sd_circle(48, 50, 40), solid(shade(gold, 0.6f)));
  cv.fill(sd_circle(48, 46, 40), radial_gradient(38, 34, 46, rgb(1, 0.95f, 0.6f), gold));
  cv.fill(sd_ring(sd_circle(48, 46, 31), 2.5f), solid(shade(gold, 0.7f)));
  cv.text("G", 48, 46, 42, shade(gold, 0.55f));
}

void g_gem(Canvas& cv) {
  Rgba c = rgb(0.3f, 0.85f, 1.0f);
  cv.fill(sd_polygon({22, 36, 36, 18, 60, 18, 74, 36, 48, 82}),
          linear_gradient(0, 18, shade(c, 1.4f), 0, 82, shade(c, 0.5f)));
  // This flat translucent layer covers the stone from y 36 down to the tip, so the band above
  // keeps the plain gradient and looks like a separate set of facets.
  cv.fill(sd_polygon({22, 36, 74, 36, 48, 82}), solid(rgb(c.r, c.g, c.b, 0.55f)));
  cv.fill(sd_polygon({36, 18, 48, 36, 60, 18}), solid(rgb(1, 1, 1, 0.45f)));
}

void g_gear(Canvas& cv) {
  std::vector<float> p;
  // Vertices come in groups of four, two at radius 40 and two at 31, so 32 of them make 8 teeth.
  // Changing the vertex count means changing the angle divisor too, and a count that is not a
  // multiple of 4 leaves a broken tooth.
  for (int i = 0; i < 32; ++i) {
    float a = i * 2 * PI / 32, r = (i % 4 < 2) ? 40.0f : 31.0f;
    p.push_back(48 + r * std::cos(a));
    p.push_back(48 + r * std::sin(a));
  }
  cv.fill(sd_subtract(sd_polygon(p), sd_circle(48, 48, 12)),
          linear_gradient(0, 8, rgb(0.9f, 0.94f, 1), 0, 88, rgb(0.45f, 0.52f, 0.64f)));
}

void g_crown(Canvas& cv) {
  Rgba g = rgb(1.0f, 0.8f, 0.2f);
  cv.fill(sd_polygon({14, 70, 10, 28, 32, 48, 48, 18, 64, 48, 86, 28, 82, 70}),
          linear_gradient(0, 18, shade(g, 1.3f), 0, 70, shade(g, 0.6f)));
  cv.fill(sd_round_rect(14, 70, 82, 82, 3), solid(shade(g, 0.7f)));
  // The balls sit 2 px above the three upper points: y 16 over the middle tip at 18, y 26 over the
  // side tips at 28. The exact comparison with 48 works because x is copied from a literal that a
  // float holds exactly.
  for (float x : {10.0f, 48.0f, 86.0f})
    cv.fill(sd_circle(x, x == 48 ? 16 : 26, 5), solid(rgb(1, 0.3f, 0.4f)));
}

void g_star(Canvas& cv) {
  cv.fill(sd_polygon(star_pts(48, 50, 42, 18, 5)),
          linear_gradient(0, 8, rgb(1, 0.95f, 0.5f), 0, 90, rgb(1, 0.6f, 0.1f)));
}

void g_trophy(Canvas& cv) {
  Rgba g = rgb(1.0f, 0.8f, 0.2f);
  // The handles go first so that the cup, painted over them, hides their inner halves and leaves
  // two loops at the sides.
  cv.fill(sd_ring(sd_circle(22, 34, 12), 3), solid(g));
  cv.fill(sd_ring(sd_circle(74, 34, 12), 3), solid(g));
  cv.fill(sd_polygon({22, 18, 74, 18, 68, 50, 56, 60, 40, 60, 28, 50}),
          linear_gradient(0, 18, shade(g, 1.3f), 0, 60, shade(g, 0.6f)));
  cv.fill(sd_round_rect(42, 58, 54, 72, 2), solid(shade(g, 0.7f)));
  cv.fill(sd_round_rect(28, 72, 68, 84, 3), solid(shade(g, 0.55f)));
}

// Also used by prop_icon for the SHIELD kind, so a change here alters both the dock icon and the
// HUD prop.
void g_shield(Canvas& cv) {
  Rgba c = rgb(0.3f, 0.6f, 1.0f);
  cv.fill(sd_polygon({48, 8, 84, 20, 80, 56, 48, 90, 16, 56, 12, 20}),
          linear_gradient(0, 8, shade(c, 1.3f), 0, 90, shade(c, 0.5f)));
  cv.fill(sd_polygon(star_pts(48, 46, 20, 8, 5)), solid(WHITE));
}

void g_mail(Canvas& cv) {
  cv.fill(sd_round_rect(10, 22, 86, 76, 6), solid(rgb(0.95f, 0.96f, 1)));
  // The two strokes meet at (48, 54) to form the envelope's flap.
  cv.fill(sd_segment(12, 26, 48, 54, 3), solid(rgb(0.5f, 0.6f, 0.75f)));
  cv.fill(sd_segment(84, 26, 48, 54, 3), solid(rgb(0.5f, 0.6f, 0.75f)));
}

void g_car(Canvas& cv) {
  cv.fill(sd_polygon({8, 62, 16, 48, 36, 44, 46, 30, 66, 30, 74, 44, 88, 48, 90, 64, 8, 66}),
          linear_gradient(0, 30, rgb(1, 0.5f, 0.3f), 0, 66, rgb(0.7f, 0.15f, 0.1f)));
  cv.fill(sd_polygon({48, 34, 64, 34, 68, 44, 44, 44}), solid(rgb(0.6f, 0.85f, 1)));
  // The wheels come after the body, because their 11 px discs reach from y 55 to 77 and must
  // overlap its lower edge.
  for (float x : {26.0f, 72.0f}) {
    cv.fill(sd_circle(x, 66, 11), solid(INK));
    cv.fill(sd_circle(x, 66, 4.5f), solid(rgb(0.8f, 0.8f, 0.85f)));
  }
}

void g_bag(Canvas& cv) {
  // The ring is centred on the bag's top edge at y 32. The bag painted next covers the lower half,
  // which leaves an arch as the handle.
  cv.fill(sd_ring(sd_circle(48, 32, 14), 3.5f), solid(rgb(0.9f, 0.7f, 0.3f)));
  cv.fill(sd_round_rect(18, 32, 78, 86, 8),
          linear_gradient(0, 32, rgb(1, 0.55f, 0.35f), 0, 86, rgb(0.75f, 0.2f, 0.2f)));
}

void g_wrench(Canvas& cv) {
  Rgba m = rgb(0.82f, 0.86f, 0.94f);
  cv.fill(sd_segment(22, 76, 66, 32, 7), solid(m));
  // Cutting a rectangle out of the upper right of the disc opens the jaw of the wrench.
  cv.fill(sd_subtract(sd_circle(70, 28, 16), sd_round_rect(66, 8, 90, 26, 2)), solid(m));
}

void g_scroll(Canvas& cv) {
  cv.fill(sd_round_rect(20, 12, 76, 84, 6), solid(rgb(1, 0.94f, 0.78f)));
  // Rows fall at y 32, 50 and 68. The two green strokes share the point (36, y + 6), which makes
  // them a tick mark.
  for (int i = 0; i < 3; ++i) {
    float y = 32 + i * 18.0f;
    cv.fill(sd_segment(30, y, 36, y + 6, 2.5f), solid(rgb(0.2f, 0.7f, 0.3f)));
    cv.fill(sd_segment(36, y + 6, 46, y - 6, 2.5f), solid(rgb(0.2f, 0.7f, 0.3f)));
    cv.fill(sd_segment(52, y, 68, y, 2), solid(rgb(0.5f, 0.45f, 0.4f)));
  }
}

void g_flag(Canvas& cv) {
  cv.fill(sd_segment(22, 10, 22, 88, 3), solid(rgb(0.8f, 0.8f, 0.85f)));
  // Cells are 9 px squares and the parity of r + c picks the colour, so neighbours differ. The
  // grid spans x 25 to 79 and y 12 to 48, starting against the right side of the pole.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 6; ++c)
      cv.fill(sd_round_rect(25 + c * 9.0f, 12 + r * 9.0f, 34 + c * 9.0f, 21 + r * 9.0f, 0.5f),
              solid((r + c) % 2 ? INK : WHITE));
}

void g_hammer(Canvas& cv) {
  cv.fill(sd_segment(30, 80, 60, 40, 5), solid(rgb(0.6f, 0.4f, 0.25f)));
  cv.fill(sd_polygon({44, 26, 66, 10, 84, 34, 62, 50}),
          linear_gradient(0, 10, rgb(0.9f, 0.9f, 0.95f), 0, 50, rgb(0.45f, 0.5f, 0.6f)));
}

// Scales a head and shoulders by s while the body's bottom stays at y 86, so figures of different
// sizes share a baseline. The (1 - s) terms pull the head and shoulders back down: at s = 0.8 the
// head centre is 27.2 + 8 = 35.2, close to the 34 of full size.
void g_person(Canvas& cv, float x, float s, Rgba c) {
  cv.fill(sd_circle(x, 34 * s + (1 - s) * 40, 13 * s), solid(c));
  cv.fill(sd_round_rect(x - 22 * s, 52 * s + (1 - s) * 48, x + 22 * s, 86, 14 * s), solid(c));
}

void g_friends(Canvas& cv) {
  // The smaller figure is painted first so that the white one overlaps it and appears to stand in
  // front.
  g_person(cv, 62, 0.8f, rgb(0.5f, 0.75f, 1));
  g_person(cv, 38, 1.0f, WHITE);
}

void g_bug(Canvas& cv) {
  // The strokes of a pair cross at x 48, where the body ellipse painted afterwards hides the
  // crossing and leaves the outer ends as legs.
  for (int i = 0; i < 3; ++i) {
    float y = 40 + i * 14.0f;
    cv.fill(sd_segment(20, y - 6, 76, y + 6, 2), solid(INK));
    cv.fill(sd_segment(76, y - 6, 20, y + 6, 2), solid(INK));
  }
  cv.fill(sd_ellipse(48, 56, 20, 26), solid(rgb(0.9f, 0.3f, 0.25f)));
  cv.fill(sd_circle(48, 28, 11), solid(INK));
  cv.fill(sd_segment(48, 32, 48, 80, 1.5f), solid(INK));
}

void g_helmet(Canvas& cv) {
  // The cut at y 70 flattens the bottom of a circle that would otherwise reach y 88. The gradient
  // ends at the same 70, so its darkest tone lands on the rim.
  cv.fill(sd_subtract(sd_circle(48, 52, 36), sd_round_rect(0, 70, 96, 96, 0)),
          linear_gradient(0, 16, rgb(1, 0.45f, 0.3f), 0, 70, rgb(0.7f, 0.1f, 0.1f)));
  cv.fill(sd_round_rect(40, 46, 86, 64, 8), solid(rgb(0.2f, 0.3f, 0.45f)));
  cv.fill(sd_segment(20, 36, 60, 22, 3), solid(WHITE));
}

void g_robot(Canvas& cv) {
  cv.fill(sd_round_rect(20, 28, 76, 78, 12), solid(rgb(0.75f, 0.82f, 0.92f)));
  cv.fill(sd_circle(36, 50, 7), solid(rgb(0.2f, 0.9f, 1)));
  cv.fill(sd_circle(60, 50, 7), solid(rgb(0.2f, 0.9f, 1)));
  cv.fill(sd_segment(36, 66, 60, 66, 2.5f), solid(INK));
  cv.fill(sd_segment(48, 28, 48, 14, 2), solid(rgb(0.75f, 0.82f, 0.92f)));
  cv.fill(sd_circle(48, 12, 4), solid(rgb(1, 0.3f, 0.3f)));
}

void g_list(Canvas& cv) {
  for (int i = 0; i < 4; ++i) {
    float y = 22 + i * 17.0f;
    cv.fill(sd_circle(20, y, 4), solid(rgb(0.3f, 0.85f, 1)));
    cv.fill(sd_round_rect(32, y - 4, 82, y + 4, 3), solid(WHITE));
  }
}

void g_gift(Canvas& cv) {
  cv.fill(sd_round_rect(16, 40, 80, 86, 4),
          linear_gradient(0, 40, rgb(1, 0.4f, 0.5f), 0, 86, rgb(0.7f, 0.1f, 0.3f)));
  // The lid overlaps the box by 4 px, from y 40 to 44, so no gap shows between them. The vertical
  // ribbon comes after both because it runs across the two.
  cv.fill(sd_round_rect(12, 30, 84, 44, 3), solid(rgb(1, 0.5f, 0.6f)));
  cv.fill(sd_round_rect(43, 30, 53, 86, 1), solid(rgb(1, 0.85f, 0.3f)));
  cv.fill(sd_ring(sd_ellipse(38, 22, 10, 7), 2.5f), solid(rgb(1, 0.85f, 0.3f)));
  cv.fill(sd_ring(sd_ellipse(58, 22, 10, 7), 2.5f), solid(rgb(1, 0.85f, 0.3f)));
}

// Paints a chest whose tier is told apart by the colour c alone; the gold fittings and the glow
// stay the same.
void g_chest(Canvas& cv, Rgba c) {
  cv.fill(sd_round_rect(12, 40, 84, 84, 4),
          linear_gradient(0, 40, shade(c, 1.1f), 0, 84, shade(c, 0.5f)));
  // Keeps the upper half of an ellipse as the domed lid. The cut is at y 42, and the gold band
  // painted next spans y 40 to 46 to cover the join with the box.
  cv.fill(sd_subtract(sd_ellipse(48, 42, 36, 22), sd_round_rect(0, 42, 96, 96, 0)),
          linear_gradient(0, 20, shade(c, 1.4f), 0, 42, shade(c, 0.8f)));
  cv.fill(sd_round_rect(12, 40, 84, 46, 1), solid(rgb(1, 0.85f, 0.35f)));
  cv.fill(sd_round_rect(42, 44, 54, 60, 2), solid(rgb(1, 0.85f, 0.35f)));
  cv.glow(sd_circle(48, 34, 6), rgb(1, 1, 0.8f, 0.6f), 20);
}

void g_mic(Canvas& cv, bool on) {
  Rgba c = on ? rgb(0.32f, 1.0f, 0.62f) : rgb(0.85f, 0.88f, 0.95f);
  cv.fill(sd_round_rect(36, 12, 60, 56, 12), solid(c));
  // Removing everything above y 40 from the ring leaves the U-shaped cradle around the capsule.
  cv.fill(sd_subtract(sd_ring(sd_circle(48, 40, 22), 3), sd_round_rect(0, 0, 96, 40, 0)), solid(c));
  cv.fill(sd_segment(48, 62, 48, 80, 3), solid(c));
  cv.fill(sd_segment(36, 80, 60, 80, 3), solid(c));
  // The slash has to be last, since it crosses every part of the microphone.
  if (!on) cv.fill(sd_segment(18, 16, 78, 84, 4), solid(rgb(1, 0.35f, 0.4f)));
}

void g_speaker(Canvas& cv, bool on) {
  cv.fill(sd_polygon({14, 36, 32, 36, 52, 18, 52, 78, 32, 60, 14, 60}), solid(WHITE));
  if (on) {
    // The arcs are rings centred on the horn's right edge at x 52. Cutting away everything left of
    // x 56 keeps the right-hand halves, clear of the horn.
    for (float r : {16.0f, 28.0f})
      cv.fill(sd_subtract(sd_ring(sd_circle(52, 48, r), 3), sd_round_rect(0, 0, 56, 96, 0)),
              solid(rgb(0.4f, 0.9f, 1)));
  } else {
    cv.fill(sd_segment(62, 36, 84, 60, 3.5f), solid(rgb(1, 0.4f, 0.4f)));
    cv.fill(sd_segment(84, 36, 62, 60, 3.5f), solid(rgb(1, 0.4f, 0.4f)));
  }
}

void g_camera(Canvas& cv) {
  cv.fill(sd_round_rect(10, 30, 86, 78, 8), solid(WHITE));
  cv.fill(sd_round_rect(32, 20, 60, 34, 3), solid(WHITE));
  cv.fill(sd_circle(48, 54, 16), solid(INK));
  cv.fill(sd_circle(48, 54, 9), solid(rgb(0.3f, 0.7f, 1)));
}

void g_chat(Canvas& cv) {
  // The tail's upper corners, at y 60 and 62, lie inside the bubble, which ends at y 66, so the
  // union joins them without a gap.
  cv.fill(sd_union(sd_round_rect(10, 16, 86, 66, 14), sd_polygon({24, 60, 20, 84, 44, 62})),
          solid(WHITE));
  for (float x : {30.0f, 48.0f, 66.0f}) cv.fill(sd_circle(x, 41, 5), solid(rgb(0.3f, 0.5f, 0.8f)));
}

void g_exit(Canvas& cv) {
  cv.fill(sd_ring(sd_round_rect(14, 14, 58, 82, 4), 3.5f), solid(WHITE));
  // The arrow starts at x 40, inside the frame that ends at x 58, and crosses its right side,
  // which is why the frame is painted first.
  cv.fill(sd_segment(40, 48, 82, 48, 4), solid(rgb(1, 0.5f, 0.5f)));
  cv.fill(sd_polygon({70, 34, 88, 48, 70, 62}), solid(rgb(1, 0.5f, 0.5f)));
}

void g_reverse(Canvas& cv) {
  // The wedge starts at the ring's centre and removes the arc from the horizontal on the right to
  // about 32 degrees above it. The arrowhead painted next sits at the upper end of that gap.
  cv.fill(sd_subtract(sd_ring(sd_circle(48, 50, 28), 6), sd_polygon({48, 50, 96, 20, 96, 50})),
          solid(WHITE));
  cv.fill(sd_polygon({60, 10, 84, 24, 62, 38}), solid(WHITE));
}

void g_text(Canvas& cv, const char* t, float px, Rgba c) { cv.text(t, 48, 48, px, c, 2.0f, INK); }

// One row of the icon table. The glyph is a std::function so that plain painters and lambdas that
// fix extra arguments, such as a chest colour or an on/off flag, fit the same field. File names
// point at string literals, so copies of a row stay valid.
struct IconDef {
  const char* file;
  Rgba bg;  // badge colour; alpha 0 for none
  Glyph glyph;
};

// Builds the table that generate_ui_art walks. File names are relative to the pro_icons folder,
// and a glyph may serve several rows: g_gift appears both without a badge and on a red one.
std::vector<IconDef> pro_icons() {
  // The zero alpha is what matters here: generate_ui_art tests it to skip the badge.
  const Rgba none = rgb(0, 0, 0, 0);
  const Rgba blue = rgb(0.10f, 0.36f, 0.70f), teal = rgb(0.06f, 0.5f, 0.6f);
  const Rgba purple = rgb(0.45f, 0.2f, 0.75f), red = rgb(0.7f, 0.15f, 0.2f);
  const Rgba orange = rgb(0.9f, 0.5f, 0.12f), green = rgb(0.12f, 0.6f, 0.3f);
  return {
      {"ic_gold.png", none, g_coin},
      {"ic_gem.png", none, g_gem},
      {"ic_gear.png", none, g_gear},
      {"ic_helmet.png", none, g_helmet},
      {"ic_vip_crown.png", none, g_crown},
      {"ic_star_lu.png", none, g_star},
      {"ic_dock_garage.png", blue, g_car},
      {"ic_dock_shop.png", orange, g_bag},
      {"ic_dock_refit.png", teal, g_wrench},
      {"ic_dock_quest.png", green, g_scroll},
      {"ic_dock_rank.png", purple, g_trophy},
      {"ic_dock_clan.png", blue, g_shield},
      {"ic_dock_auction.png", orange, g_hammer},
      {"ic_dock_fuben.png", red, g_flag},
      {"ic_top_bug.png", teal, g_bug},
      {"ic_top_friends.png", blue, g_friends},
      {"ic_top_help.png", purple, [](Canvas& c) { g_text(c, "?", 56, WHITE); }},
      {"ic_top_mail.png", orange, g_mail},
      {"ic_room_bot.png", teal, g_robot},
      {"ic_room_list.png", blue, g_list},
      {"ic_gift_rookie.png", none, g_gift},
      {"ic_first_topup.png", red, g_gift},
      {"ic_cumul_topup.png", purple, [](Canvas& c) { g_chest(c, rgb(0.9f, 0.55f, 0.2f)); }},
      {"chest_1_bronze.png", none, [](Canvas& c) { g_chest(c, rgb(0.72f, 0.45f, 0.25f)); }},
      {"chest_2_silver.png", none, [](Canvas& c) { g_chest(c, rgb(0.75f, 0.8f, 0.88f)); }},
      {"chest_3_gold.png", none, [](Canvas& c) { g_chest(c, rgb(1.0f, 0.75f, 0.2f)); }},
      {"chest_4_ruby.png", none, [](Canvas& c) { g_chest(c, rgb(0.9f, 0.15f, 0.3f)); }},
      {"chest_5_supreme.png", none, [](Canvas& c) { g_chest(c, rgb(0.6f, 0.3f, 1.0f)); }},
      {"badge_2x.png", red, [](Canvas& c) { g_text(c, "x2", 44, rgb(1, 0.9f, 0.3f)); }},
      {"hud_auto.png", none, [](Canvas& c) { g_text(c, "A", 60, rgb(0.4f, 0.95f, 1)); }},
      {"ic_hud_cam.png", none, g_camera},
      {"ic_hud_chat.png", none, g_chat},
      {"ic_hud_exit.png", none, g_exit},
      {"ic_hud_mic_on.png", none, [](Canvas& c) { g_mic(c, true); }},
      {"ic_hud_mic_off.png", none, [](Canvas& c) { g_mic(c, false); }},
      {"ic_hud_spk_on.png", none, [](Canvas& c) { g_speaker(c, true); }},
      {"ic_hud_spk_off.png", none, [](Canvas& c) { g_speaker(c, false); }},
      {"ic_hud_reverse.png", none, g_reverse},
      {"mode_speed.png", rgb(0.1f, 0.5f, 0.9f), [](Canvas& c) { g_text(c, ">>", 48, WHITE); }},
      {"mode_item.png", rgb(0.85f, 0.35f, 0.8f),
       [](Canvas& c) { g_text(c, "?", 56, rgb(1, 0.9f, 0.3f)); }},
      {"mode_cooper.png", rgb(0.15f, 0.65f, 0.35f), g_friends},
      {"mode_duel.png", rgb(0.85f, 0.25f, 0.2f), [](Canvas& c) { g_text(c, "VS", 42, WHITE); }},
  };
}

// Writes one image and returns whether it worked; a failure is also printed with its path, so the
// caller can carry on and still report it at the end.
bool save(const Canvas& cv, const std::string& root, const std::string& rel) {
  std::string path = root + "/assets/ui/" + rel;
  // The last four characters choose the encoder, and the match is case-sensitive: anything but
  // .jpg becomes PNG. The length test must come first, because size() - 4 would wrap around on a
  // shorter name and compare would throw.
  bool jpg = rel.size() > 4 && rel.compare(rel.size() - 4, 4, ".jpg") == 0;
  bool ok = jpg ? cv.save_jpg(path) : cv.save_png(path);
  if (!ok) std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
  return ok;
}

// A wide night scene: sky gradient, a glowing horizon, a road in perspective and a title.
Canvas key_art(int w, int h, Rgba top, Rgba horizon, Rgba neon, const char* title, unsigned seed) {
  Canvas cv(w, h, rgb(0, 0, 0));
  // The horizon sits 58% of the way down, at y 417.6 for a height of 720. Sky, ground, skyline and
  // road all take their position from this value.
  float hy = h * 0.58f;
  // The sky runs 10 px past the canvas at the top and sides and 1 px below the horizon, where the
  // ground then overlaps it, so the black base does not show through at the join.
  cv.fill(sd_round_rect(-10, -10, w + 10, hy + 1, 0), linear_gradient(0, 0, top, 0, hy, horizon));
  cv.fill(sd_round_rect(-10, hy, w + 10, h + 10, 0),
          linear_gradient(0, hy, shade(horizon, 0.35f), 0, h, rgb(0.01f, 0.02f, 0.05f)));
  cv.glow(sd_circle(w * 0.5f, hy, h * 0.08f), rgb(neon.r, neon.g, neon.b, 0.7f), h * 0.35f);
  // Stars.
  Noise n(seed);
  // One noise sequence feeds the stars and then the skyline. Changing the number of stars, or the
  // three draws made for each, therefore reshapes the buildings as well. The draws are mapped from
  // -1..1 to 0..1, and y is held to the upper 80% of the sky, which keeps stars clear of the
  // horizon.
  for (int i = 0; i < 120; ++i) {
    float x = (n.next() * 0.5f + 0.5f) * w, y = (n.next() * 0.5f + 0.5f) * hy * 0.8f;
    cv.fill(sd_circle(x, y, 0.6f + (n.next() * 0.5f + 0.5f) * 1.2f), solid(rgb(1, 1, 1, 0.7f)));
  }
  // City silhouettes on the horizon.
  for (int i = 0; i < 40; ++i) {
    // Buildings start every w / 40 but are w / 44 wide, leaving a thin gap. Heights run from 3% to
    // 13% of the image, about 22 to 94 px at 720. The dark boxes reach 1 px below the horizon so
    // that they do not seem to float.
    float x = i * w / 40.0f, bh = h * (0.03f + 0.1f * (n.next() * 0.5f + 0.5f));
    cv.fill(sd_round_rect(x, hy - bh, x + w / 44.0f, hy + 1, 0), solid(shade(top, 0.6f)));
  }
  // The road: a trapezoid with neon edges and dashes.
  float cx = w * 0.5f;
  // The road widens from 4% of the image width at the horizon to 110% at the bottom, so its lower
  // corners lie outside the picture. The float(h) casts are needed because a braced list of floats
  // does not accept an int variable.
  cv.fill(sd_polygon({cx - w * 0.02f, hy, cx + w * 0.02f, hy, cx + w * 0.55f, float(h),
                      cx - w * 0.55f, float(h)}),
          linear_gradient(0, hy, rgb(0.08f, 0.09f, 0.14f), 0, h, rgb(0.16f, 0.17f, 0.22f)));
  // The sign s mirrors the edge about the centre line. The glow comes before the fill so that the
  // crisp line stays on top of its own halo.
  for (int s : {-1, 1}) {
    auto edge = sd_segment(cx + s * w * 0.02f, hy, cx + s * w * 0.55f, float(h), 2.0f);
    cv.glow(edge, neon, 14);
    cv.fill(edge, solid(shade(neon, 1.4f)));
  }
  for (int k = 0; k < 7; ++k) {
    // Squaring the position packs the dashes near the horizon and stretches them toward the
    // viewer. The 0.45 is the painted share of a step before squaring. At height 720 the first
    // dash covers about 1 px, while the last runs from y 640 to 674 and is about 5 px thick.
    float t0 = std::pow(k / 7.0f, 2.0f), t1 = std::pow((k + 0.45f) / 7.0f, 2.0f);
    float y0 = hy + (h - hy) * t0, y1 = hy + (h - hy) * t1;
    cv.fill(sd_segment(cx, y0, cx, y1, 1.0f + 5.0f * t1), solid(rgb(1, 0.9f, 0.5f, 0.9f)));
  }
  // A null or empty title leaves the scene without text. The pointer is tested before it is read,
  // so the order matters.
  if (title && *title)
    cv.text(title, w * 0.5f, h * 0.28f, h * 0.16f, rgb(1, 0.92f, 0.4f), h * 0.008f,
            rgb(0.3f, 0.05f, 0.1f));
  // Grain goes on last so that it covers the title as well as the scene.
  cv.grain(0.015f, seed);
  return cv;
}

// A top view of a track loop on coloured ground, for the track previews.
Canvas track_preview(int w, int h, Rgba ground, Rgba road, Rgba edge, float wobble, unsigned seed) {
  // No base colour is given, so the canvas starts transparent and the areas outside the rounded
  // corners stay that way. The previews are saved as PNG, which keeps them.
  Canvas cv(w, h);
  cv.fill(sd_round_rect(0, 0, float(w), float(h), 10),
          linear_gradient(0, 0, shade(ground, 1.2f), 0, float(h), shade(ground, 0.6f)));
  std::vector<float> pts;
  // Walks one turn in 64 steps around an ellipse whose radius is modulated. The sine and cosine
  // use whole multiples of the angle, 3 and 5, so the curve closes without a jump. The seed is a
  // phase shift here, not a random seed.
  for (int i = 0; i < 64; ++i) {
    float a = i * 2 * PI / 64;
    // With wobble 0.2 the factor stays within 0.72 to 1.28, so the centre line reaches at most
    // 0.46 of the width from the middle. A wobble above about 0.3 could push the loop past the
    // image's side.
    float r = 1.0f + wobble * std::sin(a * 3 + seed) + 0.08f * std::cos(a * 5);
    pts.push_back(w * 0.5f + std::cos(a) * w * 0.36f * r);
    pts.push_back(h * 0.5f + std::sin(a) * h * 0.32f * r);
  }
  // Taking a ring around the polygon's outline turns the closed curve into a road and leaves the
  // ground visible inside the loop.
  auto loop = sd_ring(sd_polygon(pts), h * 0.06f);
  cv.glow(loop, rgb(edge.r, edge.g, edge.b, 0.5f), h * 0.08f);
  cv.fill(loop, solid(road));
  cv.fill(sd_ring(sd_polygon(pts), 1.0f), solid(rgb(1, 1, 1, 0.6f)));
  // Paints the start line across the road at the first point, where the angle is 0 and the track
  // runs roughly up and down. Its half length of 0.07 h is a little more than the 0.06 h given to
  // the road, so it spans the full width.
  cv.fill(sd_segment(pts[0] - h * 0.07f, pts[1], pts[0] + h * 0.07f, pts[1], 2.5f), solid(WHITE));
  return cv;
}

Canvas button_face(int w, int h, Rgba c) {
  // The canvas starts from an opaque colour because the result is stored as JPEG, which has no
  // alpha channel.
  Canvas cv(w, h, shade(c, 0.5f));
  cv.fill(sd_round_rect(0, 0, float(w), float(h), 0),
          linear_gradient(0, 0, shade(c, 1.35f), 0, float(h), shade(c, 0.6f)));
  cv.fill(sd_round_rect(4, 3, w - 4.0f, h * 0.45f, h * 0.2f), solid(rgb(1, 1, 1, 0.22f)));
  cv.fill(sd_ring(sd_round_rect(1, 1, w - 1.0f, h - 1.0f, 2), 1.5f), solid(shade(c, 1.6f)));
  return cv;
}

// The gold call-to-action face, drawn for a nine-slice with 18 x 10 px corners: a polished
// gold body with a gloss band, a deep amber bevel at the bottom and a bright inner rim. The
// corners outside the rounding take the dark night tone the login dock sits on.
Canvas cta_gold_face(int w, int h) {
  const float W = float(w), H = float(h);
  Canvas cv(w, h, rgb(0.02f, 0.04f, 0.10f));
  // Rim and bottom bevel: the darker amber shows below the body and around it.
  cv.fill(sd_round_rect(0.5f, 0.5f, W - 0.5f, H - 0.5f, 10),
          linear_gradient(0, 0, rgb(0.78f, 0.46f, 0.06f), 0, H, rgb(0.42f, 0.18f, 0.01f)));
  // Ending the body 6 px above the bottom exposes the amber layer as the bevel. At a height of 72
  // the body stops at y 66 and the amber continues to 71.5.
  const float body_bot = H - 6.0f;
  cv.fill(sd_round_rect(2, 1.5f, W - 2, body_bot, 8.5f),
          linear_gradient(0, 1.5f, rgb(1.0f, 0.86f, 0.38f), 0, body_bot, rgb(0.93f, 0.52f, 0.05f)));
  // A warm hot spot low in the body, so the face reads as metal rather than flat paint.
  cv.fill(sd_round_rect(2, H * 0.48f, W - 2, body_bot, 8.5f),
          linear_gradient(0, H * 0.48f, rgb(1.0f, 0.62f, 0.10f, 0.0f), 0, body_bot,
                          rgb(1.0f, 0.70f, 0.18f, 0.55f)));
  // Gloss band across the top half.
  cv.fill(
      sd_round_rect(5, 3.5f, W - 5, H * 0.46f, 7),
      linear_gradient(0, 3.5f, rgb(1, 1, 0.92f, 0.62f), 0, H * 0.46f, rgb(1, 0.96f, 0.8f, 0.10f)));
  // Bright inner rim and a thin dark seam between body and bevel.
  cv.fill(sd_ring(sd_round_rect(3, 2.5f, W - 3, body_bot - 1, 7.5f), 0.6f),
          solid(rgb(1.0f, 0.97f, 0.74f, 0.75f)));
  // The seam is inset 8 px at both ends so that it stops short of the rounded corners.
  cv.fill(sd_segment(8, body_bot + 0.5f, W - 8, body_bot + 0.5f, 0.5f),
          solid(rgb(0.36f, 0.14f, 0.0f, 0.6f)));
  cv.grain(0.008f, 29);
  return cv;
}

// Paints either side of a card: both share the background, stripes and frame, and back selects the
// diamond with letters instead of the glowing star.
Canvas card(int w, int h, Rgba c, bool back) {
  Canvas cv(w, h);
  cv.fill(sd_round_rect(0, 0, float(w), float(h), 0),
          radial_gradient(w * 0.5f, h * 0.45f, h * 0.7f, shade(c, 1.2f), shade(c, 0.25f)));
  // A stripe moves right by h over a height of h, which makes it 45 degrees. Negative i values
  // start left of the card, so those stripes enter through its left edge.
  for (int i = -8; i < 16; ++i)
    cv.fill(sd_segment(i * 24.0f, 0, i * 24.0f + h, float(h), 1.0f),
            solid(rgb(1, 1, 1, back ? 0.10f : 0.05f)));
  cv.fill(sd_ring(sd_round_rect(8, 8, w - 8.0f, h - 8.0f, 10), 3), solid(shade(c, 1.6f)));
  if (back) {
    cv.fill(sd_polygon(
                {w * 0.5f, h * 0.3f, w * 0.72f, h * 0.5f, w * 0.5f, h * 0.7f, w * 0.28f, h * 0.5f}),
            linear_gradient(0, h * 0.3f, rgb(1, 0.95f, 0.6f), 0, h * 0.7f, shade(c, 0.8f)));
    cv.text("ZV", w * 0.5f, h * 0.5f, h * 0.1f, shade(c, 0.3f));
  } else {
    // The halo goes under the star; painted afterwards, it would wash out the star's solid edge.
    cv.glow(sd_polygon(star_pts(w * 0.5f, h * 0.45f, w * 0.28f, w * 0.12f, 5)), rgb(1, 1, 1, 0.5f),
            w * 0.12f);
    cv.fill(sd_polygon(star_pts(w * 0.5f, h * 0.45f, w * 0.28f, w * 0.12f, 5)),
            solid(rgb(1, 0.95f, 0.8f)));
  }
  return cv;
}

// The exhaust flame: a bright teardrop fading to transparent, pointing up the image.
Canvas flame(Rgba core, Rgba outer) {
  Canvas cv(64, 128);
  // The triangle's base spans x 10 to 54 at y 96, exactly the diameter of the circle there, so the
  // two shapes join without a step.
  auto drop = sd_union(sd_circle(32, 96, 22), sd_polygon({10, 96, 32, 4, 54, 96}));
  cv.glow(drop, rgb(outer.r, outer.g, outer.b, 0.6f), 10);
  // The transparent end keeps the outer colour and changes just the alpha, so the tip fades out
  // without drifting toward black. The gradient ends at y 118, the bottom of the circle.
  cv.fill(drop, linear_gradient(0, 4, rgb(outer.r, outer.g, outer.b, 0.0f), 0, 118, outer));
  cv.fill(sd_union(sd_circle(32, 100, 11), sd_polygon({21, 100, 32, 40, 43, 100})),
          linear_gradient(0, 40, rgb(core.r, core.g, core.b, 0.0f), 0, 110, core));
  return cv;
}

// Paints a framed tile and then the picture that matches kind exactly, including case. An unknown
// name falls through to the devil face. The pointer must not be null, because a std::string is
// built from it.
Canvas prop_icon(const char* kind) {
  Canvas cv(96, 96);
  std::string k = kind;
  Rgba bg = rgb(0.1f, 0.2f, 0.4f);
  cv.fill(sd_round_rect(4, 4, 92, 92, 18), linear_gradient(0, 4, shade(bg, 1.6f), 0, 92, bg));
  cv.fill(sd_ring(sd_round_rect(4, 4, 92, 92, 18), 2), solid(rgb(0.5f, 0.85f, 1)));
  if (k == "NITRO" || k == "TEAM_NITRO") {
    // The two nitro kinds share one canister and differ in colour and label.
    Rgba c = k == "NITRO" ? rgb(0.2f, 0.8f, 1) : rgb(0.3f, 1, 0.5f);
    cv.fill(sd_round_rect(32, 20, 64, 80, 10),
            linear_gradient(0, 20, shade(c, 1.3f), 0, 80, shade(c, 0.5f)));
    cv.fill(sd_round_rect(40, 12, 56, 22, 3), solid(rgb(0.8f, 0.8f, 0.85f)));
    cv.text(k == "NITRO" ? "N2O" : "x2", 48, 52, 20, WHITE, 1.5f, INK);
  } else if (k == "MISSILE") {
    cv.fill(sd_polygon({20, 76, 58, 38, 70, 26, 76, 20, 70, 38, 32, 80}),
            solid(rgb(0.9f, 0.9f, 0.95f)));
    cv.fill(sd_polygon({20, 76, 14, 64, 28, 68}), solid(rgb(1, 0.3f, 0.3f)));
    cv.glow(sd_circle(18, 80, 5), rgb(1, 0.6f, 0.1f), 14);
  } else if (k == "BANANA") {
    // The cutting circle is shifted 10 px up and left, so a crescent about 16 px thick at its
    // widest is left on the lower right: 36 - (34 - 14.1).
    cv.fill(sd_subtract(sd_circle(40, 40, 36), sd_circle(30, 30, 34)),
            linear_gradient(0, 10, rgb(1, 0.95f, 0.3f), 0, 80, rgb(0.9f, 0.7f, 0.1f)));
  } else if (k == "SHIELD") {
    g_shield(cv);
  } else if (k == "MAGNET") {
    // Cutting the ring at y 44 leaves the arch. The legs added below are 18 px wide and centred on
    // x 26 and 70, which is 48 minus and plus the ring's radius of 22, so they continue the arch.
    cv.fill(sd_subtract(sd_ring(sd_circle(48, 44, 22), 9), sd_round_rect(0, 44, 96, 96, 0)),
            solid(rgb(0.9f, 0.2f, 0.25f)));
    cv.fill(sd_round_rect(17, 44, 35, 70, 1), solid(rgb(0.9f, 0.2f, 0.25f)));
    cv.fill(sd_round_rect(61, 44, 79, 70, 1), solid(rgb(0.9f, 0.2f, 0.25f)));
    cv.fill(sd_round_rect(17, 64, 35, 76, 1), solid(WHITE));
    cv.fill(sd_round_rect(61, 64, 79, 76, 1), solid(WHITE));
  } else if (k == "UFO") {
    // The dome is a full circle, and the saucer painted over it hides the lower part.
    cv.fill(sd_ellipse(48, 40, 14, 14), solid(rgb(0.6f, 0.95f, 1, 0.85f)));
    cv.fill(sd_ellipse(48, 52, 34, 10),
            linear_gradient(0, 42, rgb(0.85f, 0.9f, 0.95f), 0, 62, rgb(0.4f, 0.45f, 0.55f)));
    cv.fill(sd_polygon({40, 60, 56, 60, 70, 88, 26, 88}), solid(rgb(0.5f, 1, 0.6f, 0.35f)));
  } else {  // DEVIL
    cv.fill(sd_circle(48, 52, 26), solid(rgb(0.8f, 0.1f, 0.2f)));
    cv.fill(sd_polygon({26, 40, 22, 14, 40, 30}), solid(rgb(0.8f, 0.1f, 0.2f)));
    cv.fill(sd_polygon({70, 40, 74, 14, 56, 30}), solid(rgb(0.8f, 0.1f, 0.2f)));
    cv.fill(sd_polygon({34, 46, 46, 52, 34, 54}), solid(rgb(1, 0.9f, 0.3f)));
    cv.fill(sd_polygon({62, 46, 50, 52, 62, 54}), solid(rgb(1, 0.9f, 0.3f)));
    // Subtracting the same circle moved up by 6 px leaves a thin crescent, which forms the grin.
    cv.fill(sd_subtract(sd_circle(48, 60, 12), sd_circle(48, 54, 12)), solid(INK));
  }
  return cv;
}

}  // namespace

// Renders and writes the whole set, and returns false if any write failed. The &= operator
// evaluates its right side even when ok is already false, so later images are still produced after
// an error.
bool generate_ui_art(const std::string& root) {
  bool ok = true;
  for (const auto& def : pro_icons()) {
    // A fresh canvas for each row keeps one icon's pixels out of the next.
    Canvas cv(96, 96);
    if (def.bg.a > 0) badge(cv, def.bg);
    def.glyph(cv);
    ok &= save(cv, root, std::string("pro_icons/") + def.file);
  }
  const Rgba cyan = rgb(0.1f, 0.9f, 1), pink = rgb(1, 0.3f, 0.7f), amber = rgb(1, 0.6f, 0.2f);
  // The empty title makes key_art skip its text. Most sizes in that painter scale with the image,
  // but star radii and the road's neon lines are fixed in pixels, so they look heavier in the 320
  // x 180 pictures than here.
  ok &= save(key_art(1280, 720, rgb(0.02f, 0.04f, 0.14f), rgb(0.35f, 0.12f, 0.45f), pink, "", 3),
             root, "apple_art/hero_zorvik.jpg");
  ok &=
      save(key_art(1280, 720, rgb(0.02f, 0.06f, 0.18f), rgb(0.08f, 0.3f, 0.5f), cyan, "ZORVIK", 5),
           root, "loader/hero-slide-0.png");
  ok &= save(key_art(480, 270, rgb(0.03f, 0.02f, 0.12f), rgb(0.3f, 0.05f, 0.4f), cyan, "", 7), root,
             "apple_art/map_cyber_neon.jpg");
  ok &= save(key_art(480, 270, rgb(0.01f, 0.03f, 0.1f), rgb(0.05f, 0.15f, 0.3f), amber, "", 9),
             root, "apple_art/map_harbor_night.jpg");
  ok &= save(key_art(480, 270, rgb(0.08f, 0.09f, 0.12f), rgb(0.25f, 0.28f, 0.34f),
                     rgb(0.7f, 0.8f, 1), "", 11),
             root, "apple_art/map_storm_wall.jpg");
  ok &= save(key_art(320, 180, rgb(0.02f, 0.1f, 0.3f), rgb(0.1f, 0.5f, 0.9f), cyan, "SPEED", 13),
             root, "apple_art/mode_speed.jpg");
  ok &= save(key_art(320, 180, rgb(0.2f, 0.03f, 0.25f), rgb(0.8f, 0.3f, 0.7f), rgb(1, 0.9f, 0.3f),
                     "ITEM", 15),
             root, "apple_art/mode_item.jpg");
  ok &= save(key_art(320, 180, rgb(0.02f, 0.15f, 0.08f), rgb(0.2f, 0.6f, 0.35f), rgb(0.5f, 1, 0.6f),
                     "CO-OP", 17),
             root, "apple_art/mode_cooper.jpg");
  {
    // The hangar backdrop behind the showroom turntable.
    Canvas cv(1024, 576);
    cv.fill(sd_round_rect(-5, -5, 1030, 580, 0),
            linear_gradient(0, 0, rgb(0.02f, 0.05f, 0.12f), 0, 576, rgb(0.05f, 0.12f, 0.24f)));
    // Panels are 100 px wide and start every 118 px, leaving 18 px gaps. The ninth starts at x 984
    // and is cut off by the right edge at 1024, so the wall seems to continue.
    for (int i = 0; i < 9; ++i) {
      float x = 40 + i * 118.0f;
      cv.fill(sd_round_rect(x, 60, x + 100, 470, 6),
              linear_gradient(0, 60, rgb(0.06f, 0.1f, 0.2f), 0, 470, rgb(0.03f, 0.06f, 0.13f)));
      cv.glow(sd_segment(x + 50, 80, x + 50, 450, 1.5f), rgb(0.1f, 0.7f, 1, 0.5f), 10);
    }
    // The line lies at y 470, where the panels end, and marks the edge of the floor.
    cv.glow(sd_segment(0, 470, 1024, 470, 2), rgb(0.1f, 0.85f, 1, 0.9f), 18);
    for (int i = 0; i < 5; ++i)
      cv.glow(sd_ellipse(110 + i * 200.0f, 30, 50, 8), rgb(0.9f, 0.95f, 1, 0.8f), 40);
    cv.glow(sd_circle(512, 300, 60), rgb(1, 0.8f, 0.3f, 0.18f), 260);
    cv.grain(0.012f, 19);
    ok &= save(cv, root, "apple_art/showroom_hangar_bg.jpg");
  }
  ok &= save(cta_gold_face(256, 72), root, "apple_art/btn_cta_gold.jpg");
  ok &= save(button_face(256, 72, rgb(0.2f, 0.8f, 0.35f)), root, "apple_art/btn_cta_green.jpg");
  ok &= save(card(256, 352, rgb(0.95f, 0.7f, 0.2f), true), root, "apple_art/card_back_gold.jpg");
  ok &= save(card(256, 352, rgb(0.55f, 0.2f, 0.85f), false), root, "apple_art/card_front_epic.jpg");
  {
    // The glow comes before the letters so that they stay sharp on top of it. PNG keeps the area
    // around the logo transparent.
    Canvas cv(512, 160);
    cv.glow(sd_round_rect(60, 40, 452, 120, 30), rgb(1, 0.3f, 0.6f, 0.35f), 40);
    cv.text("ZORVIK", 256, 80, 104, rgb(1, 0.9f, 0.35f), 6.0f, rgb(0.25f, 0.04f, 0.18f));
    ok &= save(cv, root, "apple_art/logo_zorvik.png");
  }
  {
    Canvas cv = key_art(1024, 352, rgb(0.02f, 0.04f, 0.14f), rgb(0.2f, 0.1f, 0.4f), cyan,
                        "ZORVIK RACING", 23);
    ok &= save(cv, root, "boot_splash.png");
  }
  // The track previews share one painter. The last two arguments, wobble and phase, give the loops
  // their different outlines.
  ok &= save(track_preview(256, 128, rgb(0.3f, 0.55f, 0.4f), rgb(0.25f, 0.26f, 0.3f), rgb(1, 1, 1),
                           0.05f, 1),
             root, "mappreview.png");
  ok &= save(track_preview(256, 128, rgb(0.25f, 0.6f, 0.35f), rgb(0.3f, 0.3f, 0.34f),
                           rgb(1, 0.9f, 0.4f), 0.10f, 2),
             root, "map_preview_1.png");
  ok &=
      save(track_preview(256, 128, rgb(0.15f, 0.05f, 0.3f), rgb(0.1f, 0.1f, 0.18f), cyan, 0.16f, 3),
           root, "map_preview_2.png");
  ok &=
      save(track_preview(256, 128, rgb(0.9f, 0.5f, 0.3f), rgb(0.3f, 0.25f, 0.25f), amber, 0.12f, 4),
           root, "map_preview_3.png");
  ok &= save(track_preview(256, 128, rgb(0.3f, 0.33f, 0.4f), rgb(0.18f, 0.2f, 0.24f),
                           rgb(0.7f, 0.8f, 1), 0.2f, 5),
             root, "map_preview_4.png");
  ok &= save(flame(rgb(0.9f, 1, 1), rgb(0.15f, 0.7f, 1)), root, "hud/flame_blue.png");
  ok &= save(flame(rgb(1, 1, 0.8f), rgb(1, 0.45f, 0.05f)), root, "hud/flame_orange.png");
  // The name both selects the picture and becomes part of the file name, so NITRO yields
  // hud/prop_NITRO.png. A name added here without a matching branch in prop_icon would get the
  // devil face.
  for (const char* k :
       {"NITRO", "TEAM_NITRO", "MISSILE", "BANANA", "SHIELD", "MAGNET", "UFO", "DEVIL"})
    ok &= save(prop_icon(k), root, std::string("hud/prop_") + k + ".png");
  {
    // The three gauge layers share one size and one coordinate system, so they line up when
    // stacked. The fill starts 6 px inside the base, at 8 against 2, which leaves the frame
    // visible around it.
    Canvas base(280, 52), fill(280, 52), glow(280, 52);
    base.fill(sd_round_rect(2, 2, 278, 50, 20), solid(rgb(0.03f, 0.06f, 0.12f, 0.85f)));
    base.fill(sd_ring(sd_round_rect(2, 2, 278, 50, 20), 2), solid(rgb(0.3f, 0.7f, 1)));
    fill.fill(sd_round_rect(8, 8, 272, 44, 14),
              linear_gradient(8, 0, rgb(0.1f, 0.6f, 1), 272, 0, rgb(0.4f, 1, 1)));
    fill.fill(sd_round_rect(12, 10, 268, 22, 6), solid(rgb(1, 1, 1, 0.3f)));
    glow.glow(sd_round_rect(10, 10, 270, 42, 14), rgb(0.4f, 0.95f, 1, 0.8f), 10);
    ok &= save(base, root, "hud/n2o_bar_base.png");
    ok &= save(fill, root, "hud/n2o_bar_fill.png");
    ok &= save(glow, root, "hud/n2o_full_glow.png");
  }
  {
    // The item-slot frame: a small reserve well on the left, the larger active well on the right.
    Canvas cv(154, 80);
    cv.fill(sd_round_rect(2, 4, 152, 78, 16), solid(rgb(0.02f, 0.05f, 0.12f, 0.78f)));
    cv.fill(sd_ring(sd_round_rect(2, 4, 152, 78, 16), 2), solid(rgb(0.2f, 0.8f, 1, 0.9f)));
    // The left well is 52 px square and the right one 66 px; both lie inside the outer plate,
    // which spans x 2 to 152 and y 4 to 78. Code that places item pictures in this frame depends
    // on these positions.
    cv.fill(sd_round_rect(7, 17, 59, 69, 10), solid(rgb(0.06f, 0.12f, 0.24f, 0.9f)));
    cv.fill(sd_ring(sd_round_rect(7, 17, 59, 69, 10), 1.5f), solid(rgb(0.3f, 0.6f, 0.9f, 0.8f)));
    // The nearly opaque well painted next hides the middle of this glow, so the warm light shows
    // mainly around its edge.
    cv.glow(sd_round_rect(80, 8, 146, 74, 12), rgb(1, 0.8f, 0.25f, 0.35f), 6);
    cv.fill(sd_round_rect(80, 8, 146, 74, 12), solid(rgb(0.07f, 0.13f, 0.26f, 0.95f)));
    cv.fill(sd_ring(sd_round_rect(80, 8, 146, 74, 12), 2), solid(rgb(1, 0.82f, 0.3f)));
    ok &= save(cv, root, "hud/slot_frame.png");
  }
  return ok;
}

}  // namespace zv::assetgen
