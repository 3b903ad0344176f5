// Containers place their visible children themselves (anchors of those children are ignored)
// and take their minimum size from them.
#pragma once

#include "engine/ui/widgets.h"

namespace zv::ui {

class Container : public Control {
 public:
  Container() { set_mouse_filter(MouseFilter::pass); }

 protected:
  bool minimum_depends_on_children() const override { return true; }
  // Places c in r according to its size flags (fill, or shrink to its minimum at begin/centre/end).
  static void fit_child_in_rect(Control& c, const Rect2& r);
};

enum class BoxAlign : uint8_t { begin, center, end };

// HBox and VBox.
struct BoxOptions {
  float separation = 4;
  BoxAlign alignment = BoxAlign::begin;
  ZV_UI_CONTROL_OPTIONS;  // min_size, h_flags, v_flags, mouse_filter, z_index, visible, name
};

struct GridOptions {
  int columns = 1;
  float h_separation = 4, v_separation = 4;
  ZV_UI_CONTROL_OPTIONS;  // min_size, h_flags, v_flags, mouse_filter, z_index, visible, name
};

struct FlowOptions {
  float h_separation = 4, v_separation = 4;
  BoxAlign alignment = BoxAlign::begin;
  ZV_UI_CONTROL_OPTIONS;  // min_size, h_flags, v_flags, mouse_filter, z_index, visible, name
};

struct Margins {
  float left = 0, top = 0, right = 0, bottom = 0;
};
struct MarginOptions {
  Margins margins{};
  ZV_UI_CONTROL_OPTIONS;  // min_size, h_flags, v_flags, mouse_filter, z_index, visible, name
};

// A row (HBox) or column (VBox): children at their minimum along the axis, expanding ones share
// the rest by stretch ratio; across the axis each child follows its size flags.
class BoxContainer : public Container {
 public:
  using Options = BoxOptions;
  explicit BoxContainer(bool vertical) : vertical_(vertical) {}
  BoxContainer(bool vertical, const BoxOptions& o);
  void set_separation(float s);
  float separation() const { return separation_; }
  void set_alignment(BoxAlign a);  // where the children sit when none expands
  bool vertical() const { return vertical_; }

 protected:
  Vec2 get_minimum_size() const override;
  void layout_children() override;

 private:
  bool vertical_;
  float separation_ = 4;
  BoxAlign align_ = BoxAlign::begin;
};

class HBoxContainer : public BoxContainer {
 public:
  HBoxContainer() : BoxContainer(false) {}
  explicit HBoxContainer(const BoxOptions& o) : BoxContainer(false, o) {}
};

class VBoxContainer : public BoxContainer {
 public:
  VBoxContainer() : BoxContainer(true) {}
  explicit VBoxContainer(const BoxOptions& o) : BoxContainer(true, o) {}
};

// A table of `columns` columns; column widths and row heights are the largest minimum in them,
// expanding columns and rows share the spare room.
class GridContainer : public Container {
 public:
  using Options = GridOptions;
  GridContainer() = default;
  explicit GridContainer(const GridOptions& o);
  void set_columns(int n);
  int columns() const { return columns_; }
  void set_h_separation(float s);
  void set_v_separation(float s);

 protected:
  Vec2 get_minimum_size() const override;
  void layout_children() override;

 private:
  void measure(std::vector<float>& cols, std::vector<float>& rows, std::vector<bool>& cexp,
               std::vector<bool>& rexp) const;
  int columns_ = 1;
  float hsep_ = 4, vsep_ = 4;
};

// Children at their minimum size in rows that wrap at the container's width (HFlow) or in
// columns that wrap at its height (vertical).
class FlowContainer : public Container {
 public:
  using Options = FlowOptions;
  explicit FlowContainer(bool vertical = false) : vertical_(vertical) {}
  FlowContainer(bool vertical, const FlowOptions& o);
  void set_h_separation(float s);
  void set_v_separation(float s);
  void set_alignment(BoxAlign a);            // of each row along the axis
  int line_count() const { return lines_; }  // rows after the last layout

 protected:
  Vec2 get_minimum_size() const override;
  void layout_children() override;

 private:
  bool vertical_;
  float hsep_ = 4, vsep_ = 4;
  BoxAlign align_ = BoxAlign::begin;
  int lines_ = 0;
  float flow_extent_ = 0;  // rows' total height (columns' width) at the last layout
};

class HFlowContainer : public FlowContainer {
 public:
  HFlowContainer() : FlowContainer(false) {}
  explicit HFlowContainer(const FlowOptions& o) : FlowContainer(false, o) {}
};

// Children fill the rect minus the margins.
class MarginContainer : public Container {
 public:
  using Options = MarginOptions;
  MarginContainer() = default;
  explicit MarginContainer(const MarginOptions& o);
  void set_margins(float l, float t, float r, float b);
  void set_margin_all(float m) { set_margins(m, m, m, m); }
  float margin[4] = {0, 0, 0, 0};  // left, top, right, bottom

 protected:
  Vec2 get_minimum_size() const override;
  void layout_children() override;
};

// Children at their minimum size, centred.
class CenterContainer : public Container {
 protected:
  Vec2 get_minimum_size() const override;
  void layout_children() override;
};

// A style box behind children that fill its content rect.
class PanelContainer : public Container {
 public:
  using Options = PanelOptions;
  PanelContainer() { set_mouse_filter(MouseFilter::stop); }
  explicit PanelContainer(const PanelOptions& o);
  void set_style(StyleBoxPtr s);
  const StyleBoxPtr& style() const;  // the override, else the theme's panel

 protected:
  Vec2 get_minimum_size() const override;
  void layout_children() override;
  void draw(DrawContext& ctx) override;

 private:
  StyleBoxPtr style_;
};

enum class ScrollMode : uint8_t { disabled, auto_show, always_show, never_show };

// A clipped viewport over one content child (the first visible child), scrolled by the wheel,
// by dragging its scrollbars, by set_scroll_*, and to a child that takes focus (follow_focus).
// A disabled axis does not scroll and the content fills that axis.
class ScrollContainer : public Container {
 public:
  ScrollContainer();
  void set_horizontal_mode(ScrollMode m);
  void set_vertical_mode(ScrollMode m);
  ScrollMode horizontal_mode() const { return hmode_; }
  ScrollMode vertical_mode() const { return vmode_; }
  void set_scroll_h(float px);  // clamped to 0..content end
  void set_scroll_v(float px);
  float scroll_h() const { return scroll_.x; }
  float scroll_v() const { return scroll_.y; }
  Vec2 max_scroll() const;  // after layout
  bool follow_focus = true;
  float wheel_step = 40;
  float scrollbar_min_width = 0;  // 0: the theme's width
  StyleBoxPtr rail_style, grabber_style, grabber_hover_style, grabber_pressed_style;  // overrides
  void ensure_visible(Control& descendant);
  Signal<> scrolled;

 protected:
  Vec2 get_minimum_size() const override;
  void layout_children() override;
  void draw(DrawContext& ctx) override;
  void on_gui_input(InputEvent& e) override;
  void on_mouse_exit() override { bar_hover_ = 0; }

 private:
  Control* content() const;
  bool shows_bar(bool vertical) const;
  float bar_width() const;
  Rect2 bar_rect(bool vertical) const;
  Rect2 grabber_rect(bool vertical) const;
  ScrollMode hmode_ = ScrollMode::disabled, vmode_ = ScrollMode::auto_show;
  Vec2 scroll_, content_size_;
  int bar_hover_ = 0, bar_drag_ = 0;  // 1: vertical, 2: horizontal
  float drag_start_pos_ = 0, drag_start_scroll_ = 0;
};

}  // namespace zv::ui
