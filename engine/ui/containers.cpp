/*
 * Sizes and places the children of the box, grid, flow, margin, center and panel containers. Each
 * get_minimum_size combines the minimums of the visible children, and layout_children later
 * divides the actual size among those same children, so both must skip hidden ones alike. Most
 * layouts hand a slot to fit_child_in_rect, which applies the child's size flags. Setters that
 * affect the minimum call update_minimum_size, while alignment setters only queue a layout. The
 * flow container also feeds its layout result back into its minimum.
 */
#include "engine/ui/containers.h"

#include <algorithm>

#include "engine/ui/theme.h"

namespace zv::ui {

// Fits a child into a slot, each axis on its own. SIZE_FILL wins over the shrink flags, and with
// none set the child stays at the start. With 100 pixels available and a minimum of 40, centering
// moves it by 30 and end alignment by 60. The child never gets less than its minimum, so it may
// stick out of a slot that is too small.
void Container::fit_child_in_rect(Control& c, const Rect2& r) {
  Vec2 ms = c.combined_minimum_size();
  Rect2 out = r;
  auto axis = [&](uint8_t flags, float& pos, float& size, float avail, float min) {
    if (flags & SIZE_FILL) {
      size = std::max(avail, min);
      return;
    }
    size = min;
    if (flags & SIZE_SHRINK_CENTER)
      pos += std::floor((avail - min) * 0.5f);
    else if (flags & SIZE_SHRINK_END)
      pos += avail - min;
  };
  axis(c.h_size_flags(), out.pos.x, out.size.x, r.size.x, ms.x);
  axis(c.v_size_flags(), out.pos.y, out.size.y, r.size.y, ms.y);
  c.set_rect_from_parent(out);
}

// Box

BoxContainer::BoxContainer(bool vertical, const BoxOptions& o)
    : vertical_(vertical), separation_(o.separation), align_(o.alignment) {
  apply_control_options(*this, o);
}

void BoxContainer::set_separation(float s) {
  separation_ = s;
  update_minimum_size();
}

void BoxContainer::set_alignment(BoxAlign a) {
  align_ = a;
  queue_layout();
}

Vec2 BoxContainer::get_minimum_size() const {
  Vec2 m;
  int n = 0;
  for (auto& c : children()) {
    if (!c->visible()) continue;
    Vec2 cm = c->combined_minimum_size();
    if (vertical_)
      m.y += cm.y, m.x = std::max(m.x, cm.x);
    else
      m.x += cm.x, m.y = std::max(m.y, cm.y);
    ++n;
  }
  // Three visible children have two gaps. The test keeps an empty box from getting a negative gap.
  if (n > 1) (vertical_ ? m.y : m.x) += separation_ * static_cast<float>(n - 1);
  return m;
}

// Works in two passes: the first adds up the minimums and stretch ratios, the second hands out the
// spare room and places each child.
void BoxContainer::layout_children() {
  Vec2 sz = size();
  float avail = vertical_ ? sz.y : sz.x;
  float used = 0, ratio_sum = 0;
  int n = 0;
  for (auto& c : children()) {
    if (!c->visible()) continue;
    Vec2 cm = c->combined_minimum_size();
    used += vertical_ ? cm.y : cm.x;
    uint8_t f = vertical_ ? c->v_size_flags() : c->h_size_flags();
    if (f & SIZE_EXPAND) ratio_sum += c->stretch_ratio();
    ++n;
  }
  if (n == 0) return;
  used += separation_ * static_cast<float>(n - 1);
  // Clamped at zero, so in a box that is too short the children keep their minimums and run past
  // the end.
  float spare = std::max(0.0f, avail - used);
  // Expanding children that cannot shrink below their minimum leave the share to the others:
  // hand out the spare room in proportion to the ratios on top of each minimum.
  float pos = 0;
  // Alignment matters only when nothing expands, because expanding children use up all the spare
  // room.
  if (ratio_sum <= 0) {
    if (align_ == BoxAlign::center)
      pos = std::floor(spare * 0.5f);
    else if (align_ == BoxAlign::end)
      pos = spare;
  }
  for (auto& c : children()) {
    if (!c->visible()) continue;
    Vec2 cm = c->combined_minimum_size();
    float len = vertical_ ? cm.y : cm.x;
    uint8_t f = vertical_ ? c->v_size_flags() : c->h_size_flags();
    // With 300 pixels, two minimums of 50 and a separation of 10, the spare room is 190. Ratios 1
    // and 3 add 47.5 and 142.5, giving lengths of 97.5 and 192.5 that fill the box exactly.
    if ((f & SIZE_EXPAND) && ratio_sum > 0) len += spare * c->stretch_ratio() / ratio_sum;
    Rect2 r = vertical_ ? Rect2{{0, pos}, {sz.x, len}} : Rect2{{pos, 0}, {len, sz.y}};
    // Along the axis the child gets exactly its slot; across, its flags decide.
    Control& ch = *c;
    Vec2 min = ch.combined_minimum_size();
    Rect2 out = r;
    uint8_t cross = vertical_ ? ch.h_size_flags() : ch.v_size_flags();
    // The cross axis is handled here and not by fit_child_in_rect, which would also apply the
    // flags along the main axis and could shrink an expanded child back to its minimum.
    float& cpos = vertical_ ? out.pos.x : out.pos.y;
    float& csize = vertical_ ? out.size.x : out.size.y;
    float cavail = vertical_ ? sz.x : sz.y, cmin = vertical_ ? min.x : min.y;
    if (cross & SIZE_FILL) {
      csize = std::max(cavail, cmin);
    } else {
      csize = cmin;
      if (cross & SIZE_SHRINK_CENTER)
        cpos += std::floor((cavail - cmin) * 0.5f);
      else if (cross & SIZE_SHRINK_END)
        cpos += cavail - cmin;
    }
    ch.set_rect_from_parent(out);
    pos += len + separation_;
  }
}

// Grid

GridContainer::GridContainer(const GridOptions& o)
    : columns_(std::max(1, o.columns)), hsep_(o.h_separation), vsep_(o.v_separation) {
  apply_control_options(*this, o);
}

void GridContainer::set_columns(int n) {
  // At least 1, as in the constructor, because cell positions are found by dividing by columns_.
  columns_ = std::max(1, n);
  update_minimum_size();
}

void GridContainer::set_h_separation(float s) {
  hsep_ = s;
  update_minimum_size();
}

void GridContainer::set_v_separation(float s) {
  vsep_ = s;
  update_minimum_size();
}

// Finds each column's width and each row's height from the largest minimum in it, and which of
// them expand. Visible children fill the grid row by row: with 3 columns, the fifth one (i = 4)
// lands in column 1 of row 1, counting from 0. Hidden children take no cell.
void GridContainer::measure(std::vector<float>& cols, std::vector<float>& rows,
                            std::vector<bool>& cexp, std::vector<bool>& rexp) const {
  cols.assign(static_cast<size_t>(columns_), 0);
  cexp.assign(static_cast<size_t>(columns_), false);
  rows.clear();
  rexp.clear();
  int i = 0;
  for (auto& c : children()) {
    if (!c->visible()) continue;
    size_t col = static_cast<size_t>(i % columns_), row = static_cast<size_t>(i / columns_);
    // One push is enough, since i grows by one and row can be at most one past the end.
    if (row >= rows.size()) rows.push_back(0), rexp.push_back(false);
    Vec2 m = c->combined_minimum_size();
    cols[col] = std::max(cols[col], m.x);
    rows[row] = std::max(rows[row], m.y);
    // A single expanding child makes its whole column expand.
    if (c->h_size_flags() & SIZE_EXPAND) cexp[col] = true;
    if (c->v_size_flags() & SIZE_EXPAND) rexp[row] = true;
    ++i;
  }
  // Columns that no child reached are dropped so they add no separation. cexp keeps its full
  // length, so loops over both must go by the size of cols.
  if (i < columns_) cols.resize(static_cast<size_t>(std::max(i, 0)));
}

Vec2 GridContainer::get_minimum_size() const {
  std::vector<float> cols, rows;
  std::vector<bool> ce, re;
  measure(cols, rows, ce, re);
  Vec2 m;
  for (float w : cols) m.x += w;
  for (float h : rows) m.y += h;
  if (cols.size() > 1) m.x += hsep_ * static_cast<float>(cols.size() - 1);
  if (rows.size() > 1) m.y += vsep_ * static_cast<float>(rows.size() - 1);
  return m;
}

void GridContainer::layout_children() {
  std::vector<float> cols, rows;
  std::vector<bool> ce, re;
  measure(cols, rows, ce, re);
  // Shares the room left over equally among the expanding tracks, without regard to stretch
  // ratios. For widths 40 and 60, separation 10 and 200 available, 90 is left; if only the first
  // expands it becomes 130.
  auto spread = [](std::vector<float>& v, const std::vector<bool>& exp, float avail, float sep) {
    float used = 0;
    int ne = 0;
    for (size_t k = 0; k < v.size(); ++k) used += v[k], ne += exp[k] ? 1 : 0;
    if (v.size() > 1) used += sep * static_cast<float>(v.size() - 1);
    // Also keeps the division below from having a zero divisor.
    if (ne == 0 || avail <= used) return;
    float extra = (avail - used) / static_cast<float>(ne);
    for (size_t k = 0; k < v.size(); ++k)
      if (exp[k]) v[k] += extra;
  };
  spread(cols, ce, size().x, hsep_);
  spread(rows, re, size().y, vsep_);
  int i = 0;
  float y = 0;
  std::vector<float> xs(cols.size(), 0);
  // Left edges are summed after spreading, so they include the extra width: columns of 130 and 60
  // with separation 10 start at 0 and 140.
  for (size_t k = 1; k < cols.size(); ++k) xs[k] = xs[k - 1] + cols[k - 1] + hsep_;
  for (auto& c : children()) {
    if (!c->visible()) continue;
    size_t col = static_cast<size_t>(i % columns_), row = static_cast<size_t>(i / columns_);
    // Column 0 comes up once per row, so y moves down exactly once for each new row.
    if (col == 0 && row > 0) y += rows[row - 1] + vsep_;
    fit_child_in_rect(*c, {{xs[col], y}, {cols[col], rows[row]}});
    ++i;
  }
}

// Flow

FlowContainer::FlowContainer(bool vertical, const FlowOptions& o)
    : vertical_(vertical), hsep_(o.h_separation), vsep_(o.v_separation), align_(o.alignment) {
  apply_control_options(*this, o);
}

void FlowContainer::set_h_separation(float s) {
  hsep_ = s;
  update_minimum_size();
}

void FlowContainer::set_v_separation(float s) {
  vsep_ = s;
  update_minimum_size();
}

void FlowContainer::set_alignment(BoxAlign a) {
  align_ = a;
  queue_layout();
}

// Along the wrap axis only the largest child counts, so the container can shrink until each line
// holds one child. Because flow_extent_ comes from layout_children, the result can change after a
// layout.
Vec2 FlowContainer::get_minimum_size() const {
  // The widest child across the wrap axis; the other axis follows the last layout's lines.
  Vec2 m;
  for (auto& c : children()) {
    if (!c->visible()) continue;
    m = vmax(m, c->combined_minimum_size());
  }
  (vertical_ ? m.x : m.y) = std::max(vertical_ ? m.x : m.y, flow_extent_);
  return m;
}

void FlowContainer::layout_children() {
  Vec2 sz = size();
  float limit = vertical_ ? sz.y : sz.x;
  float main_sep = vertical_ ? vsep_ : hsep_, cross_sep = vertical_ ? hsep_ : vsep_;
  struct Item {
    Control* c;
    Vec2 m;
  };
  std::vector<Item> line;
  float cross = 0;
  int lines = 0;
  // Places the collected line at the current cross position, then moves cross past it. line_len is
  // the length of the items with the separations between them, and what remains of limit is used
  // for alignment.
  auto flush = [&](float line_len) {
    if (line.empty()) return;
    float thick = 0;
    for (auto& it : line) thick = std::max(thick, vertical_ ? it.m.x : it.m.y);
    float spare = std::max(0.0f, limit - line_len);
    float pos = align_ == BoxAlign::center ? std::floor(spare * 0.5f)
                : align_ == BoxAlign::end  ? spare
                                           : 0;
    for (auto& it : line) {
      float len = vertical_ ? it.m.y : it.m.x;
      // The slot is as long as the child's minimum but as thick as the whole line, so size flags
      // only have an effect across the line.
      Rect2 r = vertical_ ? Rect2{{cross, pos}, {thick, len}} : Rect2{{pos, cross}, {len, thick}};
      fit_child_in_rect(*it.c, r);
      pos += len + main_sep;
    }
    cross += thick + cross_sep;
    ++lines;
    line.clear();
  };
  float len = 0;
  for (auto& c : children()) {
    if (!c->visible()) continue;
    Vec2 m = c->combined_minimum_size();
    float l = vertical_ ? m.y : m.x;
    // With a limit of 100 and a separation of 10, children of 40 and 50 need exactly 100 and share
    // a line. A third of 30 would need 140, so it starts a new one.
    float need = line.empty() ? l : len + main_sep + l;
    // The empty test lets a child longer than the limit have a line to itself.
    if (!line.empty() && need > limit) {
      flush(len);
      need = l;
    }
    line.push_back({c.get(), m});
    len = need;
  }
  flush(len);
  lines_ = lines;
  // The cross extent depends on the width: the minimum follows it so parents make room for
  // every row (settles on the next layout pass).
  float total = lines > 0 ? cross - cross_sep : 0;
  // total leaves out the separation that flush added after the last line. Requesting an update
  // only on a change lets the exchange between layout and minimum size come to rest.
  if (total != flow_extent_) {
    flow_extent_ = total;
    update_minimum_size();
  }
}

// Margin

MarginContainer::MarginContainer(const MarginOptions& o)
    : margin{o.margins.left, o.margins.top, o.margins.right, o.margins.bottom} {
  apply_control_options(*this, o);
}

void MarginContainer::set_margins(float l, float t, float r, float b) {
  // The order is left, top, right, bottom, and the sums and insets below rely on it.
  margin[0] = l, margin[1] = t, margin[2] = r, margin[3] = b;
  update_minimum_size();
}

// Children share one area and overlap, so the largest minimum counts and not the sum.
Vec2 MarginContainer::get_minimum_size() const {
  Vec2 m;
  for (auto& c : children())
    if (c->visible()) m = vmax(m, c->combined_minimum_size());
  return m + Vec2{margin[0] + margin[2], margin[1] + margin[3]};
}

void MarginContainer::layout_children() {
  // Negative growth insets the rect. If the margins exceed the size, fit_child_in_rect still gives
  // each child its minimum.
  Rect2 r = local_rect().grow(-margin[0], -margin[1], -margin[2], -margin[3]);
  for (auto& c : children())
    if (c->visible()) fit_child_in_rect(*c, r);
}

// Center

Vec2 CenterContainer::get_minimum_size() const {
  Vec2 m;
  for (auto& c : children())
    if (c->visible()) m = vmax(m, c->combined_minimum_size());
  return m;
}

// Ignores size flags and gives each child exactly its minimum. A child larger than the container
// gets a negative offset and spills over on both sides.
void CenterContainer::layout_children() {
  for (auto& c : children()) {
    if (!c->visible()) continue;
    Vec2 m = c->combined_minimum_size();
    Vec2 p{std::floor((size().x - m.x) * 0.5f), std::floor((size().y - m.y) * 0.5f)};
    c->set_rect_from_parent({p, m});
  }
}

// Panel container

PanelContainer::PanelContainer(const PanelOptions& o) : PanelContainer() {
  style_ = o.style;
  apply_control_options(*this, o);
}

void PanelContainer::set_style(StyleBoxPtr s) {
  style_ = std::move(s);
  update_minimum_size();
}

// Looked up at each call and not stored, so a panel without its own style uses whatever
// theme().panel holds at that moment.
const StyleBoxPtr& PanelContainer::style() const { return style_ ? style_ : theme().panel; }

Vec2 PanelContainer::get_minimum_size() const {
  Vec2 m;
  for (auto& c : children())
    if (c->visible()) m = vmax(m, c->combined_minimum_size());
  const StyleBoxPtr& s = style();
  // A null style is allowed and adds no padding; layout_children and draw make the same check.
  return s ? m + s->minimum_size() : m;
}

void PanelContainer::layout_children() {
  const StyleBoxPtr& s = style();
  // The content rect has to match the padding added in get_minimum_size, or children would get
  // less room than was reserved for them.
  Rect2 r = s ? s->content_rect(local_rect()) : local_rect();
  for (auto& c : children())
    if (c->visible()) fit_child_in_rect(*c, r);
}

void PanelContainer::draw(DrawContext& ctx) {
  if (const StyleBoxPtr& s = style()) s->draw(ctx.dl, local_rect(), ctx.xf, ctx.modulate);
}

}  // namespace zv::ui
