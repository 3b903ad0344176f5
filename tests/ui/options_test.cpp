// Widgets built from their options structs, the pointer's shape over what it hovers, and a
// button disabled while it is held.
#include <gtest/gtest.h>

#include "engine/platform/window.h"
#include "engine/ui/containers.h"
#include "engine/ui/line_edit.h"
#include "ui_fixture.h"

namespace zv::ui {
namespace {

using platform::EventType;
using testing::mouse;
using testing::UiTest;

class OptionsTest : public UiTest {};

TEST_F(OptionsTest, LabelFromOptionsDrawsAsWithSetters) {
  const Color gold{1.0f, 0.84f, 0.2f, 1};
  UiScreen s({400, 200});
  auto* row = s.root().add<HBoxContainer>({.separation = 6, .alignment = BoxAlign::center});
  auto* a = row->add<Label>({.text = "0",
                             .size = 13,
                             .color = gold,
                             .outline = {3, BLACK},
                             .h_align = HAlign::center,
                             .min_size = {46, 0},
                             .name = "value"});
  auto* b = row->add<Label>("0");
  b->set_font_size(13);
  b->set_font_color(gold);
  b->set_outline(3, BLACK);
  b->set_h_align(HAlign::center);
  b->set_custom_minimum_size({46, 0});
  EXPECT_EQ(a->name, "value");
  EXPECT_EQ(a->mouse_filter(), MouseFilter::ignore);  // a label's own default stays
  EXPECT_EQ(a->font_size(), 13);
  EXPECT_EQ(a->font_color(), gold);
  EXPECT_EQ(a->combined_minimum_size(), b->combined_minimum_size());
  EXPECT_EQ(row->separation(), 6);
  s.update_layout();
  EXPECT_EQ(b->position().x - a->position().x, 46 + 6);
  // Same commands, one label's width apart: outline then fill, in the same colours.
  std::vector<const DrawCmd*> cmds;
  for (const DrawCmd& c : s.build_draw_list().cmds)
    if (c.type == DrawCmdType::glyphs) cmds.push_back(&c);
  ASSERT_EQ(cmds.size(), 4u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(cmds[i]->color, cmds[i + 2]->color);
    EXPECT_NEAR(cmds[i + 2]->xform.tx - cmds[i]->xform.tx, 52, 1e-3);
  }
  EXPECT_EQ(cmds[0]->color, BLACK);
  EXPECT_EQ(cmds[1]->color, gold);
}

TEST_F(OptionsTest, ButtonPanelTextureAndContainersTakeTheirOptions) {
  UiScreen s({600, 400});
  auto face = std::make_shared<StyleBoxFlat>();
  auto* margin = s.root().add<MarginContainer>({.margins = {10, 4, 12, 6}, .name = "m"});
  margin->set_size({300, 100});
  auto* grid = margin->add<GridContainer>({.columns = 2, .h_separation = 8, .v_separation = 3});
  auto* btn = grid->add<Button>({.text = "Go",
                                 .size = 15,
                                 .color = {0.98f, 0.99f, 1.0f},
                                 .styles = {.normal = face, .hover = face},
                                 .disabled = true,
                                 .tooltip = "tip",
                                 .min_size = {96, 38},
                                 .h_flags = SIZE_EXPAND_FILL,
                                 .z_index = 3});
  auto* tex = grid->add<TextureRect>({.texture = {7, 1, 24, 12},
                                      .stretch = StretchMode::keep_aspect_centered,
                                      .expand = true,
                                      .min_size = {24, 24}});
  auto* panel = grid->add<PanelContainer>({.style = face, .mouse_filter = MouseFilter::ignore});
  auto* flow = grid->add<HFlowContainer>({.h_separation = 2, .visible = false});
  EXPECT_EQ(btn->font_size(), 15);
  EXPECT_EQ(btn->style(ButtonState::normal), face);
  EXPECT_EQ(btn->style(ButtonState::hover), face);
  EXPECT_NE(btn->style(ButtonState::pressed), face);  // the theme's
  EXPECT_TRUE(btn->disabled());
  EXPECT_EQ(btn->tooltip_text, "tip");
  EXPECT_EQ(btn->h_size_flags(), SIZE_EXPAND_FILL);
  EXPECT_EQ(btn->z_index(), 3);
  EXPECT_EQ(btn->cursor, CursorShape::pointing_hand);
  EXPECT_EQ(tex->texture().id, 7u);
  EXPECT_EQ(tex->combined_minimum_size(), (Vec2{24, 24}));  // expand: not the texture's size
  EXPECT_FALSE(flow->visible());
  EXPECT_EQ(panel->style(), face);
  EXPECT_EQ(panel->mouse_filter(), MouseFilter::ignore);
  EXPECT_EQ(flow->mouse_filter(), MouseFilter::pass);
  EXPECT_EQ(grid->columns(), 2);
  s.update_layout();
  EXPECT_EQ(grid->position(), (Vec2{10, 4}));
  EXPECT_EQ(grid->size().x, 300 - 22);
  // The panel starts the second row, one row height and the v separation down.
  EXPECT_EQ(panel->position().y, btn->size().y + 3);
  EXPECT_GE(btn->size().x, 96);
}

TEST_F(OptionsTest, LineEditFromOptions) {
  auto secret = std::make_shared<StyleBoxFlat>();
  LineEdit e({.text = "mật khẩu dài",
              .placeholder = "Mật khẩu",
              .size = 15,
              .secret = true,
              .max_length = 4,
              .style = secret,
              .min_size = {200, 40}});
  EXPECT_EQ(e.text(), "mật ");  // cut to four code points
  EXPECT_EQ(e.placeholder(), "Mật khẩu");
  EXPECT_TRUE(e.secret());
  EXPECT_EQ(e.max_length(), 4);
  EXPECT_TRUE(e.editable());
  EXPECT_EQ(e.cursor, CursorShape::ibeam);
  EXPECT_EQ(e.custom_minimum_size(), (Vec2{200, 40}));
}

TEST_F(UiTest, CursorFollowsTheControlUnderThePointer) {
  UiScreen s({600, 200});
  std::vector<CursorShape> shapes;
  s.cursor_handler = [&](CursorShape c) { shapes.push_back(c); };
  auto* btn = s.root().add<Button>({.text = "Chơi"});
  btn->set_rect({{0, 0}, {100, 40}});
  // The icon lets the pointer pass to its button, so it shows the button's hand.
  auto* icon = btn->add<TextureRect>({.texture = {3, 1, 8, 8}});
  icon->set_rect({{4, 4}, {16, 16}});
  auto* edit = s.root().add<LineEdit>();
  edit->set_rect({{200, 0}, {150, 40}});
  auto* plain = s.root().add<Panel>();
  plain->set_rect({{400, 0}, {100, 40}});
  s.update_layout();
  struct Step {
    Vec2 at;
    CursorShape want;
  };
  const Step steps[] = {
      {{50, 20}, CursorShape::pointing_hand}, {{8, 8}, CursorShape::pointing_hand},
      {{250, 20}, CursorShape::ibeam},        {{450, 20}, CursorShape::arrow},
      {{50, 20}, CursorShape::pointing_hand}, {{580, 150}, CursorShape::arrow}};
  for (const Step& st : steps) {
    s.input(mouse(EventType::mouse_motion, st.at.x, st.at.y));
    EXPECT_EQ(s.cursor_shape(), st.want) << st.at.x;
  }
  // The handler hears each change once.
  EXPECT_EQ(shapes, (std::vector<CursorShape>{CursorShape::pointing_hand, CursorShape::ibeam,
                                              CursorShape::arrow, CursorShape::pointing_hand,
                                              CursorShape::arrow}));
  // A hovered control that goes away gives the arrow back at the next frame.
  s.input(mouse(EventType::mouse_motion, 250, 20));
  edit->queue_free();
  s.process(0.016);
  EXPECT_EQ(shapes.back(), CursorShape::arrow);
  // The window keeps the shape it was given (the headless one records it).
  auto win = platform::open_window({.headless = true});
  ASSERT_TRUE(win);
  s.cursor_handler = [&](CursorShape c) { win->set_cursor(c); };
  s.input(mouse(EventType::mouse_motion, 50, 20));
  EXPECT_EQ(win->cursor(), CursorShape::pointing_hand);
}

TEST_F(UiTest, DisablingAHeldButtonEndsItsPress) {
  UiScreen s({400, 200});
  auto* btn = s.root().add<Button>({.text = "Mua"});
  btn->set_rect({{0, 0}, {100, 40}});
  s.update_layout();
  int downs = 0, ups = 0, clicks = 0;
  btn->button_down.connect([&] { ++downs; });
  btn->button_up.connect([&] { ++ups; });
  btn->pressed.connect([&] { ++clicks; });
  s.input(mouse(EventType::mouse_motion, 50, 20));
  s.input(mouse(EventType::mouse_down, 50, 20));
  ASSERT_TRUE(btn->is_pressing());
  btn->set_disabled(true);
  EXPECT_EQ(ups, 1);  // the release whoever follows the press listens for
  EXPECT_FALSE(btn->is_pressing());
  EXPECT_EQ(btn->draw_state(), ButtonState::disabled);
  // The real release later is neither a second release nor a click; nor is re-enabling.
  s.input(mouse(EventType::mouse_up, 50, 20));
  btn->set_disabled(false);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(btn->draw_state(), ButtonState::hover);
  // Disabling a button nobody holds says nothing.
  btn->set_disabled(true);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(downs, 1);
}

}  // namespace
}  // namespace zv::ui
