// Rich text with inline markup, wrapped to the control's width:
//   [b]bold[/b]  [color=#ffcc00]..[/color] (also #rgb, #rrggbbaa and names such as "red")
//   [font_size=18]..[/font_size] (or [size=18])  [outline_size=3] [outline_color=black]
//   [url=payload]text[/url] or [url]payload[/url] (also [meta=..]): clickable, reports payload
//   [lb] and [rb] for literal brackets. Unknown or malformed tags show as typed.
// Text from players goes through rich_escape() first so its brackets never become markup.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/label.h"

namespace zv::ui {

// Escapes every '[' as "[lb]": the text then shows exactly as typed.
std::string rich_escape(std::string_view plain);
// Parses a colour: "#rgb", "#rrggbb", "#rrggbbaa" or a name; false when it is none of them.
bool parse_color(std::string_view s, Color& out);

struct RichSpan {
  std::string text;
  float size = 0;  // 0: the control's size
  bool bold = false;
  bool has_color = false;
  Color color;
  float outline_size = -1;  // <0: the control's
  Color outline_color{0, 0, 0, 1};
  int meta = -1;  // index into metas, -1: not a link
};

class RichText : public Control {
 public:
  RichText() = default;
  void set_text(std::string_view markup);     // replaces the content
  void append_text(std::string_view markup);  // adds after the content (tags do not carry over)
  // Removes the content up to and including its first line break (all of it when it has none);
  // the lines after it move up without being laid out again.
  void drop_first_line();
  void clear();
  std::string parsed_text() const;  // the content without markup
  void set_font_size(float s);      // 0: the theme's
  void set_default_color(const Color& c) { color_ = c, has_color_ = true; }
  void set_outline(float size, const Color& c) { outline_ = size, outline_color_ = c; }
  void set_fit_content(bool f);  // minimum height = the wrapped content's height
  void set_h_align(HAlign a) { halign_ = a; }
  const std::vector<RichSpan>& spans() const { return spans_; }
  const std::vector<std::string>& metas() const { return metas_; }
  int line_count() const;  // after layout
  float content_height() const;
  // The payload of the link at a local point, or null.
  const std::string* meta_at(Vec2 local) const;
  Signal<const std::string&> meta_clicked;

 protected:
  Vec2 get_minimum_size() const override;
  void draw(DrawContext& ctx) override;
  void on_gui_input(InputEvent& e) override;
  void on_resized() override;  // the fitted height follows the width

 private:
  struct Segment {
    int span;
    uint32_t begin, end;  // bytes of the span's text
    float x, width;
    int line;
  };
  struct Line {
    float y = 0, height = 0, ascent = 0, width = 0;
  };
  void parse_into(std::string_view markup);
  void relayout() const;  // places only appended spans when nothing else changed
  // After a relayout, gives each new segment the shaped run of an old segment with the same
  // text and style, so re-setting a log of mostly the same lines shapes only the new ones.
  void reuse_runs();
  std::string run_key(const Segment& s) const;
  text::Font* span_font(const RichSpan& s) const;
  float span_size(const RichSpan& s) const;
  std::vector<RichSpan> spans_;
  std::vector<std::string> metas_;
  float font_size_ = 0;
  Color color_;
  bool has_color_ = false;
  float outline_ = 0;
  Color outline_color_{0, 0, 0, 1};
  bool fit_content_ = false;
  HAlign halign_ = HAlign::left;
  mutable std::vector<Segment> segs_;
  mutable std::vector<Line> lines_;
  mutable float laid_width_ = -1;
  mutable bool dirty_ = true;          // the whole layout is to be redone
  mutable size_t laid_spans_ = 0;      // spans placed by the layout; later ones were appended
  mutable float pen_ = 0;              // px: where the layout's last line ends
  mutable std::vector<int> breaks_;    // the layout line after each line break, ascending
  std::vector<TextRun> runs_;          // one per segment, in segment order
  std::vector<std::string> run_keys_;  // what each run was shaped for (run_key)
  mutable bool runs_stale_ = true;     // segments changed since the runs were matched
  int press_meta_ = -1;
};

}  // namespace zv::ui
