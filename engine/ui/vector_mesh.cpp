#include "engine/ui/vector_mesh.h"

#include <algorithm>
#include <cmath>

namespace zv::ui {
namespace {

constexpr float PI_F = 3.14159265358979f;

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
Vec2 perp(Vec2 d) { return {-d.y, d.x}; }
Vec2 unit(Vec2 v) {
  float l = v.length();
  return l > 1e-9f ? v / l : Vec2{};
}
Vec2 rotated(Vec2 v, float a) {
  float c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Angle step of a fan of radius r whose chords stray at most tol from the circle.
float fan_step(float r, float tol) {
  if (r <= tol) return PI_F / 2;
  return std::clamp(2.0f * std::acos(1.0f - tol / r), PI_F / 64, PI_F / 2);
}

// Working buffers kept between calls, so a path per frame allocates nothing once warm.
struct Scratch {
  std::vector<Vec2> pts, dir, in, out;
  std::vector<float> len;
};
Scratch& scratch() {
  static Scratch s;
  return s;
}

// A cut across the stroke: points on the left (+normal) and right side at the core's edge and
// at the fringe's outer edge; `a` is the core's coverage there (0 on a cap's outermost cut).
struct Cut {
  Vec2 lf, lc, rc, rf;
  float a = 1;
};

class Mesher {
 public:
  Mesher(std::vector<VectorVertex>& out, float coverage) : out_(out), k_(coverage) {}

  void quad(Vec2 p0, float a0, Vec2 p1, float a1, Vec2 p2, float a2, Vec2 p3, float a3) {
    out_.push_back({p0, a0 * k_});
    out_.push_back({p1, a1 * k_});
    out_.push_back({p2, a2 * k_});
    out_.push_back({p3, a3 * k_});
  }
  void tri(Vec2 p0, float a0, Vec2 p1, float a1, Vec2 p2, float a2) {
    quad(p0, a0, p1, a1, p2, a2, p2, a2);
  }
  // The strip between two consecutive cuts: left fringe, core, right fringe.
  void strip(const Cut& p, const Cut& n, bool fringe) {
    quad(p.lc, p.a, p.rc, p.a, n.rc, n.a, n.lc, n.a);
    if (!fringe) return;
    quad(p.lf, 0, p.lc, p.a, n.lc, n.a, n.lf, 0);
    quad(p.rc, p.a, p.rf, 0, n.rf, 0, n.rc, n.a);
  }

 private:
  std::vector<VectorVertex>& out_;
  float k_;
};

class Stroker {
 public:
  Stroker(const std::vector<Vec2>& pts, bool closed, const Stroke& st, float half_core,
          float half_outer, float tol, Mesher& mesh, bool fringe)
      : p_(pts),
        closed_(closed),
        st_(st),
        hc_(half_core),
        ho_(half_outer),
        tol_(tol),
        mesh_(mesh),
        fringe_(fringe),
        dir_(scratch().dir),
        len_(scratch().len) {}

  void run() {
    const size_t n = p_.size();
    const size_t segs = closed_ ? n : n - 1;
    dir_.resize(segs);
    len_.resize(segs);
    for (size_t i = 0; i < segs; ++i) {
      Vec2 d = p_[(i + 1) % n] - p_[i];
      len_[i] = d.length();
      dir_[i] = d / len_[i];
    }
    if (closed_) {
      for (size_t i = 0; i < n; ++i) join(i, (i + n - 1) % n, i);
      emit(first_);  // back to where the loop started
      return;
    }
    cap(0, false);
    for (size_t i = 1; i + 1 < n; ++i) join(i, i - 1, i);
    cap(n - 1, true);
  }

 private:
  // Adds a cut; every cut after the first joins the one before it with a strip.
  void emit(const Cut& c) {
    if (has_last_)
      mesh_.strip(last_, c, fringe_);
    else
      first_ = c;
    last_ = c, has_last_ = true;
  }
  Cut straight(Vec2 p, Vec2 nrm, float a = 1) const {
    return {p + nrm * ho_, p + nrm * hc_, p - nrm * hc_, p - nrm * ho_, a};
  }

  // The end cuts of an open path: the cap's own cuts, ending (or starting) on the straight cut.
  void cap(size_t i, bool end) {
    Vec2 d = end ? dir_.back() : dir_.front();
    Vec2 nrm = perp(d);
    Vec2 out = end ? d : d * -1.0f;  // away from the path
    Vec2 p = p_[i];
    const float f = ho_ - hc_;  // the fringe's width
    if (st_.cap == LineCap::round) {
      // Cuts across the half disc, perpendicular to the path, from its tip to the full width.
      int k = std::max(2, static_cast<int>(std::ceil((PI_F / 2) / fan_step(ho_, tol_))));
      for (int j = 0; j <= k; ++j) {
        float t = (PI_F / 2) * static_cast<float>(end ? k - j : j) / static_cast<float>(k);
        Vec2 l = out * std::cos(t) + nrm * std::sin(t), r = out * std::cos(t) - nrm * std::sin(t);
        emit({p + l * ho_, p + l * hc_, p + r * hc_, p + r * ho_, 1});
      }
      return;
    }
    // Butt ends at p, square ones half the width beyond; the fringe straddles that edge.
    float reach = st_.cap == LineCap::square ? (hc_ + ho_) * 0.5f : 0.0f;
    Cut outer = straight(p + out * (reach + f * 0.5f), nrm, 0);
    Cut inner = straight(p + out * (reach - f * 0.5f), nrm, 1);
    if (!fringe_) inner = straight(p + out * reach, nrm, 1);
    if (end) {
      emit(inner);
      if (fringe_) emit(outer);
    } else {
      if (fringe_) emit(outer);
      emit(inner);
    }
  }

  // The cuts at an inner vertex i between segments a (arriving) and b (leaving).
  void join(size_t i, size_t a, size_t b) {
    Vec2 p = p_[i], na = perp(dir_[a]), nb = perp(dir_[b]);
    float turn = cross(dir_[a], dir_[b]);
    if (std::fabs(turn) < 1e-6f && dot(dir_[a], dir_[b]) > 0) {
      emit(straight(p, na));
      return;
    }
    // The inner side is the one the path turns toward; the outer side is swept.
    const float side = turn > 0 ? 1.0f : -1.0f;  // +1: left (+normal) is inner
    Vec2 m = unit(na + nb);
    float cosv = dot(m, na);
    const float reach = std::min(len_[a], len_[b]);
    // The inner corner: where the two offset edges cross, pulled in when that lies past the
    // end of a short neighbouring segment.
    auto inner = [&](float h) {
      if (cosv < 1e-4f) return p;
      float l = std::min(h / cosv, std::sqrt(h * h + reach * reach));
      return p + m * (l * side);
    };
    const Vec2 ic = inner(hc_), io = inner(ho_);
    auto cut = [&](Vec2 o) {  // o: the outer direction, scaled
      Vec2 oc = p + o * hc_, of = p + o * ho_;
      return side > 0 ? Cut{io, ic, oc, of, 1} : Cut{of, oc, ic, io, 1};
    };
    const Vec2 oa = na * -side, ob = nb * -side;
    const float ratio = cosv > 1e-4f ? 1.0f / cosv : 1e9f;
    // A round join on a gentle bend is drawn as its miter: they differ by less than tol.
    const bool as_miter = st_.join == LineJoin::miter   ? ratio <= st_.miter_limit
                          : st_.join == LineJoin::round ? ho_ * (ratio - 1) <= tol_
                                                        : false;
    if (as_miter) {
      emit(cut(m * (-side * ratio)));
      return;
    }
    emit(cut(oa));
    if (st_.join == LineJoin::round) {
      float phi = std::acos(std::clamp(dot(dir_[a], dir_[b]), -1.0f, 1.0f));
      int k = static_cast<int>(std::ceil(phi / fan_step(ho_, tol_)));
      for (int j = 1; j < k; ++j)
        emit(cut(rotated(oa, (turn > 0 ? 1.0f : -1.0f) * phi * j / static_cast<float>(k))));
    }
    emit(cut(ob));
  }

  const std::vector<Vec2>& p_;
  bool closed_;
  Stroke st_;
  float hc_, ho_, tol_;
  Mesher& mesh_;
  bool fringe_;
  std::vector<Vec2>& dir_;
  std::vector<float>& len_;
  Cut last_, first_;
  bool has_last_ = false;
};

void fill_convex(const std::vector<Vec2>& p, float f, Mesher& mesh) {
  const size_t n = p.size();
  float area2 = 0;
  for (size_t i = 0; i < n; ++i) area2 += cross(p[i], p[(i + 1) % n]);
  if (std::fabs(area2) < 1e-9f) return;
  const float out_sign = area2 > 0 ? -1.0f : 1.0f;  // perp() of an edge points inside when > 0
  std::vector<Vec2>& in = scratch().in;
  std::vector<Vec2>& outer = scratch().out;
  in.resize(n), outer.resize(n);
  for (size_t i = 0; i < n; ++i) {
    Vec2 e0 = unit(p[i] - p[(i + n - 1) % n]), e1 = unit(p[(i + 1) % n] - p[i]);
    Vec2 n0 = perp(e0) * out_sign, n1 = perp(e1) * out_sign;
    Vec2 m = unit(n0 + n1);
    // The offset edges meet along the bisector; very sharp corners are capped.
    float k = std::min(1.0f / std::max(dot(m, n1), 1e-3f), 4.0f);
    in[i] = p[i] - m * (k * f * 0.5f);
    outer[i] = p[i] + m * (k * f * 0.5f);
  }
  // The core as a fan, two triangles per quad.
  size_t i = 1;
  for (; i + 2 < n; i += 2) mesh.quad(in[0], 1, in[i], 1, in[i + 1], 1, in[i + 2], 1);
  if (i + 1 < n) mesh.tri(in[0], 1, in[i], 1, in[i + 1], 1);
  if (f <= 0) return;
  for (size_t j = 0; j < n; ++j) {
    size_t k = (j + 1) % n;
    mesh.quad(in[j], 1, outer[j], 0, outer[k], 0, in[k], 1);
  }
}

}  // namespace

void arc_points(Vec2 center, float radius, float a0, float a1, float tolerance,
                std::vector<Vec2>& out) {
  float sweep = a1 - a0;
  int k = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) /
                                                 fan_step(radius, std::max(tolerance, 1e-4f)))));
  k = std::min(k, 1024);
  for (int j = 0; j <= k; ++j) {
    float a = a0 + sweep * static_cast<float>(j) / static_cast<float>(k);
    out.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
  }
}

void tessellate_path(const DrawList& dl, const DrawCmd& c, float px_per_unit,
                     std::vector<VectorVertex>& out) {
  if (c.type != DrawCmdType::path || c.point_count < 2) return;
  if (static_cast<size_t>(c.point_begin) + c.point_count > dl.points.size()) return;
  // The path in UI units, without repeated points (they have no direction).
  std::vector<Vec2>& pts = scratch().pts;
  pts.clear();
  for (Vec2 q : dl.path_points(c)) {
    Vec2 u = c.xform.apply(q);
    if (pts.empty() || (u - pts.back()).length() > 1e-4f) pts.push_back(u);
  }
  if ((c.closed || c.filled) && pts.size() > 2 && (pts.front() - pts.back()).length() <= 1e-4f)
    pts.pop_back();
  const float f = std::max(c.aa, 0.0f) / std::max(px_per_unit, 1e-3f);  // fringe, UI units
  if (c.filled) {
    if (pts.size() < 3) return;
    Mesher mesh(out, 1);
    fill_convex(pts, f, mesh);
    return;
  }
  if (pts.size() < 2) return;
  const bool closed = c.closed && pts.size() > 2;
  float w = c.stroke.width * std::sqrt(std::fabs(c.xform.a * c.xform.d - c.xform.b * c.xform.c));
  // A line thinner than its fringe is drawn fringe-wide and fainter, so its ink stays the same.
  float coverage = 1;
  if (f > 0 && w < f) coverage = w / f, w = f;
  Mesher mesh(out, coverage);
  Stroker(pts, closed, c.stroke, (w - f) * 0.5f, (w + f) * 0.5f, 0.25f / px_per_unit, mesh, f > 0)
      .run();
}

}  // namespace zv::ui
