// Item icons: a grade-coloured tile with a drawing of what the item is.
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/image_gen.h"
#include "tools/assetgen/palette.h"

namespace zv::assetgen {

namespace {

// Side of the square icon in pixels. The drawings use literal coordinates for a 128 pixel square
// with its centre at 64, so a change to S alone would resize the canvas and tile but leave the
// drawings as they are.
constexpr int S = 128;

Rgba c3(Col3 c, float a = 1.0f) { return rgb(c.r, c.g, c.b, a); }

// Paints the backdrop from back to front: dark gradient, a faint sheen on the upper half, a glow
// behind the item, then the rim. Each fill composites over the previous ones, so the order
// matters.
void tile(Canvas& cv, const std::string& grade) {
  Rgba g = c3(grade_color(grade));
  // The box keeps 3 pixels from the border because the rim is centred on its edge: with a half
  // width of 2.2 it reaches out to 0.8 and is not cut off.
  auto box = sd_round_rect(3, 3, S - 3, S - 3, 18);
  cv.fill(box, linear_gradient(0, 0, shade(g, 0.55f), 0, S, shade(g, 0.16f)));
  cv.fill(sd_round_rect(8, 8, S - 8, S * 0.5f, 14), solid(rgb(1, 1, 1, 0.07f)));
  cv.glow(sd_circle(S * 0.5f, S * 0.56f, 22), shade(g, 1.2f), 48);
  cv.fill(sd_ring(box, 2.2f), solid(shade(g, 1.25f)));
}

// Must run after the item is drawn, or the drawing could cover the badge. The result of text() is
// ignored, so without a font the disc stays blank and the icon is still written. An empty grade
// gets a tile but no badge.
void grade_badge(Canvas& cv, const std::string& grade) {
  if (grade.empty()) return;
  Rgba g = c3(grade_color(grade));
  cv.fill(sd_circle(21, 21, 13), solid(shade(g, 0.35f)));
  cv.fill(sd_ring(sd_circle(21, 21, 13), 1.5f), solid(g));
  cv.text(grade, 21, 21, 19, rgb(1, 1, 1), 1.2f, shade(g, 0.25f));
}

// Draws back to front: shadow and glow, shell, cockpit details, then the wheels, which cover the
// lower edge of the shell. The id only matters through the colours and shape that kart_style
// returns.
void draw_kart(Canvas& cv, int64_t id) {
  KartStyle k = kart_style(id);
  Rgba body = c3(k.body), acc = c3(k.accent), glow = c3(k.glow);
  cv.fill(sd_ellipse(64, 100, 46, 6), solid(rgb(0, 0, 0, 0.45f)));
  cv.glow(sd_segment(26, 88, 102, 88, 2), rgb(glow.r, glow.g, glow.b, 0.6f), 10);
  // Side view, nose to the left: a wedge body, a spoiler and two big wheels.
  std::vector<float> shell = {14, 80, 22, 66,  54, 60,  70, 48, 88,
                              48, 96, 62, 114, 64, 116, 82, 14, 86};
  // Outlines are x, y pairs that sd_polygon closes. Shapes 1 and 2 replace the default outline;
  // any other value keeps it.
  if (k.shape == 1)
    shell = {12, 82, 30, 64, 60, 58, 74, 46, 90, 48, 100, 60, 116, 62, 116, 84, 12, 86};
  if (k.shape == 2)
    shell = {10, 80, 18, 72, 52, 66, 66, 50, 86, 50, 94, 64, 116, 66, 116, 84, 10, 86};
  // All three outlines have y values from 46 to 86, inside the gradient's 46 to 88, so one
  // gradient serves them all. A taller shell would need a wider span.
  cv.fill(sd_polygon(shell), linear_gradient(0, 46, shade(body, 1.25f), 0, 88, shade(body, 0.55f)));
  cv.fill(sd_segment(24, 74, 108, 72, 2.2f), solid(acc));
  cv.fill(sd_polygon({70, 50, 86, 50, 90, 60, 66, 60}), solid(rgb(0.15f, 0.22f, 0.32f)));
  cv.fill(sd_polygon({104, 40, 120, 38, 120, 44, 108, 62, 102, 62}), solid(shade(acc, 0.9f)));
  cv.fill(sd_circle(78, 44, 8), solid(rgb(0.95f, 0.95f, 0.98f)));  // helmet
  cv.fill(sd_segment(72, 44, 84, 44, 2.2f), solid(rgb(0.1f, 0.2f, 0.35f)));
  // The tyres reach y 86 + 14 = 100, the centre line of the shadow ellipse, so the kart appears to
  // stand on it.
  for (float wx : {34.0f, 96.0f}) {
    cv.fill(sd_circle(wx, 86, 14), solid(rgb(0.08f, 0.08f, 0.1f)));
    cv.fill(sd_circle(wx, 86, 6.5f),
            radial_gradient(wx - 2, 84, 7, rgb(0.92f, 0.92f, 0.95f), rgb(0.5f, 0.52f, 0.58f)));
  }
  cv.fill(sd_circle(16, 76, 3), solid(rgb(1, 0.95f, 0.7f)));
}

void draw_pet(Canvas& cv, int64_t id) {
  // The hashed colour is the fallback. The ids below have fixed colours, equal to those in
  // write_pet, so the icon matches the model; change both together.
  Col3 base = id_color(id, 0.55f, 0.95f);
  if (id == 13710) base = {0.95f, 0.62f, 0.28f};
  if (id == 13711) base = {0.98f, 0.80f, 0.40f};
  if (id == 14336) base = {0.96f, 0.40f, 0.14f};
  if (id == 14337) base = {0.36f, 0.80f, 0.42f};
  if (id == 14338) base = {0.97f, 0.95f, 1.0f};
  Rgba fur = c3(base);
  cv.fill(sd_ellipse(64, 106, 34, 6), solid(rgb(0, 0, 0, 0.4f)));
  cv.fill(sd_ellipse(64, 88, 30, 20), solid(shade(fur, 0.85f)));  // body
  // Horns and ears come before the head circle so that it hides their bases. The unicorn's horn
  // ends at y 34 while the circle starts at 58 - 30 = 28, which leaves no gap.
  bool dragon = id == 14337, unicorn = id == 14338;
  if (dragon) {
    cv.fill(sd_polygon({40, 46, 30, 22, 52, 38}), solid(shade(fur, 0.7f)));
    cv.fill(sd_polygon({88, 46, 98, 22, 76, 38}), solid(shade(fur, 0.7f)));
  } else if (unicorn) {
    cv.fill(sd_polygon({58, 34, 64, 6, 70, 34}),
            linear_gradient(0, 6, rgb(1, 0.85f, 0.3f), 0, 34, rgb(1, 0.5f, 0.8f)));
  } else {
    cv.fill(sd_polygon({34, 52, 36, 20, 58, 38}), solid(fur));
    cv.fill(sd_polygon({94, 52, 92, 20, 70, 38}), solid(fur));
    cv.fill(sd_polygon({40, 46, 40, 28, 52, 38}), solid(rgb(1, 0.7f, 0.75f)));
    cv.fill(sd_polygon({88, 46, 88, 28, 76, 38}), solid(rgb(1, 0.7f, 0.75f)));
  }
  cv.fill(sd_circle(64, 58, 30), radial_gradient(56, 48, 34, shade(fur, 1.2f), shade(fur, 0.8f)));
  cv.fill(sd_ellipse(64, 70, 14, 10), solid(shade(fur, 1.5f)));  // muzzle
  for (float ex : {52.0f, 76.0f}) {
    cv.fill(sd_ellipse(ex, 56, 6, 7.5f), solid(rgb(0.08f, 0.08f, 0.12f)));
    // The highlight is shifted by +2 on both eyes, not mirrored, so the light seems to come from
    // one side.
    cv.fill(sd_circle(ex + 2, 53, 2.2f), solid(rgb(1, 1, 1)));
  }
  cv.fill(sd_ellipse(64, 66, 4, 3), solid(rgb(0.3f, 0.12f, 0.12f)));
  if (unicorn) cv.fill(sd_ellipse(40, 56, 8, 18), solid(rgb(0.7f, 0.5f, 1.0f)));
}

// The slot selects the drawing, and the id selects its colours and some details. Top, hair and
// bottom use the id colour directly, drift and underpan replace it for certain ids, and glass,
// tail and wing have their own palettes. An unknown slot gets a question mark.
void draw_outfit(Canvas& cv, const std::string& slot, int64_t id) {
  Rgba c = c3(id_color(id, 0.65f, 0.95f));
  if (slot == "top") {
    cv.fill(sd_polygon({40, 30, 54, 26, 64,  34, 74,  26, 88, 30, 108, 50, 96,
                        62, 88, 56, 88, 104, 40, 104, 40, 56, 32, 62,  20, 50}),
            linear_gradient(0, 26, shade(c, 1.2f), 0, 104, shade(c, 0.65f)));
    cv.fill(sd_segment(40, 70, 88, 70, 3), solid(rgb(1, 1, 1, 0.7f)));
  } else if (slot == "hair") {
    cv.fill(sd_circle(64, 66, 30), solid(rgb(1.0f, 0.85f, 0.72f)));
    // Cutting the rounded rectangle out of the hair disc opens it from y 62 down, so the skin
    // circle drawn before shows through as the face.
    cv.fill(sd_subtract(sd_circle(64, 58, 36), sd_round_rect(40, 62, 88, 110, 10)),
            linear_gradient(0, 22, shade(c, 1.15f), 0, 90, shade(c, 0.6f)));
    cv.fill(sd_polygon({36, 60, 30, 98, 44, 86}), solid(shade(c, 0.8f)));
    cv.fill(sd_polygon({92, 60, 98, 98, 84, 86}), solid(shade(c, 0.8f)));
  } else if (slot == "bottom") {
    cv.fill(sd_polygon({38, 28, 90, 28, 98, 106, 70, 106, 64, 56, 58, 106, 30, 106}),
            linear_gradient(0, 28, shade(c, 1.1f), 0, 106, shade(c, 0.6f)));
    cv.fill(sd_round_rect(38, 26, 90, 36, 3), solid(shade(c, 0.45f)));
  } else if (slot == "glass") {
    Rgba lens = id == 10038   ? rgb(0.06f, 0.92f, 0.52f)
                : id == 10039 ? rgb(1.0f, 0.48f, 0.08f)
                              : rgb(0.8f, 0.9f, 1.0f, 0.6f);
    // The lenses span x 22 to 62 and 66 to 106. The bridge and side arms below start at exactly
    // these edges, so moving a lens means moving them too.
    for (float x : {42.0f, 86.0f}) {
      cv.fill(sd_round_rect(x - 20, 50, x + 20, 78, 10),
              linear_gradient(0, 50, shade(lens, 1.3f), 0, 78, shade(lens, 0.6f)));
      cv.fill(sd_ring(sd_round_rect(x - 20, 50, x + 20, 78, 10), 2.5f),
              solid(rgb(0.1f, 0.1f, 0.14f)));
    }
    cv.fill(sd_segment(62, 58, 66, 58, 3), solid(rgb(0.1f, 0.1f, 0.14f)));
    cv.fill(sd_segment(22, 56, 12, 48, 2.5f), solid(rgb(0.1f, 0.1f, 0.14f)));
    cv.fill(sd_segment(106, 56, 116, 48, 2.5f), solid(rgb(0.1f, 0.1f, 0.14f)));
  } else if (slot == "tail") {
    Rgba b = id == 10009 ? rgb(0.12f, 0.16f, 0.26f) : rgb(0.14f, 0.92f, 0.62f);
    // The string starts at y 76, inside the balloon, whose lower edge is at 50 + 32 = 82. Drawing
    // it first hides that end.
    cv.fill(sd_segment(64, 76, 70, 114, 1.2f), solid(rgb(0.8f, 0.95f, 1.0f)));
    cv.fill(sd_ellipse(64, 50, 28, 32), radial_gradient(54, 38, 34, shade(b, 1.5f), b));
    if (id == 10009) {
      cv.fill(sd_ellipse(64, 58, 17, 20), solid(rgb(0.97f, 0.99f, 1.0f)));
      cv.fill(sd_circle(56, 44, 3.5f), solid(rgb(1, 1, 1)));
      cv.fill(sd_circle(72, 44, 3.5f), solid(rgb(1, 1, 1)));
      cv.fill(sd_polygon({60, 52, 68, 52, 64, 58}), solid(rgb(1.0f, 0.8f, 0.12f)));
    } else {
      cv.fill(sd_ring(sd_ellipse(64, 50, 28, 10), 2.5f), solid(rgb(1.0f, 0.84f, 0.18f)));
    }
    cv.fill(sd_polygon({60, 82, 68, 82, 64, 76}), solid(rgb(0.98f, 0.24f, 0.24f)));
  } else if (slot == "wing") {
    Rgba w = id == 12046   ? rgb(0.55f, 0.08f, 0.16f)
             : id == 12045 ? rgb(0.5f, 0.75f, 1.0f)
                           : rgb(1, 1, 1);
    for (int s : {-1, 1}) {
      // Mirrors an offset about the centre line, so one outline serves both wings: X(20) is 44 for
      // s = -1 and 84 for s = 1.
      auto X = [&](float x) { return 64 + s * x; };
      cv.fill(
          sd_polygon({X(6), 70, X(20), 36, X(44), 22, X(58), 30, X(54), 50, X(44), 66, X(28), 84}),
          linear_gradient(0, 22, shade(w, 1.1f), 0, 84, shade(w, 0.7f)));
      // The three ribs share a root and end at offsets 50, 40 and 30, at heights 36, 50 and 64.
      for (int f = 0; f < 3; ++f)
        cv.fill(sd_segment(X(12), 70, X(50 - f * 10.0f), 36 + f * 14.0f, 1.2f),
                solid(shade(w, 0.6f)));
    }
  } else if (slot == "drift") {
    Rgba d = c;
    if (id == 10099) d = rgb(0.14f, 0.84f, 1.0f);
    if (id == 10100) d = rgb(1.0f, 0.26f, 0.18f);
    if (id == 10261) d = rgb(0.84f, 0.26f, 1.0f);
    if (id == 10262) d = rgb(1.0f, 0.84f, 0.18f);
    if (id == 10298) d = rgb(0.52f, 0.96f, 1.0f);
    if (id == 10353) d = rgb(1.0f, 0.50f, 0.88f);
    // Rings of radius 18, 30 and 42 get thinner and lighter outward. The subtracted triangle has
    // its tip at the centre and opens them to the right; the glow is not cut, so it continues
    // across the gap.
    for (int k = 0; k < 3; ++k) {
      float r = 18.0f + k * 12.0f;
      cv.glow(sd_ring(sd_circle(64, 64, r), 1.5f), rgb(d.r, d.g, d.b, 0.5f), 6);
      cv.fill(sd_subtract(sd_ring(sd_circle(64, 64, r), 3.0f - k * 0.6f),
                          sd_polygon({64, 64, 140, 20, 140, 140})),
              solid(shade(d, 1.1f + 0.1f * k)));
    }
    // Six steps of 1.05 radians make 6.3, close to a full turn, so the dots are almost evenly
    // spaced.
    for (int k = 0; k < 6; ++k) {
      float a = k * 1.05f;
      cv.fill(sd_circle(64 + 48 * std::cos(a), 64 + 48 * std::sin(a), 2.5f), solid(rgb(1, 1, 1)));
    }
  } else if (slot == "underpan") {
    Rgba u = c;
    if (id == 11188) u = rgb(0.76f, 0.24f, 1.0f);
    if (id == 11813) u = rgb(0.76f, 0.90f, 1.0f);
    if (id == 11814) u = rgb(0.12f, 0.94f, 1.0f);
    if (id == 11817) u = rgb(1.0f, 0.20f, 0.32f);
    if (id == 11818) u = rgb(1.0f, 0.36f, 0.74f);
    if (id == 12411) u = rgb(1.0f, 0.84f, 0.18f);
    // The ring spans y 66 to 94 and the plate drawn after it ends at y 74, so the plate hides the
    // ring's far side and seems to float above it.
    cv.glow(sd_ring(sd_ellipse(64, 80, 44, 14), 3), u, 16);
    cv.fill(sd_ring(sd_ellipse(64, 80, 44, 14), 3), solid(shade(u, 1.3f)));
    cv.fill(sd_round_rect(30, 46, 98, 74, 12),
            linear_gradient(0, 46, rgb(0.4f, 0.45f, 0.55f), 0, 74, rgb(0.12f, 0.14f, 0.2f)));
  } else {
    cv.text("?", 64, 64, 60, rgb(1, 1, 1));
  }
}

void draw_refit(Canvas& cv, int64_t id) {
  Rgba metal = rgb(0.78f, 0.82f, 0.9f);
  std::vector<float> gear;
  // Two outer points followed by two inner ones form one tooth and gap, so 32 points give 8 teeth.
  for (int i = 0; i < 32; ++i) {
    float a = i * 6.2831853f / 32.0f;
    float r = (i % 4 < 2) ? 40.0f : 31.0f;
    gear.push_back(64 + r * std::cos(a));
    gear.push_back(64 + r * std::sin(a));
  }
  cv.fill(sd_subtract(sd_polygon(gear), sd_circle(64, 64, 12)),
          linear_gradient(0, 24, shade(metal, 1.2f), 0, 104, shade(metal, 0.5f)));
  Rgba accent = c3(id_color(id, 0.8f, 1.0f));
  cv.fill(sd_segment(34, 98, 92, 38, 6), solid(shade(accent, 0.9f)));
  // The rectangle cuts a notch into the disc, which leaves an open jaw at the end of the handle.
  cv.fill(sd_subtract(sd_circle(94, 36, 12), sd_round_rect(92, 20, 110, 34, 2)),
          solid(shade(accent, 0.9f)));
}

// Draws and saves one icon. A path that is empty or contains ".." is skipped and returns true, so
// such an item does not fail the whole run.
bool write_icon(const std::string& root, const std::string& path, const Json& item,
                const std::string& kind) {
  if (path.empty() || path.find("..") != std::string::npos) return true;
  Canvas cv(S, S);
  std::string grade = jstr(item, "grade");
  // The tile fills nearly the whole canvas, so it has to come before the drawing, and the badge
  // after it.
  tile(cv, grade);
  int64_t id = jint(item, "id");
  if (kind == "kart")
    draw_kart(cv, id);
  else if (kind == "pet")
    draw_pet(cv, id);
  else if (kind == "outfit")
    draw_outfit(cv, jstr(item, "slot", "top"), id);
  else
    draw_refit(cv, id);
  grade_badge(cv, grade);
  bool ok = cv.save_png(root + "/" + path);
  if (!ok) std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
  return ok;
}

}  // namespace

// Collects results with &=, which still calls write_icon after a failure, so each icon that cannot
// be written gets its own message.
bool generate_item_icons(const std::string& root, const Json& catalog) {
  bool ok = true;
  // Pairs a catalog list with the kind that write_icon compares. "refit" has no test there and
  // lands in the final else, as a misspelt kind would.
  const std::pair<const char*, const char*> lists[] = {
      {"karts", "kart"}, {"pets", "pet"}, {"outfits", "outfit"}, {"refitItems", "refit"}};
  for (const auto& [key, kind] : lists)
    for (const Json& item : jarr(catalog, key))
      ok &= write_icon(root, jstr(item, "iconPath"), item, kind);
  return ok;
}

}  // namespace zv::assetgen
