#include "engine/gfx/node.h"

#include <algorithm>

#include "engine/util/log.h"

namespace zv::gfx {

namespace {

struct Entry {
  Node3D* node = nullptr;
  uint32_t gen = 0;
};

struct Registry {
  std::vector<Entry> entries{Entry{}};  // entry 0 is never used
  std::vector<uint32_t> free_list;
  std::vector<NodeId> queued;
  size_t live = 0;
};

// Never destroyed, so nodes held by other statics can still unregister at exit.
Registry& reg() {
  static Registry* r = new Registry;
  return *r;
}

NodeId register_node(Node3D* n) {
  Registry& r = reg();
  uint32_t idx;
  if (!r.free_list.empty()) {
    idx = r.free_list.back();
    r.free_list.pop_back();
  } else {
    idx = (uint32_t)r.entries.size();
    r.entries.emplace_back();
  }
  Entry& e = r.entries[idx];
  e.node = n;
  e.gen += 1;
  ++r.live;
  return {idx, e.gen};
}

void unregister_node(NodeId id) {
  Registry& r = reg();
  if (id.index == 0 || id.index >= r.entries.size()) return;
  Entry& e = r.entries[id.index];
  if (e.gen != id.gen) return;
  e.node = nullptr;
  // The generation moves on so that handles to the old node never match a new one.
  e.gen += 1;
  r.free_list.push_back(id.index);
  --r.live;
}

}  // namespace

Node3D* resolve_node(NodeId id) {
  Registry& r = reg();
  if (id.index == 0 || id.index >= r.entries.size()) return nullptr;
  const Entry& e = r.entries[id.index];
  return e.gen == id.gen ? e.node : nullptr;
}

Node3D::Node3D(std::string n) : Node3D(NodeKind::node, std::move(n)) {}

Node3D::Node3D(NodeKind kind, std::string n) : name(std::move(n)), kind_(kind) {
  id_ = register_node(this);
}

Node3D::~Node3D() {
  // Children die first, so their handles are already empty when this node's is.
  children_.clear();
  unregister_node(id_);
}

void Node3D::add_child_node(std::unique_ptr<Node3D> c) {
  if (!c) return;
  if (c->parent_) {
    log_warn("gfx", "add_child: node '%s' already has a parent", c->name.c_str());
    return;
  }
  c->parent_ = this;
  children_.push_back(std::move(c));
}

std::unique_ptr<Node3D> Node3D::remove_child(Node3D* c) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == c) {
      std::unique_ptr<Node3D> out = std::move(*it);
      children_.erase(it);
      out->parent_ = nullptr;
      return out;
    }
  }
  return nullptr;
}

std::unique_ptr<Node3D> Node3D::detach() { return parent_ ? parent_->remove_child(this) : nullptr; }

void Node3D::free() {
  if (parent_) {
    parent_->remove_child(this);  // the returned owner deletes this node
    return;
  }
  free_children();
}

void Node3D::free_children() { children_.clear(); }

void Node3D::queue_free() {
  if (queued_) return;
  queued_ = true;
  reg().queued.push_back(id_);
}

void flush_queued_frees() {
  // Freeing may not queue more nodes, but take the list first to stay safe if it does.
  std::vector<NodeId> q;
  q.swap(reg().queued);
  for (NodeId id : q) {
    if (Node3D* n = resolve_node(id)) n->free();
  }
}

size_t live_node_count() { return reg().live; }

Node3D* Node3D::find_descendant(const std::string& n) const {
  for (const auto& c : children_) {
    if (c->name == n) return c.get();
    if (Node3D* d = c->find_descendant(n)) return d;
  }
  return nullptr;
}

Mat4 Node3D::global_transform() const {
  Mat4 m = local_transform();
  for (const Node3D* p = parent_; p; p = p->parent_) m = p->local_transform() * m;
  return m;
}

void Node3D::set_global_position(const Vec3& p) {
  position = parent_ ? transform_point(inverse(parent_->global_transform()), p) : p;
}

Vec3 Node3D::forward() const { return normalize(-global_transform().col3(2)); }

void Node3D::look_at(const Vec3& target) {
  Vec3 from = global_position();
  Vec3 dir = target - from;
  if (length(dir) < 1e-9f) return;
  // Face the target in world space, then express that turn in the parent's frame (parents in
  // this game only yaw, so subtracting the parent's turn is exact for them).
  Vec3 e = euler_facing(dir);
  if (parent_) {
    Vec3 pt, pe, ps;
    decompose(parent_->global_transform(), pt, pe, ps);
    if (pe.x == 0 && pe.z == 0) {
      e.y -= pe.y;
    } else {
      Mat4 local = inverse(parent_->global_transform()) * mat4_rotation_euler(e);
      Vec3 t, s;
      decompose(local, t, e, s);
    }
  }
  rotation = e;
}

void Node3D::look_at_from_position(const Vec3& from, const Vec3& target) {
  set_global_position(from);
  look_at(target);
}

bool Node3D::is_visible_in_tree() const {
  for (const Node3D* n = this; n; n = n->parent_)
    if (!n->visible) return false;
  return true;
}

void Node3D::copy_base_to(Node3D& d) const {
  d.name = name;
  d.position = position;
  d.rotation = rotation;
  d.scale = scale;
  d.visible = visible;
}

std::unique_ptr<Node3D> Node3D::clone_self() const {
  auto n = std::make_unique<Node3D>();
  copy_base_to(*n);
  return n;
}

std::unique_ptr<Node3D> Node3D::duplicate() const {
  std::unique_ptr<Node3D> copy = clone_self();
  for (const auto& c : children_) copy->add_child_node(c->duplicate());
  return copy;
}

}  // namespace zv::gfx
