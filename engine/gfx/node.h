// The 3D node tree. A node is owned by its parent (roots by a std::unique_ptr of their holder);
// game code keeps nodes across frames through NodeRef, which reads as empty once the node is
// freed, never as a dangling pointer.
//
// Local transform: position, rotation as Euler angles in radians (z applied first, then x, then
// y) and scale. A node faces its own -z: yaw 0 faces -z and a positive yaw turns left.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/math.h"

namespace zv::gfx {

enum class NodeKind : uint8_t { node, mesh_instance, camera, light, label, world_environment };

class Node3D;

// Slot of a live node in the registry, with a generation so a reused slot does not match.
struct NodeId {
  uint32_t index = 0;  // 0 is never a node
  uint32_t gen = 0;
  bool operator==(const NodeId& o) const { return index == o.index && gen == o.gen; }
};
Node3D* resolve_node(NodeId id);  // null when freed

// A weak handle to a node of type T (or a subclass); get() is null once the node is gone.
template <class T = Node3D>
class NodeRef {
 public:
  NodeRef() = default;
  NodeRef(const T* n);  // null gives an empty handle
  T* get() const;
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool is_valid() const { return get() != nullptr; }
  void reset() { id_ = {}; }
  NodeId id() const { return id_; }
  bool operator==(const NodeRef& o) const { return id_ == o.id_; }

 private:
  NodeId id_;
};

class Node3D {
 public:
  explicit Node3D(std::string name = {});
  virtual ~Node3D();
  Node3D(const Node3D&) = delete;
  Node3D& operator=(const Node3D&) = delete;

  NodeKind kind() const { return kind_; }
  NodeId id() const { return id_; }

  std::string name;
  Vec3 position;
  Vec3 rotation;  // radians; z, then x, then y
  Vec3 scale{1, 1, 1};
  bool visible = true;

  // Tree
  Node3D* parent() const { return parent_; }
  size_t child_count() const { return children_.size(); }
  Node3D* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  // Takes ownership and appends; returns the child for further set-up (null for a null child).
  template <class T>
  T* add_child(std::unique_ptr<T> c) {
    T* raw = c.get();
    add_child_node(std::unique_ptr<Node3D>(std::move(c)));
    return raw;
  }
  // Gives a child back to the caller (null when c is not a child of this node).
  std::unique_ptr<Node3D> remove_child(Node3D* c);
  // Removes this node from its parent and hands it over (null for a root).
  std::unique_ptr<Node3D> detach();
  // Deletes this node and its subtree now; for a root, only its children (the holder owns it).
  void free();
  // Frees this node at the end of the frame (flush_queued_frees); it stays valid until then.
  void queue_free();
  bool is_queued_for_deletion() const { return queued_; }
  void free_children();  // deletes every child now

  // First descendant (any depth, depth-first in child order) with exactly this name.
  Node3D* find_descendant(const std::string& name) const;
  // This node as T when it is one, else null.
  template <class T>
  T* as() {
    return T::matches(kind_) ? static_cast<T*>(this) : nullptr;
  }
  template <class T>
  const T* as() const {
    return T::matches(kind_) ? static_cast<const T*>(this) : nullptr;
  }
  static bool matches(NodeKind) { return true; }

  // Transforms
  Mat4 local_transform() const { return mat4_trs(position, rotation, scale); }
  Mat4 global_transform() const;
  Vec3 global_position() const { return global_transform().origin(); }
  void set_global_position(const Vec3& p);
  Vec3 forward() const;  // global -z, unit length
  // Turns the node (and moves it when from is given) to face target with up roughly +y.
  void look_at(const Vec3& target);
  void look_at_from_position(const Vec3& from, const Vec3& target);
  bool is_visible_in_tree() const;

  // Deep copy of the subtree; meshes and materials are shared, not copied.
  std::unique_ptr<Node3D> duplicate() const;

 protected:
  explicit Node3D(NodeKind kind, std::string name);
  // Copies this node's own fields (not children) into a new node of the same type.
  virtual std::unique_ptr<Node3D> clone_self() const;
  void copy_base_to(Node3D& dst) const;

 private:
  void add_child_node(std::unique_ptr<Node3D> c);
  NodeKind kind_ = NodeKind::node;
  NodeId id_;
  bool queued_ = false;
  Node3D* parent_ = nullptr;
  std::vector<std::unique_ptr<Node3D>> children_;
};

// Builds a node of type T: make_node<MeshInstance3D>("Wheel").
template <class T = Node3D, class... Args>
std::unique_ptr<T> make_node(Args&&... args) {
  return std::make_unique<T>(std::forward<Args>(args)...);
}

// Frees every node queued with queue_free; the main loop calls it once at the end of a frame.
void flush_queued_frees();
size_t live_node_count();  // nodes alive right now (tests, leak checks)

template <class T>
NodeRef<T>::NodeRef(const T* n) {
  if (n) id_ = n->id();
}
template <class T>
T* NodeRef<T>::get() const {
  Node3D* n = resolve_node(id_);
  return n ? n->template as<T>() : nullptr;
}

}  // namespace zv::gfx
