/*
 * Builds small trees of controls, lays them out and compares the resulting rects with sums worked
 * out by hand; the last tests do the same for the draw commands of style boxes. Minimum sizes
 * travel up from children to containers, and final sizes travel down from a parent in
 * update_layout, so a test sets minimums and flags first, then the outer size, then runs the
 * layout. Setters for size, text flow or visibility outdate the cached layout, and positions are
 * right again only after the next pass. Tests that need scrolling, picking or a window put their
 * controls under a UiScreen, the others lay out a bare container.
 */
#include <gtest/gtest.h>

#include "engine/ui/containers.h"
#include "engine/ui/widgets.h"
#include "ui_fixture.h"

namespace zv::ui {
namespace {

using testing::UiTest;

// One row of the preset table. The name becomes part of the test's name, so it must be unique in
// the table and use only letters, digits and underscores.
struct AnchorCase {
  const char* name;
  LayoutPreset preset;
  float margin;
  Vec2 min_size;
  Vec2 parent;
  Rect2 want;
};

class Anchors : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(Anchors, PresetPlacesChildInParent) {
  const AnchorCase& c = GetParam();
  Control root;
  root.set_size(c.parent);
  auto* ch = root.add<Control>();
  ch->set_custom_minimum_size(c.min_size);
  // For bottom_right with margin 8, a 40 x 20 child in 400 x 300 lands at 400 - 8 - 40 = 352 and
  // 300 - 8 - 20 = 272.
  ch->set_anchors_and_offsets_preset(c.preset, c.margin);
  root.update_layout();
  EXPECT_EQ(ch->rect(), c.want) << ch->rect().pos.x << "," << ch->rect().pos.y << " "
                                << ch->rect().size.x << "x" << ch->rect().size.y;
  // The same offsets follow a resized parent.
  root.set_size(c.parent * 2);
  root.update_layout();
  // Checks just that the minimum still holds in the doubled parent. The new position is not
  // compared.
  EXPECT_GE(ch->size().x, c.min_size.x);
}

// The centred rows halve what is left over: (400 - 100) / 2 = 150 and (300 - 50) / 2 = 125. In
// too_small_parent the minimum of 500 beats the parent's 400, so the child keeps its left edge at
// 0 and sticks out on the right.
INSTANTIATE_TEST_SUITE_P(
    Table, Anchors,
    ::testing::Values(
        AnchorCase{"full_rect", LayoutPreset::full_rect, 0, {}, {400, 300}, {{0, 0}, {400, 300}}},
        AnchorCase{"full_rect_margin",
                   LayoutPreset::full_rect,
                   10,
                   {},
                   {400, 300},
                   {{10, 10}, {380, 280}}},
        AnchorCase{
            "center", LayoutPreset::center, 0, {100, 50}, {400, 300}, {{150, 125}, {100, 50}}},
        AnchorCase{"bottom_right",
                   LayoutPreset::bottom_right,
                   8,
                   {40, 20},
                   {400, 300},
                   {{352, 272}, {40, 20}}},
        AnchorCase{"top_wide", LayoutPreset::top_wide, 0, {0, 30}, {400, 300}, {{0, 0}, {400, 30}}},
        AnchorCase{"bottom_wide",
                   LayoutPreset::bottom_wide,
                   0,
                   {0, 30},
                   {400, 300},
                   {{0, 270}, {400, 30}}},
        AnchorCase{
            "center_top", LayoutPreset::center_top, 0, {60, 10}, {400, 300}, {{170, 0}, {60, 10}}},
        AnchorCase{"too_small_parent",
                   LayoutPreset::full_rect,
                   0,
                   {500, 10},
                   {400, 300},
                   {{0, 0}, {500, 300}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs apart from the table above, whose suite gtest names Table/Anchors, so the shared name does
// not clash.
TEST(Anchors, FractionalAnchorsWithOffsets) {
  // The modal's large box: 5%..95% across, 9.5%..87.5% down, pulled in by 6.4 px at the sides.
  Control root;
  root.set_size({1280, 720});
  auto* m = root.add<Control>();
  m->set_anchors(0.05f, 0.095f, 0.95f, 0.875f);
  // An offset is added to its anchor's position, so the right one must be negative to pull the
  // edge in. Left: 0.05 * 1280 + 6.4 = 70.4. Width: 0.9 * 1280 - 12.8 = 1139.2.
  m->set_offsets(6.4f, 0, -6.4f, 0);
  root.update_layout();
  EXPECT_NEAR(m->rect().pos.x, 70.4f, 1e-3);
  EXPECT_NEAR(m->rect().size.x, 1152 - 12.8f, 1e-3);
  EXPECT_NEAR(m->rect().pos.y, 68.4f, 1e-3);
  EXPECT_NEAR(m->rect().size.y, 720 * 0.78f, 1e-3);
  // set_position / set_size keep the anchors and move the offsets.
  auto* p = root.add<Control>();
  p->set_anchors_preset(LayoutPreset::bottom_right);
  p->set_size({50, 20});
  p->set_position({1000, 600});
  root.update_layout();
  EXPECT_EQ(p->rect(), (Rect2{{1000, 600}, {50, 20}}));
  // The anchors stay at the bottom right corner, so a left edge at 1000 is stored as 1000 - 1280 =
  // -280.
  EXPECT_EQ(p->offset(SIDE_LEFT), -280);
}

// One row of the box table. The vectors run in parallel, one entry per child, and the test indexes
// them by the number of child widths without checking, so a shorter one would be read past its
// end.
struct BoxCase {
  const char* name;
  float width;
  std::vector<float> child_widths;  // minimums
  std::vector<uint8_t> flags;
  std::vector<float> ratios;
  BoxAlign align;
  std::vector<float> want_x, want_w;
};

class Boxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(Boxes, HBoxDistributesWidth) {
  const BoxCase& c = GetParam();
  HBoxContainer box;
  box.set_separation(10);
  box.set_alignment(c.align);
  std::vector<Control*> kids;
  for (size_t i = 0; i < c.child_widths.size(); ++i) {
    auto* k = box.add<Control>();
    k->set_custom_minimum_size({c.child_widths[i], 20});
    k->set_h_size_flags(c.flags[i]);
    k->set_stretch_ratio(c.ratios[i]);
    kids.push_back(k);
  }
  box.set_size({c.width, 40});
  box.update_layout();
  for (size_t i = 0; i < kids.size(); ++i) {
    EXPECT_NEAR(kids[i]->position().x, c.want_x[i], 0.01f) << i;
    EXPECT_NEAR(kids[i]->size().x, c.want_w[i], 0.01f) << i;
    // With no vertical flag set, a child fills the box's full height of 40, although its minimum
    // is 20.
    EXPECT_EQ(kids[i]->size().y, 40);
  }
  // The minimum comes from the children alone. Giving the box a height of 40 must not raise it.
  EXPECT_EQ(box.combined_minimum_size().y, 20);
}

// With the separation of 10, two children of 50 and 60 leave 300 - 120 = 180 spare. Alignment puts
// 0, 90 or 180 of it in front, while an expanding child takes it all: 50 + 180 = 230. For
// ratio_1_3, 300 - 10 - 20 = 270 is split into 67.5 and 202.5. In too_narrow nothing shrinks below
// its minimum, so the second child runs past the box.
INSTANTIATE_TEST_SUITE_P(Table, Boxes,
                         ::testing::Values(BoxCase{"no_expand_begin",
                                                   300,
                                                   {50, 60},
                                                   {SIZE_FILL, SIZE_FILL},
                                                   {1, 1},
                                                   BoxAlign::begin,
                                                   {0, 60},
                                                   {50, 60}},
                                           BoxCase{"no_expand_center",
                                                   300,
                                                   {50, 60},
                                                   {SIZE_FILL, SIZE_FILL},
                                                   {1, 1},
                                                   BoxAlign::center,
                                                   {90, 150},
                                                   {50, 60}},
                                           BoxCase{"no_expand_end",
                                                   300,
                                                   {50, 60},
                                                   {SIZE_FILL, SIZE_FILL},
                                                   {1, 1},
                                                   BoxAlign::end,
                                                   {180, 240},
                                                   {50, 60}},
                                           BoxCase{"one_expands",
                                                   300,
                                                   {50, 60},
                                                   {SIZE_EXPAND_FILL, SIZE_FILL},
                                                   {1, 1},
                                                   BoxAlign::begin,
                                                   {0, 240},
                                                   {230, 60}},
                                           BoxCase{"ratio_1_3",
                                                   300,
                                                   {0, 0, 10},
                                                   {SIZE_EXPAND_FILL, SIZE_EXPAND_FILL, SIZE_FILL},
                                                   {1, 3, 1},
                                                   BoxAlign::begin,
                                                   {0, 77.5f, 290},
                                                   {67.5f, 202.5f, 10}},
                                           BoxCase{"too_narrow",
                                                   50,
                                                   {50, 60},
                                                   {SIZE_EXPAND_FILL, SIZE_FILL},
                                                   {1, 1},
                                                   BoxAlign::begin,
                                                   {0, 60},
                                                   {50, 60}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Containers, VBoxCrossAxisFlagsAndHiddenChildren) {
  VBoxContainer box;
  box.set_separation(5);
  auto* a = box.add<Control>();
  a->set_custom_minimum_size({40, 10});
  a->set_h_size_flags(SIZE_SHRINK_CENTER);
  auto* hidden = box.add<Control>();
  hidden->set_custom_minimum_size({500, 500});
  hidden->hide();
  auto* b = box.add<Control>();
  b->set_custom_minimum_size({20, 10});
  b->set_h_size_flags(SIZE_SHRINK_END);
  // The hidden child adds neither its size nor a gap: 10 + 5 + 10 = 25 high, and as wide as the
  // widest visible child.
  EXPECT_EQ(box.combined_minimum_size(), (Vec2{40, 25}));
  box.set_size({100, 100});
  box.update_layout();
  // Shrinking children keep their minimum width. The centred one starts at (100 - 40) / 2 = 30,
  // the one at the end at 100 - 20 = 80.
  EXPECT_EQ(a->rect(), (Rect2{{30, 0}, {40, 10}}));
  EXPECT_EQ(b->rect(), (Rect2{{80, 15}, {20, 10}}));
  // Showing a child grows the minimum at once.
  hidden->show();
  // Read with no layout in between, so showing the child has to drop the cached minimum by itself.
  // Two gaps now count: 10 + 500 + 10 + 2 * 5 = 530.
  EXPECT_EQ(box.combined_minimum_size(), (Vec2{500, 530}));
}

TEST(Containers, GridMarginCenterAndPanel) {
  GridContainer grid;
  grid.set_columns(3);
  grid.set_h_separation(2);
  grid.set_v_separation(4);
  // Seven cells in three columns leave the last row with one cell, so the column and row sums must
  // cope with a row that is not full.
  for (int i = 0; i < 7; ++i) grid.add<Control>()->set_custom_minimum_size({10.0f + i, 5.0f + i});
  // Columns take their widest cell (16, 14, 15), rows their tallest (7, 10, 11).
  EXPECT_EQ(grid.combined_minimum_size(), (Vec2{16 + 14 + 15 + 4, 7 + 10 + 11 + 8}));
  grid.set_size(grid.combined_minimum_size());
  grid.update_layout();
  // Child 4 is the middle cell of the second row: x is 16 + 2 and y is 7 + 4.
  EXPECT_EQ(grid.child(4)->position(), (Vec2{18, 11}));
  // Child 6 starts the third row, below two rows and two gaps: 7 + 4 + 10 + 4 = 25.
  EXPECT_EQ(grid.child(6)->position(), (Vec2{0, 25}));

  MarginContainer mc;
  // The order is left, top, right, bottom. Unequal values make a swapped side show up: the child
  // starts at (1, 2) and gets 100 - 4 = 96 by 50 - 6 = 44.
  mc.set_margins(1, 2, 3, 4);
  auto* in = mc.add<Control>();
  in->set_custom_minimum_size({10, 10});
  EXPECT_EQ(mc.combined_minimum_size(), (Vec2{14, 16}));
  mc.set_size({100, 50});
  mc.update_layout();
  EXPECT_EQ(in->rect(), (Rect2{{1, 2}, {96, 44}}));

  CenterContainer cc;
  auto* c1 = cc.add<Control>();
  c1->set_custom_minimum_size({20, 10});
  cc.set_size({100, 50});
  cc.update_layout();
  EXPECT_EQ(c1->rect(), (Rect2{{40, 20}, {20, 10}}));

  PanelContainer pc;
  auto style = make_flat({0, 0, 0, 1});
  // The first value is for left and right, the second for top and bottom, so the body's minimum
  // grows by 32 and 24 to 82 x 44.
  style->set_content_margins(16, 12);
  pc.set_style(style);
  auto* body = pc.add<Control>();
  body->set_custom_minimum_size({50, 20});
  EXPECT_EQ(pc.combined_minimum_size(), (Vec2{82, 44}));
}

// A flow's height depends on its width, which is known only during layout. The column must then
// take the new height and move what comes after it, all within one update_layout call.
TEST(Containers, FlowWrapsRowsAndGrowsItsHeight) {
  UiScreen s({200, 400});
  auto* col = s.root().add<VBoxContainer>();
  col->set_anchors_and_offsets_preset(LayoutPreset::top_wide);
  auto* flow = col->add<HFlowContainer>();
  flow->set_h_separation(4);
  flow->set_v_separation(6);
  auto* after = col->add<Control>();
  after->set_custom_minimum_size({10, 10});
  std::vector<Control*> items;
  for (int i = 0; i < 10; ++i) {
    items.push_back(flow->add<Control>());
    items.back()->set_custom_minimum_size({50, 20});
  }
  s.update_layout();
  // 3 items fit a 200 px row (158 px); the 4th wraps.
  EXPECT_EQ(flow->line_count(), 4);
  EXPECT_EQ(items[2]->position(), (Vec2{108, 0}));
  EXPECT_EQ(items[3]->position(), (Vec2{0, 26}));
  EXPECT_EQ(items[9]->position(), (Vec2{0, 78}));
  // Four rows of 20 with three gaps of 6 make 98. The column's own separation, left at its
  // default, adds the other 4 in the check on the control below.
  EXPECT_EQ(flow->size().y, 98);
  // The column below the flow moved down past every row.
  EXPECT_EQ(after->position().y, 98 + 4);
  // Wider window: fewer rows.
  s.set_window_size({400, 400});
  s.update_layout();
  // At 400 px a row holds 7 items (7 * 50 + 6 * 4 = 374) and an eighth would need 428. Two rows
  // are 20 + 6 + 20 = 46 high.
  EXPECT_EQ(flow->line_count(), 2);
  EXPECT_EQ(after->position().y, 46 + 4);
}

TEST(Containers, LayoutIsCachedUntilSomethingChanges) {
  // Declared before the screen so that it outlives the controls whose handler holds it by
  // reference.
  int resized = 0;
  UiScreen s({300, 300});
  auto* box = s.root().add<VBoxContainer>();
  box->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  auto* a = box->add<Control>();
  a->set_custom_minimum_size({10, 10});
  a->resized.connect([&] { ++resized; });
  s.update_layout();
  EXPECT_EQ(resized, 1);
  s.update_layout();
  s.build_draw_list();
  // Neither a second layout nor building the draw list may resize anything when nothing has
  // changed.
  EXPECT_EQ(resized, 1);
  a->set_custom_minimum_size({10, 30});
  s.update_layout();
  EXPECT_EQ(resized, 2);
  // The width comes from the column, which fills the 300 px window. The height follows the new
  // minimum.
  EXPECT_EQ(a->size(), (Vec2{300, 30}));
}

class ScrollTest : public UiTest {};

TEST_F(ScrollTest, ScrollOffsetClampsAndClipsContent) {
  UiScreen s({400, 400});
  auto* sc = s.root().add<ScrollContainer>();
  sc->set_position({50, 50});
  sc->set_size({200, 100});
  auto* list = sc->add<VBoxContainer>();
  std::vector<ColorRect*> rows;
  for (int i = 0; i < 10; ++i) {
    rows.push_back(list->add<ColorRect>(Color{0.1f * i, 0, 0, 1}));
    rows.back()->set_custom_minimum_size({0, 30});
  }
  s.update_layout();
  // 10 rows of 30 with 4 px between: 336 px of content in a 100 px view.
  EXPECT_EQ(sc->max_scroll().y, 236);
  // The content gives up room for the bar, so rows do not run beneath it.
  EXPECT_EQ(list->size().x, 200 - get_default_theme()->scrollbar_width);
  sc->set_scroll_v(50);
  s.update_layout();
  EXPECT_EQ(list->position().y, -50);
  // Row 2 starts at 2 * (30 + 4) = 68 in the content. The view adds 50 and the scroll takes 50
  // off.
  EXPECT_EQ(rows[2]->global_rect().pos.y, 50 - 50 + 68);
  sc->set_scroll_v(1000);
  // Clamping happens in the setter, with no layout needed before the value is read back.
  EXPECT_EQ(sc->scroll_v(), 236);
  sc->set_scroll_v(-5);
  EXPECT_EQ(sc->scroll_v(), 0);
  EXPECT_EQ(sc->scroll_h(), 0);

  // The content is drawn inside a clip of the view.
  const DrawList& dl = s.build_draw_list();
  int pushes = 0;
  for (auto& c : dl.cmds)
    if (c.type == DrawCmdType::clip_push) {
      ++pushes;
      EXPECT_EQ(c.rect, (Rect2{{50, 50}, {200, 100}}));
    }
  // The rows are plain colours with no clip of their own, so the single push belongs to the scroll
  // view.
  EXPECT_EQ(pushes, 1);
  // A row scrolled below the view is not under the pointer there.
  EXPECT_EQ(s.control_at({60, 160}), nullptr);
  EXPECT_EQ(s.control_at({60, 60}), rows[0]);

  // The wheel scrolls through the rows, which stop the mouse.
  platform::Event w;
  w.type = platform::EventType::mouse_wheel;
  w.dy = -1;
  // The wheel event is given no position, so the pointer has to be moved over the rows first. The
  // scroll starts from 0, and one notch down gives exactly one step.
  s.input(testing::mouse(platform::EventType::mouse_motion, 60, 60));
  EXPECT_TRUE(s.input(w));
  EXPECT_EQ(sc->scroll_v(), sc->wheel_step);
}

TEST_F(ScrollTest, HiddenBarsAndFollowFocus) {
  UiScreen s({400, 400});
  auto* sc = s.root().add<ScrollContainer>();
  sc->set_size({200, 100});
  // Hides the bar and frees its width, but the content can still scroll, as the unchanged maximum
  // shows.
  sc->set_vertical_mode(ScrollMode::never_show);
  auto* list = sc->add<VBoxContainer>();
  Control* last = nullptr;
  for (int i = 0; i < 10; ++i) {
    last = list->add<Control>();
    last->set_custom_minimum_size({0, 30});
    last->set_focus_mode(FocusMode::all);
  }
  s.update_layout();
  EXPECT_EQ(list->size().x, 200);  // no bar takes room
  EXPECT_EQ(sc->max_scroll().y, 236);
  last->grab_focus();
  // The last row spans 306 to 336 in the content, so showing it whole in a 100 px view takes 336 -
  // 100 = 236. This happens as focus arrives, without another layout.
  EXPECT_EQ(sc->scroll_v(), 236);
}

}  // namespace
}  // namespace zv::ui

namespace zv::ui {
namespace {

TEST(StyleBoxes, FlatBoxRecordsRadiiBordersAndShadow) {
  DrawList dl;
  StyleBoxFlat s;
  s.bg_color = {0.1f, 0.2f, 0.3f, 0.9f};
  s.set_corner_radius_all(999);
  s.border_width[SIDE_BOTTOM] = 3;
  s.shadow_size = 10;
  s.shadow_offset = {0, 3};
  // Shadow and box are two commands, and the shadow comes first so that the box paints over it.
  s.draw(dl, {{10, 10}, {100, 40}}, {}, {1, 1, 1, 0.5f});
  ASSERT_EQ(dl.cmds.size(), 2u);
  const DrawCmd& shadow = dl.cmds[0];
  EXPECT_GT(shadow.shadow_blur, 0);
  // The box grown by 10 on each side is 120 x 60 at (0, 0), and the shadow's offset moves it down
  // by 3.
  EXPECT_EQ(shadow.rect, (Rect2{{0, 3}, {120, 60}}));
  const DrawCmd& box = dl.cmds[1];
  EXPECT_EQ(box.radius[CORNER_TL], 20);  // capped at half the short side
  EXPECT_EQ(box.border[SIDE_BOTTOM], 3);
  EXPECT_EQ(box.border[SIDE_TOP], 0);
  // The background's 0.9 times the caller's 0.5.
  EXPECT_FLOAT_EQ(box.color.a, 0.45f);  // modulate multiplies
}

TEST(StyleBoxes, NineSliceKeepsItsMargins) {
  DrawList dl;
  StyleBoxTexture s;
  s.texture = {7, 1, 48, 24};
  s.texture_margin[SIDE_LEFT] = s.texture_margin[SIDE_RIGHT] = 18;
  s.texture_margin[SIDE_TOP] = s.texture_margin[SIDE_BOTTOM] = 10;
  s.modulate_color = {1.12f, 1.1f, 1.05f, 1};
  s.draw(dl, {{0, 0}, {200, 60}}, {}, WHITE);
  // Three rows of three patches, recorded from the top left: 0 is the top left corner, 4 the
  // middle and 8 the bottom right corner.
  ASSERT_EQ(dl.cmds.size(), 9u);
  EXPECT_EQ(dl.cmds[0].rect, (Rect2{{0, 0}, {18, 10}}));
  // Corners keep their margin size and the middle takes the rest: 200 - 2 * 18 = 164 by 60 - 2 *
  // 10 = 40.
  EXPECT_EQ(dl.cmds[4].rect, (Rect2{{18, 10}, {164, 40}}));
  // The margins are also measured in the 48 x 24 texture, so the middle patch starts at 18 / 48 =
  // 0.375 of its width.
  EXPECT_NEAR(dl.cmds[4].uv.pos.x, 18.0f / 48, 1e-6);
  EXPECT_NEAR(dl.cmds[8].uv.end().y, 1, 1e-6);
  EXPECT_FLOAT_EQ(dl.cmds[0].color.r, 1.12f);  // tints above 1 brighten
  // No texture: nothing drawn, the caller's fallback style shows instead.
  dl.clear();
  StyleBoxTexture none;
  none.draw(dl, {{0, 0}, {10, 10}}, {}, WHITE);
  EXPECT_TRUE(dl.cmds.empty());
}

}  // namespace
}  // namespace zv::ui
