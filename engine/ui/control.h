// The retained UI tree: a Control has a rect placed by anchors and offsets (or by its container),
// a minimum size, size flags, a look (visibility, modulate, z-index, clipping, transform) and
// input settings. Parents own their children; WeakRef tells whether a control still exists.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/events.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/style_box.h"
#include "engine/util/signal.h"

namespace zv::ui {

class Control;
class UiScreen;
struct Theme;

// Shared with every WeakRef; `alive` turns false when the control is queued for freeing.
struct LifeToken {
  bool alive = true;
};

// A non-owning handle that empties once its control is queued for freeing (or destroyed).
template <typename T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T* c) : ptr_(c), life_(c ? c->life_token() : nullptr) {}  // NOLINT: implicit on purpose
  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool is_valid() const { return get() != nullptr; }
  void reset() { ptr_ = nullptr, life_.reset(); }
  template <typename U>
  WeakRef<U> cast() const {
    return WeakRef<U>(dynamic_cast<U*>(get()));
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

enum class MouseFilter : uint8_t { stop, pass, ignore };
enum class FocusMode : uint8_t { none, click, all };
using platform::CursorShape;
enum SizeFlags : uint8_t {
  SIZE_SHRINK_BEGIN = 0,
  SIZE_FILL = 1,
  SIZE_EXPAND = 2,
  SIZE_EXPAND_FILL = 3,
  SIZE_SHRINK_CENTER = 4,
  SIZE_SHRINK_END = 8,
};
enum class LayoutPreset : uint8_t {
  top_left,
  top_right,
  bottom_left,
  bottom_right,
  center_left,
  center_top,
  center_right,
  center_bottom,
  center,
  left_wide,
  top_wide,
  right_wide,
  bottom_wide,
  vcenter_wide,
  hcenter_wide,
  full_rect,
};

// One input event as the UI sees it: positions in UI-layer units.
struct InputEvent {
  enum class Kind : uint8_t {
    mouse_button,
    mouse_motion,
    mouse_wheel,
    key,
    text,
    touch,
    touch_drag
  };
  Kind kind = Kind::mouse_motion;
  Vec2 pos;       // UI-layer position
  Vec2 local;     // position in the receiving control's rect (set on delivery)
  Vec2 relative;  // motion since the last event of this pointer
  platform::MouseButton button = platform::MouseButton::none;  // mouse_button
  bool pressed = false;                                        // mouse_button, touch, key
  int finger = -1;  // touch and touch_drag: finger index; -1 for the mouse
  platform::KeyCode key = 0;
  uint16_t mods = 0;
  bool repeat = false;
  float wheel = 0;   // mouse_wheel: steps, > 0 scrolls up
  std::string text;  // text
  bool accepted = false;
  void accept() { accepted = true; }
  bool is_pointer() const { return kind != Kind::key && kind != Kind::text; }
  bool is_left_press() const {
    return (kind == Kind::mouse_button && button == platform::MouseButton::left) ||
           kind == Kind::touch;
  }
};

// What a control draws with: the list, its transform, its modulate (self included) and the scale
// from UI units to pixels (text is rasterised at that scale to stay sharp).
struct DrawContext {
  DrawList& dl;
  Transform2D xf;
  Color modulate;
  float raster_scale = 1;
};

class Control {
 public:
  Control();
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // Tree
  template <typename T>
  T* add_child(std::unique_ptr<T> c) {
    T* raw = c.get();
    adopt(std::unique_ptr<Control>(std::move(c)));
    return raw;
  }
  template <typename T, typename... A>
  T* add(A&&... args) {  // builds a T and adds it as the last child
    return add_child(std::make_unique<T>(std::forward<A>(args)...));
  }
  // The same from the widget's options: add<Label>({.text = "0", .size = 13}).
  template <typename T>
  T* add(const typename T::Options& o) {
    return add_child(std::make_unique<T>(o));
  }
  std::unique_ptr<Control> remove_child(Control* c);  // detaches; null when c is not a child
  // Detaches at once (no drawing, layout or input from now on) and destroys at the end of the
  // frame, so a handler may free its own control or dialog safely. WeakRefs empty at once.
  void queue_free();
  void queue_free_children();
  bool is_queued_for_deletion() const { return !life_->alive; }
  void move_child(Control* c, int index);  // index < 0 or past the end: last
  void move_to_front();                    // last among its siblings (drawn above them)
  Control* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Control>>& children() const { return children_; }
  int child_count() const { return static_cast<int>(children_.size()); }
  Control* child(int i) const;  // null when out of range
  int index_in_parent() const;
  UiScreen* screen() const;  // the screen layer holding this tree, or null
  const std::shared_ptr<LifeToken>& life_token() const { return life_; }
  std::string name;  // for debugging and lookups by the caller

  // Placement: anchors are fractions of the parent's size, offsets pixels from them.
  void set_anchor(Side s, float v);
  void set_offset(Side s, float v);
  float anchor(Side s) const { return anchor_[s]; }
  float offset(Side s) const { return offset_[s]; }
  void set_anchors(float l, float t, float r, float b);
  void set_offsets(float l, float t, float r, float b);
  void set_anchors_preset(LayoutPreset p);                                // offsets unchanged
  void set_anchors_and_offsets_preset(LayoutPreset p, float margin = 0);  // offsets for min size
  void set_position(Vec2 p);  // keeps the size; offsets follow
  void set_size(Vec2 s);      // keeps the position; offsets follow
  void set_rect(const Rect2& r) { set_position(r.pos), set_size(r.size); }
  Vec2 position() const { return rect_.pos; }  // in the parent, after layout
  Vec2 size() const { return rect_.size; }
  Rect2 rect() const { return rect_; }
  Transform2D global_transform() const;  // local units to UI-layer units
  Rect2 global_rect() const;             // bounding box in UI-layer units
  Vec2 to_local(Vec2 ui_point) const { return global_transform().inverse().apply(ui_point); }

  // Sizing
  void set_custom_minimum_size(Vec2 s);
  Vec2 custom_minimum_size() const { return custom_min_; }
  Vec2 combined_minimum_size() const;  // max of the custom and the content minimum, cached
  void set_h_size_flags(uint8_t f);
  void set_v_size_flags(uint8_t f);
  uint8_t h_size_flags() const { return h_flags_; }
  uint8_t v_size_flags() const { return v_flags_; }
  void set_stretch_ratio(float r);
  float stretch_ratio() const { return stretch_ratio_; }

  // Transform applied when drawing and picking (not in layout), around pivot_offset.
  void set_scale(Vec2 s) { scale_ = s; }
  void set_rotation(float rad) { rotation_ = rad; }
  void set_pivot_offset(Vec2 p) { pivot_ = p; }
  Vec2 scale() const { return scale_; }
  float rotation() const { return rotation_; }
  Vec2 pivot_offset() const { return pivot_; }

  // Look
  void set_visible(bool v);
  void show() { set_visible(true); }
  void hide() { set_visible(false); }
  bool visible() const { return visible_; }
  bool is_visible_in_tree() const;
  void set_modulate(const Color& c) { modulate_ = c; }  // multiplies this and its children
  void set_self_modulate(const Color& c) { self_modulate_ = c; }  // this control only
  Color modulate() const { return modulate_; }
  Color self_modulate() const { return self_modulate_; }
  void set_z_index(int z);  // drawing order among siblings: higher in front, then child order
  int z_index() const { return z_index_; }
  void set_clip_contents(bool c) { clip_contents_ = c; }
  bool clip_contents() const { return clip_contents_; }
  // Called after the control's own drawing, before its children, with its local rect.
  std::function<void(Control&, DrawContext&)> custom_draw;

  // Input
  void set_mouse_filter(MouseFilter f) { mouse_filter_ = f; }
  MouseFilter mouse_filter() const { return mouse_filter_; }
  void set_focus_mode(FocusMode m) { focus_mode_ = m; }
  FocusMode focus_mode() const { return focus_mode_; }
  void grab_focus();
  void release_focus();
  bool has_focus() const;
  std::string tooltip_text;
  CursorShape cursor = CursorShape::arrow;

  // Theme: the nearest ancestor's theme, else the default theme.
  void set_theme(std::shared_ptr<Theme> t);
  const Theme& theme() const;

  Signal<> resized;
  Signal<> mouse_entered;
  Signal<> mouse_exited;
  Signal<> focus_entered;
  Signal<> focus_exited;
  Signal<> visibility_changed;
  Signal<InputEvent&> gui_input;         // after the control's own handling; accept() to consume
  Signal<const InputEvent&> input_seen;  // every event it is given, before its own handling

  // Layout engine (UiScreen drives these; tests may call update_layout on a detached root).
  void update_minimum_size();  // content changed: recompute the minimum and re-lay the parent
  void queue_layout();         // children must be placed again
  void update_layout();        // places what changed since the last call, top-down
  void set_rect_from_parent(const Rect2& r);  // containers place children with this

  // Drawing and picking (UiScreen drives these).
  void draw_tree(DrawList& dl, const Transform2D& parent_xf, const Color& parent_mod,
                 float raster_scale, const Rect2* clip);
  Control* pick(Vec2 ui_point, const Transform2D& parent_xf, const Rect2* clip);
  bool deliver_input(InputEvent& e);  // own handling + gui_input; true when accepted

 protected:
  virtual Vec2 get_minimum_size() const { return {}; }  // content minimum
  virtual bool minimum_depends_on_children() const { return false; }
  virtual void layout_children();  // default: anchors and offsets
  virtual void draw(DrawContext&) {}
  virtual void on_gui_input(InputEvent&) {}
  virtual void on_mouse_enter() {}
  virtual void on_mouse_exit() {}
  virtual void on_focus_changed(bool) {}
  virtual void on_visibility_changed() {}
  virtual void on_pointer_cancel() {}  // a held press ends without its release (touch scrolling)
  virtual void on_resized() {}         // after the layout gave the control a new size
  virtual bool has_point(Vec2 local) const { return Rect2{{0, 0}, rect_.size}.has_point(local); }
  Rect2 local_rect() const { return {{0, 0}, rect_.size}; }
  Transform2D local_transform() const;
  void place_by_anchors(Control& c) const;

 private:
  friend class UiScreen;
  bool layout_pending() const { return layout_dirty_ || subtree_dirty_; }
  void adopt(std::unique_ptr<Control> c);
  void mark_subtree_dirty();
  const std::vector<Control*>& z_ordered() const;  // children by z, then order; cached

  Control* parent_ = nullptr;
  UiScreen* screen_ = nullptr;  // set on the root only
  std::vector<std::unique_ptr<Control>> children_;
  std::shared_ptr<LifeToken> life_;
  std::shared_ptr<Theme> theme_;
  Rect2 rect_;
  float anchor_[4] = {0, 0, 0, 0};
  float offset_[4] = {0, 0, 0, 0};
  Vec2 custom_min_;
  mutable Vec2 min_cache_;
  mutable bool min_dirty_ = true;
  bool layout_dirty_ = true;
  bool subtree_dirty_ = true;
  bool has_z_children_ = false;
  mutable bool z_dirty_ = true;
  mutable std::vector<Control*> z_order_;
  uint8_t h_flags_ = SIZE_FILL, v_flags_ = SIZE_FILL;
  float stretch_ratio_ = 1;
  Vec2 scale_{1, 1};
  float rotation_ = 0;
  Vec2 pivot_;
  bool visible_ = true;
  bool clip_contents_ = false;
  int z_index_ = 0;
  Color modulate_ = WHITE, self_modulate_ = WHITE;
  MouseFilter mouse_filter_ = MouseFilter::stop;
  FocusMode focus_mode_ = FocusMode::none;
};

// The control's own fields that every widget's options struct ends with, in this order
// (designated initialisers must follow it); apply_control_options applies them.
#define ZV_UI_CONTROL_OPTIONS                                                      \
  Vec2 min_size{}; /* custom minimum size */                                       \
  uint8_t h_flags = SIZE_FILL, v_flags = SIZE_FILL;                                \
  std::optional<MouseFilter> mouse_filter{}; /* unset: the widget's own default */ \
  int z_index = 0;                                                                 \
  bool visible = true;                                                             \
  std::string name {}

template <typename O>
void apply_control_options(Control& c, const O& o) {
  if (!o.name.empty()) c.name = o.name;
  if (o.min_size != Vec2{}) c.set_custom_minimum_size(o.min_size);
  if (o.h_flags != SIZE_FILL) c.set_h_size_flags(o.h_flags);
  if (o.v_flags != SIZE_FILL) c.set_v_size_flags(o.v_flags);
  if (o.mouse_filter) c.set_mouse_filter(*o.mouse_filter);
  if (o.z_index != 0) c.set_z_index(o.z_index);
  if (!o.visible) c.set_visible(false);
}

// Destroys every control queued for freeing; UiScreen calls it at the end of each frame.
void flush_queued_frees();
size_t queued_free_count();

// Anchors of a preset as (left, top, right, bottom) fractions.
void preset_anchors(LayoutPreset p, float out[4]);

}  // namespace zv::ui
