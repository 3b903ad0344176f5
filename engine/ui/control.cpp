/*
 * Builds and runs a tree of owned controls: structure edits, placement, minimum sizes, layout,
 * drawing, hit testing and deferred destruction. Setters mostly record a value and raise dirty
 * flags, which climb to the root so that a later update_layout can walk down only the branches
 * that changed. Minimum sizes are computed on demand from cached values, and a parent then turns
 * anchors and offsets into the rects that drawing and picking read. Both of those multiply the
 * same local transforms down the tree, drawing back to front and picking front to back. Controls
 * freed through queue_free leave the tree at once but stay in memory until flush_queued_frees
 * runs.
 */
#include "engine/ui/control.h"

#include <algorithm>

#include "engine/ui/screen.h"
#include "engine/ui/theme.h"

namespace zv::ui {

namespace {

// Controls queued for freeing, detached from their tree, destroyed by flush_queued_frees().
std::vector<std::unique_ptr<Control>>& graveyard() {
  static std::vector<std::unique_ptr<Control>> g;
  return g;
}

// Recursion matters here: a WeakRef to a grandchild must empty together with one to the control
// that was freed, since the whole subtree is detached with it.
void kill_tokens(Control& c) {
  c.life_token()->alive = false;
  for (auto& ch : c.children()) kill_tokens(*ch);
}

}  // namespace

void flush_queued_frees() {
  // Destructors may queue more frees (a dialog freeing its siblings): loop until empty.
  while (!graveyard().empty()) {
    // Swapping the list out first means a destructor that queues another free pushes into the now
    // empty graveyard, not into the vector being cleared. The outer loop picks up those additions.
    std::vector<std::unique_ptr<Control>> batch;
    batch.swap(graveyard());
    batch.clear();
  }
}

size_t queued_free_count() { return graveyard().size(); }

// On each axis, two equal fractions pin the control to one point or edge, while 0 and 1 stretch it
// with the parent. For example, bottom_wide gives {0, 1, 1, 1}: full width, with top and bottom
// both on the parent's lower edge.
void preset_anchors(LayoutPreset p, float a[4]) {
  float l = 0, t = 0, r = 0, b = 0;
  switch (p) {
    case LayoutPreset::top_left: break;
    case LayoutPreset::top_right: l = r = 1; break;
    case LayoutPreset::bottom_left: t = b = 1; break;
    case LayoutPreset::bottom_right: l = r = t = b = 1; break;
    case LayoutPreset::center_left: t = b = 0.5f; break;
    case LayoutPreset::center_top: l = r = 0.5f; break;
    case LayoutPreset::center_right: l = r = 1, t = b = 0.5f; break;
    case LayoutPreset::center_bottom: l = r = 0.5f, t = b = 1; break;
    case LayoutPreset::center: l = r = t = b = 0.5f; break;
    case LayoutPreset::left_wide: b = 1; break;
    case LayoutPreset::top_wide: r = 1; break;
    case LayoutPreset::right_wide: l = r = 1, b = 1; break;
    case LayoutPreset::bottom_wide: t = b = 1, r = 1; break;
    case LayoutPreset::vcenter_wide: l = r = 0.5f, b = 1; break;
    case LayoutPreset::hcenter_wide: t = b = 0.5f, r = 1; break;
    case LayoutPreset::full_rect: r = b = 1; break;
  }
  a[0] = l, a[1] = t, a[2] = r, a[3] = b;
}

Control::Control() : life_(std::make_shared<LifeToken>()) {}

Control::~Control() {
  // Covers controls destroyed without queue_free. The token is shared with the WeakRefs, so it
  // outlives this object and can still report the death.
  life_->alive = false;
  // Children go first so their destructors still see a valid parent pointer.
  while (!children_.empty()) children_.pop_back();
}

void Control::adopt(std::unique_ptr<Control> c) {
  if (!c) return;
  if (c->parent_) {
    // Moving between parents keeps the control alive: take it from the old one first.
    auto own = c->parent_->remove_child(c.get());
    // The old parent's pointer and c name the same object. Releasing this one leaves c as the
    // single owner and prevents a double delete.
    own.release();
  }
  c->parent_ = this;
  c->layout_dirty_ = true;
  c->subtree_dirty_ = true;
  // A z-index set before the control had a parent could not be reported to one, so it is picked up
  // on adoption.
  if (c->z_index_ != 0) has_z_children_ = true;
  children_.push_back(std::move(c));
  z_dirty_ = true;
  if (minimum_depends_on_children()) update_minimum_size();
  queue_layout();
}

std::unique_ptr<Control> Control::remove_child(Control* c) {
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() != c) continue;
    std::unique_ptr<Control> own = std::move(children_[i]);
    children_.erase(children_.begin() + static_cast<long>(i));
    z_dirty_ = true;
    // The link is cut before the screen is told, so screen() called on the removed control no
    // longer finds this tree. The lookup on the next line therefore starts from the old parent.
    own->parent_ = nullptr;
    if (UiScreen* s = screen()) s->on_control_removed(*own);
    if (minimum_depends_on_children()) update_minimum_size();
    queue_layout();
    return own;
  }
  return nullptr;
}

void Control::queue_free() {
  // The token doubles as the "already queued" mark, so a second call cannot put the control in the
  // graveyard twice.
  if (is_queued_for_deletion()) return;
  // Tokens die before the detach, so whatever runs inside remove_child already sees the subtree as
  // queued for deletion.
  kill_tokens(*this);
  if (parent_) {
    graveyard().push_back(parent_->remove_child(this));
  }
  // A root or orphan is owned elsewhere; its tokens are dead and its owner destroys it.
}

void Control::queue_free_children() {
  while (!children_.empty()) children_.back()->queue_free();
}

void Control::move_child(Control* c, int index) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& p) { return p.get() == c; });
  if (it == children_.end()) return;
  std::unique_ptr<Control> own = std::move(*it);
  children_.erase(it);
  // The index counts positions after c has been taken out. With children A, B, C, moving A to 1
  // gives B, A, C; moving it to 2 equals the remaining size, so A is appended.
  if (index < 0 || index >= static_cast<int>(children_.size())) {
    children_.push_back(std::move(own));
  } else {
    children_.insert(children_.begin() + index, std::move(own));
  }
  z_dirty_ = true;
  if (minimum_depends_on_children()) update_minimum_size();
  queue_layout();
}

void Control::move_to_front() {
  if (parent_) parent_->move_child(this, -1);
}

Control* Control::child(int i) const {
  return i >= 0 && i < child_count() ? children_[static_cast<size_t>(i)].get() : nullptr;
}

int Control::index_in_parent() const {
  if (!parent_) return -1;
  for (int i = 0; i < parent_->child_count(); ++i)
    if (parent_->children_[static_cast<size_t>(i)].get() == this) return i;
  return -1;
}

UiScreen* Control::screen() const {
  const Control* c = this;
  while (c->parent_) c = c->parent_;
  // Only the root stores the screen, so moving a subtree needs no update in its descendants. The
  // result is null for a detached tree.
  return c->screen_;
}

// Placement

void Control::set_anchor(Side s, float v) {
  anchor_[s] = v;
  // The parent computes this control's rect, so it is the parent's layout that has to run again.
  // Without a parent the value is just stored.
  if (parent_) parent_->queue_layout();
}

void Control::set_offset(Side s, float v) {
  offset_[s] = v;
  if (parent_) parent_->queue_layout();
}

void Control::set_anchors(float l, float t, float r, float b) {
  anchor_[0] = l, anchor_[1] = t, anchor_[2] = r, anchor_[3] = b;
  if (parent_) parent_->queue_layout();
}

void Control::set_offsets(float l, float t, float r, float b) {
  offset_[0] = l, offset_[1] = t, offset_[2] = r, offset_[3] = b;
  if (parent_) parent_->queue_layout();
}

void Control::set_anchors_preset(LayoutPreset p) {
  preset_anchors(p, anchor_);
  if (parent_) parent_->queue_layout();
}

void Control::set_anchors_and_offsets_preset(LayoutPreset p, float m) {
  preset_anchors(p, anchor_);
  // Takes the larger of minimum and current size, so the preset also works before the first
  // layout, when the rect is still empty.
  Vec2 ms = vmax(combined_minimum_size(), rect_.size);
  // Offsets put the control at its current size against the anchored edges, margin m inside.
  auto axis = [&](int lo, int hi, float size) {
    float a0 = anchor_[lo], a1 = anchor_[hi];
    // Equal anchors need the size written into the offsets. With size 100 and m = 10, anchors at 1
    // give offsets -110 and -10, and anchors at 0.5 give -50 and 50, where the margin plays no
    // part. Anchors that differ take their size from the parent, so only the margins are stored.
    if (a0 == a1) {
      if (a0 == 0)
        offset_[lo] = m, offset_[hi] = m + size;
      else if (a0 == 1)
        offset_[lo] = -m - size, offset_[hi] = -m;
      else
        offset_[lo] = -size * 0.5f, offset_[hi] = size * 0.5f;
    } else {
      offset_[lo] = m, offset_[hi] = -m;
    }
  };
  axis(SIDE_LEFT, SIDE_RIGHT, ms.x);
  axis(SIDE_TOP, SIDE_BOTTOM, ms.y);
  if (parent_) parent_->queue_layout();
}

void Control::set_position(Vec2 p) {
  // Without a parent the reference size is zero, so the anchor terms vanish and the offsets are
  // plain coordinates.
  Vec2 ps = parent_ ? parent_->rect_.size : Vec2{};
  // The size the offsets ask for (a set_size before the first layout counts), else the rect's.
  Vec2 sz{anchor_[SIDE_RIGHT] * ps.x + offset_[SIDE_RIGHT] - anchor_[SIDE_LEFT] * ps.x -
              offset_[SIDE_LEFT],
          anchor_[SIDE_BOTTOM] * ps.y + offset_[SIDE_BOTTOM] - anchor_[SIDE_TOP] * ps.y -
              offset_[SIDE_TOP]};
  sz = vmax(sz, rect_.size);
  // Inverts the formula of place_by_anchors. In a parent 200 wide, with both anchors at 0.5 and a
  // width of 100, moving to x = 20 gives offsets 20 - 100 = -80 and 120 - 100 = 20.
  offset_[SIDE_LEFT] = p.x - anchor_[SIDE_LEFT] * ps.x;
  offset_[SIDE_TOP] = p.y - anchor_[SIDE_TOP] * ps.y;
  offset_[SIDE_RIGHT] = p.x + sz.x - anchor_[SIDE_RIGHT] * ps.x;
  offset_[SIDE_BOTTOM] = p.y + sz.y - anchor_[SIDE_BOTTOM] * ps.y;
  if (parent_)
    parent_->queue_layout();
  else
    rect_.pos = p;
}

void Control::set_size(Vec2 s) {
  Vec2 ps = parent_ ? parent_->rect_.size : Vec2{};
  Vec2 p{anchor_[SIDE_LEFT] * ps.x + offset_[SIDE_LEFT],
         anchor_[SIDE_TOP] * ps.y + offset_[SIDE_TOP]};
  offset_[SIDE_RIGHT] = p.x + s.x - anchor_[SIDE_RIGHT] * ps.x;
  offset_[SIDE_BOTTOM] = p.y + s.y - anchor_[SIDE_BOTTOM] * ps.y;
  if (parent_) {
    parent_->queue_layout();
  } else {
    // No parent will ever place a root, so its rect is set here directly, still held to at least
    // its minimum size.
    set_rect_from_parent({rect_.pos, vmax(s, combined_minimum_size())});
  }
}

Transform2D Control::local_transform() const {
  Transform2D t = Transform2D::translate(rect_.pos);
  if (scale_ == Vec2{1, 1} && rotation_ == 0) return t;
  // Read right to left: the pivot moves to the origin, scale and then rotation apply, the pivot
  // moves back, and the position is added. With pivot (10, 10) and scale 2, the pivot point stays
  // put while the local origin lands at (-10, -10) from the rect's position.
  return t * Transform2D::translate(pivot_) * Transform2D::rotate(rotation_) *
         Transform2D::scale(scale_) * Transform2D::translate(Vec2{} - pivot_);
}

Transform2D Control::global_transform() const {
  Transform2D t = local_transform();
  for (const Control* p = parent_; p; p = p->parent_) t = p->local_transform() * t;
  return t;
}

Rect2 Control::global_rect() const {
  Transform2D t = global_transform();
  // All four corners are needed because under rotation any of them can be the extreme one.
  Vec2 c[4] = {t.apply({0, 0}), t.apply({rect_.size.x, 0}), t.apply(rect_.size),
               t.apply({0, rect_.size.y})};
  Vec2 lo = c[0], hi = c[0];
  for (auto& v : c) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
  }
  return {lo, hi - lo};
}

// Sizing

void Control::set_custom_minimum_size(Vec2 s) {
  if (s == custom_min_) return;
  custom_min_ = s;
  update_minimum_size();
}

Vec2 Control::combined_minimum_size() const {
  // The cache is filled lazily, so several changes in a row cost one measurement at the next
  // query. Content that affects get_minimum_size must go through update_minimum_size, or the old
  // value keeps being returned.
  if (min_dirty_) {
    min_cache_ = vmax(custom_min_, get_minimum_size());
    min_dirty_ = false;
  }
  return min_cache_;
}

void Control::set_h_size_flags(uint8_t f) {
  h_flags_ = f;
  if (parent_) parent_->queue_layout();
}

void Control::set_v_size_flags(uint8_t f) {
  v_flags_ = f;
  if (parent_) parent_->queue_layout();
}

void Control::set_stretch_ratio(float r) {
  stretch_ratio_ = std::max(r, 0.0f);
  if (parent_) parent_->queue_layout();
}

void Control::update_minimum_size() {
  min_dirty_ = true;
  queue_layout();
  // A container's minimum grows with its children, so the change climbs while parents care.
  for (Control* p = parent_; p; p = p->parent_) {
    p->queue_layout();
    // The first parent whose minimum ignores its children still gets a new layout, but its own
    // size demand is unchanged, so nothing above it needs measuring again.
    if (!p->minimum_depends_on_children()) break;
    p->min_dirty_ = true;
  }
}

// Look

void Control::set_visible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  if (!v) {
    // Sent after visible_ has changed and only on hiding, so the screen already sees the new
    // state.
    if (UiScreen* s = screen()) s->on_control_hidden(*this);
  }
  if (parent_) {
    if (parent_->minimum_depends_on_children()) parent_->update_minimum_size();
    parent_->queue_layout();
  }
  queue_layout();
  on_visibility_changed();
  visibility_changed.emit();
}

bool Control::is_visible_in_tree() const {
  for (const Control* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

void Control::set_z_index(int z) {
  z_index_ = z;
  if (!parent_) return;
  // This flag is raised but not lowered again when z returns to 0. Drawing and picking then go on
  // using the sorted list, which gives the same order as the children when all z values are equal.
  if (z != 0) parent_->has_z_children_ = true;
  parent_->z_dirty_ = true;
}

// Focus

void Control::grab_focus() {
  if (UiScreen* s = screen()) s->set_focus(this);
}

void Control::release_focus() {
  if (UiScreen* s = screen(); s && s->focused() == this) s->set_focus(nullptr);
}

bool Control::has_focus() const {
  UiScreen* s = screen();
  return s && s->focused() == this;
}

void Control::set_theme(std::shared_ptr<Theme> t) {
  theme_ = std::move(t);
  // Every text size below may change.
  std::vector<Control*> stack{this};
  while (!stack.empty()) {
    Control* c = stack.back();
    stack.pop_back();
    c->update_minimum_size();
    for (auto& ch : c->children_) stack.push_back(ch.get());
  }
}

const Theme& Control::theme() const {
  for (const Control* c = this; c; c = c->parent_)
    if (c->theme_) return *c->theme_;
  return *get_default_theme();
}

// Layout

void Control::mark_subtree_dirty() {
  // Stops at the first ancestor already marked, relying on the rule that a marked control's
  // ancestors are marked too. This keeps repeated requests in one branch cheap.
  for (Control* p = parent_; p && !p->subtree_dirty_; p = p->parent_) p->subtree_dirty_ = true;
}

void Control::queue_layout() {
  layout_dirty_ = true;
  subtree_dirty_ = true;
  mark_subtree_dirty();
  if (parent_ && !parent_->subtree_dirty_) parent_->subtree_dirty_ = true;
}

void Control::set_rect_from_parent(const Rect2& r) {
  bool resized_now = !(r.size == rect_.size);
  rect_ = r;
  // A mere move needs no new layout, because children's rects are relative to this one. The flags
  // are set on this control alone; during a layout pass the parent reaches it when it descends
  // into its children.
  if (resized_now) {
    layout_dirty_ = true;
    subtree_dirty_ = true;
    on_resized();
    resized.emit();
  }
}

// Example: in a parent 300 wide, anchors 0 and 1 with offsets 10 and -10 give left 10 and width
// 280. A minimum of 320 would keep left at 10 and widen the control to 320.
void Control::place_by_anchors(Control& c) const {
  Vec2 ps = rect_.size;
  float l = c.anchor_[SIDE_LEFT] * ps.x + c.offset_[SIDE_LEFT];
  float t = c.anchor_[SIDE_TOP] * ps.y + c.offset_[SIDE_TOP];
  float r = c.anchor_[SIDE_RIGHT] * ps.x + c.offset_[SIDE_RIGHT];
  float b = c.anchor_[SIDE_BOTTOM] * ps.y + c.offset_[SIDE_BOTTOM];
  Vec2 ms = c.combined_minimum_size();
  // Too small for its minimum: the control grows toward its right and bottom.
  c.set_rect_from_parent({{l, t}, {std::max(r - l, ms.x), std::max(b - t, ms.y)}});
}

void Control::layout_children() {
  for (auto& c : children_) place_by_anchors(*c);
}

void Control::update_layout() {
  if (layout_dirty_) {
    // Cleared before the work, so a request raised while the children are being placed survives
    // for a later call.
    layout_dirty_ = false;
    layout_children();
  }
  // Runs after this control's own placement, since that is what gives children new sizes and marks
  // them for layout in turn.
  if (subtree_dirty_) {
    subtree_dirty_ = false;
    for (auto& c : children_)
      if (c->layout_dirty_ || c->subtree_dirty_) c->update_layout();
  }
}

// Drawing and picking

const std::vector<Control*>& Control::z_ordered() const {
  if (z_dirty_) {
    z_dirty_ = false;
    z_order_.clear();
    for (auto& c : children_) z_order_.push_back(c.get());
    // Stability keeps siblings of equal z in child order. The list holds bare pointers, so every
    // change to children_ must set z_dirty_ before it is read again.
    std::stable_sort(z_order_.begin(), z_order_.end(),
                     [](Control* a, Control* b) { return a->z_index_ < b->z_index_; });
  }
  return z_order_;
}

void Control::draw_tree(DrawList& dl, const Transform2D& parent_xf, const Color& parent_mod,
                        float raster_scale, const Rect2* clip) {
  if (!visible_) return;
  Transform2D xf = parent_xf * local_transform();
  Color mod = parent_mod * modulate_;
  // Modulate multiplies down the tree, so nothing below could be visible either. Self modulate is
  // left out of this test and of the value passed to children.
  if (mod.a <= 0.001f) return;
  Rect2 my_clip;
  if (clip_contents_) {
    // Its whole subtree is clipped to its rect: nothing to draw when that lies outside the clip.
    Vec2 a = xf.apply({0, 0}), b = xf.apply(rect_.size);
    my_clip = {{std::min(a.x, b.x), std::min(a.y, b.y)},
               {std::fabs(b.x - a.x), std::fabs(b.y - a.y)}};
    if (clip) {
      my_clip = clip->intersection(my_clip);
      if (my_clip.size.x <= 0 || my_clip.size.y <= 0) return;
    }
  }
  DrawContext ctx{dl, xf, mod * self_modulate_, raster_scale};
  draw(ctx);
  if (custom_draw) custom_draw(*this, ctx);
  // Returning before push_clip keeps pushes and pops paired. The control's own drawing above is
  // likewise not limited by its own clip, which applies to children only.
  if (children_.empty()) return;
  if (clip_contents_) dl.push_clip(my_clip);
  const Rect2* child_clip = clip_contents_ ? &my_clip : clip;
  if (!has_z_children_) {
    for (size_t i = 0; i < children_.size(); ++i)
      children_[i]->draw_tree(dl, xf, mod, raster_scale, child_clip);
  } else {
    for (Control* c : z_ordered()) c->draw_tree(dl, xf, mod, raster_scale, child_clip);
  }
  if (clip_contents_) dl.pop_clip();
}

Control* Control::pick(Vec2 p, const Transform2D& parent_xf, const Rect2* clip) {
  if (!visible_) return nullptr;
  Transform2D xf = parent_xf * local_transform();
  Vec2 lp = xf.inverse().apply(p);
  // The rect test uses local coordinates, while the clip is in UI-layer units and takes the
  // untransformed point.
  bool inside = has_point(lp) && (!clip || clip->has_point(p));
  // Without clipping, children that stick out of this rect can still be hit, so only a clipping
  // control may drop its subtree early.
  if (clip_contents_ && !inside) return nullptr;
  Rect2 my_clip;
  const Rect2* child_clip = clip;
  if (clip_contents_) {
    my_clip = global_rect();
    if (clip) my_clip = clip->intersection(my_clip);
    child_clip = &my_clip;
  }
  if (!has_z_children_) {
    // Reverse drawing order: the child drawn last lies on top and gets the first chance.
    for (size_t i = children_.size(); i-- > 0;)
      if (Control* hit = children_[i]->pick(p, xf, child_clip)) return hit;
  } else {
    const std::vector<Control*>& order = z_ordered();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
      if (Control* hit = (*it)->pick(p, xf, child_clip)) return hit;
  }
  // Reached only when no child was hit. An ignoring control thus lets the point through to what
  // lies behind it, while its children remain pickable.
  if (inside && mouse_filter_ != MouseFilter::ignore) return this;
  return nullptr;
}

bool Control::deliver_input(InputEvent& e) {
  // Computed on each delivery, because the same event may be handed to several controls with
  // different transforms.
  if (e.is_pointer()) e.local = to_local(e.pos);
  input_seen.emit(e);
  on_gui_input(e);
  // Outside listeners get the event only if the control's own handler left it unaccepted;
  // input_seen has fired regardless.
  if (!e.accepted) gui_input.emit(e);
  return e.accepted;
}

}  // namespace zv::ui
