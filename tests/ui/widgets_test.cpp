#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

#include "engine/ui/containers.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/option_button.h"
#include "engine/ui/rich_text.h"
#include "engine/util/utf8.h"
#include "ui_fixture.h"

namespace zv::ui {
namespace {

using testing::click;
using testing::key;
using testing::text_event;
using testing::UiTest;

class LabelTest : public UiTest {};

TEST_F(LabelTest, AutowrapVietnameseSentenceToWidth) {
  UiScreen s({800, 600});
  auto* col = s.root().add<VBoxContainer>();
  col->set_position({0, 0});
  col->set_size({220, 0});
  auto* l = col->add<Label>(
      "Chào mừng bạn đến với đường đua Zorvik, hãy đăng nhập tài khoản để bắt đầu cuộc đua "
      "đầu tiên của bạn!");
  l->set_autowrap(true);
  l->set_font_size(16);
  auto* below = col->add<Control>();
  s.update_layout();  // settles without drawing: the height follows the width
  ASSERT_GE(l->line_count(), 3);
  for (auto& line : l->lines()) EXPECT_LE(line.width, 220.0f);
  float lh = l->font()->line_height(16);
  text::LineMetrics m = l->font()->metrics(16);
  EXPECT_NEAR(l->size().y, (l->line_count() - 1) * lh + m.ascent + m.descent, 1.0f);
  // The column made room for every line.
  EXPECT_GE(below->position().y, l->size().y);
  // Each line is one glyph command with the line's text.
  int runs = 0;
  for (auto& c : s.build_draw_list().cmds)
    if (c.type == DrawCmdType::glyphs) {
      ++runs;
      EXPECT_NE(c.text.find_first_not_of(' '), std::string_view::npos);
    }
  EXPECT_EQ(runs, l->line_count());
}

TEST_F(LabelTest, EllipsisMaxLinesAndOutline) {
  UiScreen s({800, 600});
  auto* l = s.root().add<Label>("Người chơi có một cái tên rất là dài");
  l->set_ellipsis(true);
  l->set_size({90, 30});
  l->set_outline(3, {0, 0, 0, 1});
  EXPECT_EQ(l->combined_minimum_size().x, 0);
  const DrawList& dl = s.build_draw_list();
  std::vector<const DrawCmd*> glyphs;
  for (auto& c : dl.cmds)
    if (c.type == DrawCmdType::glyphs) glyphs.push_back(&c);
  ASSERT_EQ(glyphs.size(), 2u);  // outline under the fill
  EXPECT_EQ(glyphs[0]->color, (Color{0, 0, 0, 1}));
  EXPECT_EQ(glyphs[1]->text.substr(glyphs[1]->text.size() - 3), "\xE2\x80\xA6");
  EXPECT_LE(l->font()->measure(glyphs[1]->text, 16), 90.0f);

  auto* w = s.root().add<Label>("một hai ba bốn năm sáu bảy tám chín mười");
  w->set_autowrap(true);
  w->set_max_lines(2);
  w->set_size({60, 10});
  s.build_draw_list();
  EXPECT_EQ(w->line_count(), 2);
}

TEST_F(LabelTest, ContentScaleRastersLargerButKeepsUiUnits) {
  UiScreen s({1240, 620}, 1.24f);
  EXPECT_NEAR(s.size().x, 1000, 0.01);
  auto* l = s.root().add<Label>("Đăng nhập");
  l->set_font_size(20);
  s.build_draw_list();
  float w = l->font()->measure("Đăng nhập", 20);
  EXPECT_NEAR(l->size().x, std::ceil(w), 0.01);
  const DrawCmd* g = nullptr;
  for (auto& c : s.draw_list().cmds)
    if (c.type == DrawCmdType::glyphs) g = &c;
  ASSERT_NE(g, nullptr);
  // Quads are in raster pixels, the transform brings them back to UI units.
  EXPECT_NEAR(g->xform.a, 1 / 1.24f, 1e-5);
  const auto& last = s.draw_list().glyphs[g->glyph_begin + g->glyph_count - 1];
  EXPECT_NEAR(last.x1 * g->xform.a, w, 3.0);
}

class LineEditTest : public UiTest {
 protected:
  UiScreen s{{800, 600}};
  MemoryClipboard clip;
  LineEdit* e = nullptr;
  std::vector<std::string> changes, submits;
  void SetUp() override {
    UiTest::SetUp();
    s.set_clipboard(&clip);
    e = s.root().add<LineEdit>();
    e->set_position({10, 10});
    e->set_size({200, 32});
    e->text_changed.connect([this](const std::string& t) { changes.push_back(t); });
    e->text_submitted.connect([this](const std::string& t) { submits.push_back(t); });
    s.update_layout();
    click(s, 20, 20);
  }
};

TEST_F(LineEditTest, TypingEditingAndSubmit) {
  ASSERT_TRUE(e->has_focus());
  EXPECT_TRUE(s.input(text_event("Việt")));
  s.input(text_event(" Nam"));
  EXPECT_EQ(e->text(), "Việt Nam");
  s.input(key(0x40000050));  // left
  s.input(key(0x40000050));
  s.input(key(0x40000050));
  s.input(key(8));  // backspace removes the space
  EXPECT_EQ(e->text(), "ViệtNam");
  s.input(key(0x40000050));
  s.input(key(8));  // backspace over the three-byte "ệ"... after moving left past "t"
  EXPECT_EQ(e->text(), "VitNam");
  EXPECT_TRUE(utf8_length(e->text()) == 6);
  s.input(key('a', platform::MOD_CTRL));
  s.input(key('c', platform::MOD_CTRL));
  EXPECT_EQ(clip.text, "VitNam");
  s.input(text_event("Đ"));
  EXPECT_EQ(e->text(), "Đ");
  s.input(key('v', platform::MOD_CTRL));
  EXPECT_EQ(e->text(), "ĐVitNam");
  s.input(key(13));
  ASSERT_EQ(submits.size(), 1u);
  EXPECT_EQ(submits[0], "ĐVitNam");
  EXPECT_EQ(changes.back(), "ĐVitNam");
  // Newlines and control characters never enter a single line.
  s.input(text_event("a\nb\tc"));
  EXPECT_EQ(e->text(), "ĐVitNamabc");
  // Esc is left to the game.
  EXPECT_FALSE(s.input(key(27)));
}

TEST_F(LineEditTest, MaxLengthCountsCodePoints) {
  e->set_max_length(5);
  s.input(text_event("Đường đua"));
  EXPECT_EQ(e->text(), "Đường");
  s.input(text_event("x"));
  EXPECT_EQ(e->text(), "Đường");
  clip.text = "ấấấ";
  s.input(key(8));
  s.input(key(8));
  s.input(key('v', platform::MOD_CTRL));
  EXPECT_EQ(e->text(), "Đườấấ");  // room for two of the three
  e->set_text("abcdefgh");
  EXPECT_EQ(e->text(), "abcde");
}

TEST_F(LineEditTest, SecretModeMasksAndNeverCopies) {
  e->set_secret(true);
  e->set_secret_character("*");
  s.input(text_event("mật"));
  EXPECT_EQ(e->text(), "mật");
  bool saw_mask = false;
  for (auto& c : s.build_draw_list().cmds)
    if (c.type == DrawCmdType::glyphs) {
      EXPECT_EQ(c.text.find("m"), std::string_view::npos);
      saw_mask |= c.text == "***";
    }
  EXPECT_TRUE(saw_mask);
  clip.text = "unchanged";
  s.input(key('a', platform::MOD_CTRL));
  s.input(key('c', platform::MOD_CTRL));
  s.input(key('x', platform::MOD_CTRL));
  EXPECT_EQ(clip.text, "unchanged");
  EXPECT_EQ(e->text(), "mật");
}

TEST_F(LineEditTest, PlaceholderShowsWhenEmptyAndFocusLeavesOnOutsideClick) {
  e->set_placeholder("Tên đăng nhập");
  bool saw = false;
  for (auto& c : s.build_draw_list().cmds)
    if (c.type == DrawCmdType::glyphs) saw |= c.text == "Tên đăng nhập";
  EXPECT_TRUE(saw);
  bool on = true;
  s.text_input_handler = [&](bool v) { on = v; };
  click(s, 500, 500);
  EXPECT_FALSE(e->has_focus());
  EXPECT_FALSE(on);
  EXPECT_FALSE(s.input(text_event("x")));
  EXPECT_EQ(e->text(), "");
}

class RichTextTest : public UiTest {};

TEST_F(RichTextTest, ParsesTagsAndShowsMalformedOnesAsTyped) {
  RichText r;
  r.set_text(
      "[b]Zorvik[/b] [color=#ff0000]đỏ[/color] "
      "[font_size=20][outline_size=2]to[/outline_size][/font_size] [x] [color=nope]a");
  const auto& sp = r.spans();
  ASSERT_GE(sp.size(), 5u);
  EXPECT_EQ(sp[0].text, "Zorvik");
  EXPECT_TRUE(sp[0].bold);
  EXPECT_EQ(sp[2].text, "đỏ");
  EXPECT_TRUE(sp[2].has_color);
  EXPECT_EQ(sp[2].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(sp[4].text, "to");
  EXPECT_EQ(sp[4].size, 20);
  EXPECT_EQ(sp[4].outline_size, 2);
  EXPECT_EQ(r.parsed_text(), "Zorvik đỏ to [x] [color=nope]a");
}

TEST_F(RichTextTest, EscapedPlayerTextShowsBracketsAsTyped) {
  std::string evil = "[color=red]hack[/color] [url=x]click[/url] [lb]";
  RichText r;
  r.set_text("[b]Bob:[/b] " + rich_escape(evil));
  EXPECT_EQ(r.parsed_text(), "Bob: " + evil);
  EXPECT_TRUE(r.metas().empty());
  for (size_t i = 1; i < r.spans().size(); ++i) EXPECT_FALSE(r.spans()[i].has_color);
}

TEST_F(RichTextTest, MetaLinkClickReportsPayload) {
  UiScreen s({800, 600});
  auto* r = s.root().add<RichText>();
  r->set_position({10, 10});
  r->set_size({400, 100});
  r->set_text("Xem [url=player:42]hồ sơ[/url] hoặc [url]https://x.test[/url]");
  std::vector<std::string> got;
  r->meta_clicked.connect([&](const std::string& p) { got.push_back(p); });
  s.build_draw_list();
  ASSERT_EQ(r->metas().size(), 2u);
  float x_link = 10 + r->theme().fonts.regular->measure("Xem ", 16) + 5;
  EXPECT_EQ(r->meta_at({x_link - 10, 8}) ? *r->meta_at({x_link - 10, 8}) : "", "player:42");
  EXPECT_EQ(r->meta_at({2, 8}), nullptr);
  click(s, x_link, 18);
  click(s, 12, 18);  // plain text: nothing
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], "player:42");
}

TEST_F(RichTextTest, WrapsAcrossSpansAndFitsContent) {
  RichText r;
  r.set_fit_content(true);
  r.set_text("[color=yellow]Một hai ba[/color] bốn năm sáu [b]bảy tám chín mười[/b]\nmười một");
  r.set_size({120, 0});
  EXPECT_GE(r.line_count(), 4);
  EXPECT_GT(r.content_height(), 3 * r.theme().fonts.regular->line_height(16));
}

// A log re-set with its oldest line gone and a new one at the end (the chat's every new line)
// takes the shaped runs of the lines it kept: it must draw exactly what a fresh view of the same
// text draws, also after a font size change that no kept run may survive.
TEST_F(RichTextTest, ReSetLogDrawsAsAFreshOne) {
  auto log_text = [](int from, int to) {
    std::string t;
    for (int i = from; i < to; ++i)
      t += (t.empty() ? "" : "\n") + std::string("[b][color=#7dd3fc]Tay Đua ") + std::to_string(i) +
           "[/color][/b]: [url=p:1]xin chào[/url] vòng " + std::to_string(i % 3);
    return t;
  };
  auto draw = [](UiScreen& s) {
    std::vector<std::tuple<std::string, uint32_t, float, float, float>> out;
    const DrawList& dl = s.build_draw_list();
    for (const DrawCmd& c : dl.cmds)
      if (c.type == DrawCmdType::glyphs) {
        const text::GlyphQuad& q = dl.glyphs[c.glyph_begin];
        out.emplace_back(std::string(c.text), c.glyph_count, c.xform.ty, q.u0, q.x1);
      }
    return out;
  };
  UiScreen a({600, 800}), b({600, 800});
  RichText* ra = a.root().add<RichText>();
  RichText* rb = b.root().add<RichText>();
  for (RichText* r : {ra, rb}) {
    r->set_size({300, 800});
    r->set_outline(2, {0, 0, 0, 1});
  }
  ra->set_text(log_text(0, 12));
  draw(a);
  ra->set_text(log_text(1, 13));
  rb->set_text(log_text(1, 13));
  EXPECT_EQ(draw(a), draw(b));
  ra->set_font_size(19);
  rb->set_font_size(19);
  EXPECT_EQ(draw(a), draw(b));
}

// Each glyph where it lands on screen, to a quarter pixel: views built in different steps draw
// different commands (appended pieces are spans of their own) while every glyph must sit where
// a fresh view puts it.
std::vector<std::tuple<float, float, long, long>> drawn_glyphs(UiScreen& s) {
  std::vector<std::tuple<float, float, long, long>> out;
  const DrawList& dl = s.build_draw_list();
  for (const DrawCmd& c : dl.cmds)
    if (c.type == DrawCmdType::glyphs)
      for (uint32_t g = 0; g < c.glyph_count; ++g) {
        const text::GlyphQuad& q = dl.glyphs[c.glyph_begin + g];
        out.emplace_back(q.u0, q.v0, std::lround((c.xform.tx + q.x0) * 4),
                         std::lround((c.xform.ty + q.y0) * 4));
      }
  return out;
}

// Lines appended to a laid-out log are placed after it without laying the rest out again: the
// result must draw exactly what a fresh view of the whole text draws, whatever the appended piece
// does to the last line (continues it, ends in spaces, has bigger type, holds a word wider than
// the box), and again after a width change lays everything out anew.
TEST_F(RichTextTest, AppendedLinesDrawAsAFreshLog) {
  const auto draw = drawn_glyphs;
  const std::vector<std::string> pieces = {"[b]Tay Đua 1[/b]: xin chào",
                                           " cả nhà   ",
                                           "[font_size=26]TO[/font_size] và nhỏ\n",
                                           std::string(300, 'W') + " hết\n",
                                           "[url=p:2]Bạn[/url]: vòng 2\n\n",
                                           "cuối"};
  UiScreen a({600, 900}), b({600, 900});
  RichText* ra = a.root().add<RichText>();
  RichText* rb = b.root().add<RichText>();
  for (RichText* r : {ra, rb}) {
    r->set_size({260, 900});
    r->set_fit_content(true);
  }
  std::string whole;
  for (const std::string& p : pieces) {
    ra->append_text(p);
    whole += p;
    rb->set_text(whole);
    SCOPED_TRACE(whole);
    EXPECT_EQ(draw(a), draw(b));
    EXPECT_EQ(ra->line_count(), rb->line_count());
    EXPECT_EQ(ra->content_height(), rb->content_height());
  }
  for (RichText* r : {ra, rb}) r->set_size({180, 900});
  EXPECT_EQ(draw(a), draw(b));
}

// Dropping the first line of a laid-out log (the chat's oldest line going when a new one comes)
// moves the rest up: it must draw as a fresh view of what is left, wrapped first lines, empty
// ones and a break in the middle of a styled span included, and links must still report their
// own payloads.
TEST_F(RichTextTest, DroppedFirstLinesDrawAsAFreshLog) {
  const auto glyphs = drawn_glyphs;
  const std::vector<std::string> lines = {
      "[b]Tay Đua 1[/b]: một câu rất dài để xuống dòng vài lần trong khung hẹp này nhé",
      "",
      "[color=#ff0000]đỏ\n[font_size=24]to[/font_size] vẫn đỏ[/color]",
      "[url=p:1]Bạn Một[/url]: xin chào",
      "[url=p:2]Bạn Hai[/url]: " + std::string(90, 'W'),
      "cuối"};
  UiScreen a({600, 900}), b({600, 900});
  RichText* ra = a.root().add<RichText>();
  RichText* rb = b.root().add<RichText>();
  for (RichText* r : {ra, rb}) r->set_size({220, 900});
  a.update_layout();
  b.update_layout();
  std::string all;
  for (const std::string& l : lines) all += (all.empty() ? "" : "\n") + l;
  ra->set_text(all);
  glyphs(a);
  // The break inside the red span counts as a line of its own.
  for (size_t drop = 1; drop < 7; ++drop) {
    ra->drop_first_line();
    std::string rest = all;
    for (size_t i = 0; i < drop; ++i) rest = rest.substr(rest.find('\n') + 1);
    // The line after the break inside the red span is still red.
    if (rest.rfind("[font_size=24]", 0) == 0) rest = "[color=#ff0000]" + rest;
    rb->set_text(rest);
    SCOPED_TRACE(rest);
    EXPECT_EQ(glyphs(a), glyphs(b));
    EXPECT_EQ(ra->line_count(), rb->line_count());
    EXPECT_EQ(ra->content_height(), rb->content_height());
    EXPECT_EQ(ra->parsed_text(), rb->parsed_text());
    EXPECT_EQ(ra->spans().front().has_color, rb->spans().front().has_color);
    if (rest.rfind("[url=p:1]", 0) == 0) {
      ASSERT_NE(ra->meta_at({4, 4}), nullptr);
      EXPECT_EQ(*ra->meta_at({4, 4}), "p:1");
    }
  }
  // The last line has no break: dropping it empties the view.
  ra->drop_first_line();
  EXPECT_EQ(ra->parsed_text(), "");
  EXPECT_EQ(ra->line_count(), 0);
}

// A log that drops one line for each one it appends keeps its link payloads bounded.
TEST_F(RichTextTest, AppendAndDropKeepsLinkPayloadsBounded) {
  RichText r;
  r.set_size({300, 0});
  for (int i = 0; i < 42; ++i) r.append_text("[url=p:" + std::to_string(i) + "]x[/url]\n");
  for (int i = 42; i < 2000; ++i) {
    r.append_text("[url=p:" + std::to_string(i) + "]x[/url]\n");
    r.drop_first_line();
    r.line_count();
  }
  EXPECT_LE(r.metas().size(), 200u);
  EXPECT_EQ(r.metas().back(), "p:1999");
}

// A word far wider than the box is cut into box-wide lines in one pass: every line but the last
// is full, none overflows, nothing is lost, and a 100 KB word takes milliseconds, not seconds.
TEST_F(RichTextTest, OverWideWordIsCutIntoFullLines) {
  RichText r;
  r.set_size({200, 0});
  const std::string word(100000, 'M');
  r.set_text(word + " end");
  const float m = r.theme().fonts.regular->advance('M', 0, 16);
  const int per_line = static_cast<int>(200 / m);
  const int full = (100000 + per_line - 1) / per_line;
  EXPECT_GE(r.line_count(), full);
  EXPECT_LE(r.line_count(), full + 1);
  EXPECT_EQ(r.parsed_text(), word + " end");
}

class DropDownTest : public UiTest {};

TEST_F(DropDownTest, ChoosingReportsAndSelectDoesNot) {
  UiScreen s({800, 600});
  auto* o = s.root().add<OptionButton>();
  for (const char* ch : {"Kênh Sơ Cấp", "Kênh Cao Cấp", "Kênh Đạo Cụ", "Kênh Tự Do"})
    o->add_item(ch);
  o->set_position({10, 10});
  o->set_size({200, 36});
  std::vector<int> picked;
  o->item_selected.connect([&](int i) { picked.push_back(i); });
  o->select(1);
  EXPECT_EQ(o->text(), "Kênh Cao Cấp");
  EXPECT_TRUE(picked.empty());
  s.update_layout();
  click(s, 50, 28);
  ASSERT_TRUE(o->is_open());
  s.update_layout();
  // The third row of the list under the button.
  auto* list_panel = s.overlay().child(0);
  ASSERT_NE(list_panel, nullptr);
  Control* third = list_panel->child(0)->child(0)->child(2);
  Rect2 r = third->global_rect();
  click(s, r.center().x, r.center().y);
  EXPECT_EQ(o->selected(), 2);
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0], 2);
  s.process(0.016);
  EXPECT_FALSE(o->is_open());
  // A press outside an open list closes it without choosing.
  click(s, 50, 28);
  ASSERT_TRUE(o->is_open());
  EXPECT_TRUE(s.input(testing::mouse(platform::EventType::mouse_down, 700, 500)));
  s.process(0.016);
  EXPECT_FALSE(o->is_open());
  EXPECT_EQ(picked.size(), 1u);
}

TEST_F(DropDownTest, SliderAndProgress) {
  UiScreen s({800, 600});
  auto* sl = s.root().add<HSlider>();
  sl->set_range(0, 10);
  sl->set_position({0, 0});
  sl->set_size({216, 20});
  double last = -1;
  sl->value_changed.connect([&](double v) { last = v; });
  s.update_layout();
  click(s, 216 - 8, 10);
  EXPECT_EQ(sl->value(), 10);
  EXPECT_EQ(last, 10);
  click(s, 108, 10);
  EXPECT_EQ(sl->value(), 5);
  sl->set_value(7.4);
  EXPECT_EQ(sl->value(), 7);
  ProgressBar pb;
  pb.set_range(0, 200);
  pb.set_value(50);
  EXPECT_DOUBLE_EQ(pb.ratio(), 0.25);
  pb.set_value(500);
  EXPECT_DOUBLE_EQ(pb.ratio(), 1.0);
  // A value that is not a number (a bad server field) reads as the low end, not as NaN.
  pb.set_value(std::nan(""));
  EXPECT_DOUBLE_EQ(pb.ratio(), 0.0);
  pb.set_value(std::numeric_limits<double>::infinity());
  EXPECT_DOUBLE_EQ(pb.ratio(), 1.0);
}

// A 40x20 texture in a 100x100 rect: where each stretch mode puts it and which part it shows.
struct StretchCase {
  const char* name;
  StretchMode mode;
  Rect2 rect, uv;
};

class TextureStretch : public UiTest, public ::testing::WithParamInterface<StretchCase> {};

TEST_P(TextureStretch, PlacesAndCropsTheTexture) {
  const StretchCase& c = GetParam();
  UiScreen s({100, 100});
  auto* tr = s.root().add<TextureRect>();
  tr->set_texture({7, 1, 40, 20});
  tr->set_expand(true);
  tr->set_stretch_mode(c.mode);
  tr->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  const DrawList& dl = s.build_draw_list();
  ASSERT_EQ(dl.cmds.size(), 1u);
  const DrawCmd& d = dl.cmds[0];
  EXPECT_EQ(d.type, DrawCmdType::texture);
  for (auto [got, want] : {std::pair{d.rect, c.rect}, std::pair{d.uv, c.uv}}) {
    EXPECT_NEAR(got.pos.x, want.pos.x, 1e-4f);
    EXPECT_NEAR(got.pos.y, want.pos.y, 1e-4f);
    EXPECT_NEAR(got.size.x, want.size.x, 1e-4f);
    EXPECT_NEAR(got.size.y, want.size.y, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextureStretch,
    ::testing::Values(
        StretchCase{"scale", StretchMode::scale, {{0, 0}, {100, 100}}, {{0, 0}, {1, 1}}},
        StretchCase{"keep", StretchMode::keep, {{0, 0}, {40, 20}}, {{0, 0}, {1, 1}}},
        StretchCase{
            "keep_centered", StretchMode::keep_centered, {{30, 40}, {40, 20}}, {{0, 0}, {1, 1}}},
        StretchCase{"keep_aspect", StretchMode::keep_aspect, {{0, 0}, {100, 50}}, {{0, 0}, {1, 1}}},
        StretchCase{"keep_aspect_centered",
                    StretchMode::keep_aspect_centered,
                    {{0, 25}, {100, 50}},
                    {{0, 0}, {1, 1}}},
        StretchCase{"keep_aspect_covered",
                    StretchMode::keep_aspect_covered,
                    {{0, 0}, {100, 100}},
                    {{0.25f, 0}, {0.5f, 1}}}),
    [](const ::testing::TestParamInfo<StretchCase>& i) { return std::string(i.param.name); });

TEST_F(UiTest, TiledTextureRepeatsInsideItsClip) {
  UiScreen s({100, 100});
  auto* tr = s.root().add<TextureRect>();
  tr->set_texture({7, 1, 40, 20});
  tr->set_expand(true);
  tr->set_stretch_mode(StretchMode::tile);
  tr->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  const DrawList& dl = s.build_draw_list();
  int tiles = 0;
  for (const DrawCmd& d : dl.cmds) tiles += d.type == DrawCmdType::texture;
  EXPECT_EQ(tiles, 3 * 5);  // 40 px columns and 20 px rows over 100 px, the last ones clipped
  ASSERT_GE(dl.cmds.size(), 2u);
  EXPECT_EQ(dl.cmds.front().type, DrawCmdType::clip_push);
  EXPECT_EQ(dl.cmds.back().type, DrawCmdType::clip_pop);
}

// An expanded icon with text sits beside the text at the content's height, never under it.
TEST_F(UiTest, ExpandedIconWithTextSitsBesideTheText) {
  UiScreen s({400, 200});
  auto* b = s.root().add<Button>("AUTO");
  b->set_icon({1, 1, 96, 96});
  b->set_expand_icon(true);
  b->set_position({0, 0});
  b->set_size({104, 40});
  s.update_layout();
  const DrawCmd* icon = nullptr;
  for (const DrawCmd& c : s.build_draw_list().cmds)
    if (c.type == DrawCmdType::texture) icon = &c;
  ASSERT_TRUE(icon);
  const StyleBoxPtr& box = b->style(ButtonState::normal);
  const Rect2 all{{0, 0}, b->size()};
  const Rect2 cr = box ? box->content_rect(all) : all;
  // An expanded icon adds nothing to the minimum: that is the text and the style's margins.
  const float text_w = b->combined_minimum_size().x - (box ? box->minimum_size().x : 0);
  ASSERT_GT(text_w, 10);
  EXPECT_FLOAT_EQ(icon->rect.size.y, cr.size.y);
  EXPECT_FLOAT_EQ(icon->rect.size.x, icon->rect.size.y);
  // The icon, a 4 px gap and the text fill the middle of the button, in that order.
  const float group = icon->rect.size.x + 4 + text_w;
  EXPECT_NEAR(icon->rect.pos.x, cr.pos.x + (cr.size.x - group) / 2, 1.0f);
  EXPECT_LE(icon->rect.pos.x + group, cr.end().x + 0.5f);
  // Without text the icon fills the button, centred.
  b->set_text("");
  s.update_layout();
  for (const DrawCmd& c : s.build_draw_list().cmds) {
    if (c.type == DrawCmdType::texture) {
      EXPECT_NEAR(c.rect.pos.x, (104 - c.rect.size.x) / 2, 1);
    }
  }
}

}  // namespace
}  // namespace zv::ui
